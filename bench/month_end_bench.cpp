// The month end over a data folder of 10,000 and 100,000 customers, each with a current account
// file of three entries and a history file: the close with its notices drawn and its DEL
// commands, in June and in December, each beside the bare-I/O floor of the same opens, reads,
// appends, writes and deletes with nothing else. Then the year-end BACKUP of 100,000 history
// files beside a plain copy of the same files. Peak RSS is reported after every run; the
// smaller folder runs first, so a peak that does not grow with the customers shows.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "bench/bench_app.h"
#include "platform/command_interpreter.h"
#include "platform/dos_names.h"
#include "platform/file_services.h"
#include "platform/printer.h"
#include "records/account_entry.h"
#include "records/ledger_files.h"
#include "records/month_end_close.h"
#include "screen/keys.h"
#include "screen/popups.h"
#include "screen/text_screen.h"

namespace {

namespace fs = std::filesystem;
using namespace varn;

constexpr const char* data_path = "C:\\$$DATA\\";

const std::string month = ledger_bytes({
    {.date = "06/01/93", .description = "Monthly Pool Service Fee", .billed = 4500, .due = 6500},
    {.date = "06/01/93", .description = "Tax charged", .billed = 270, .due = 6770},
    {.date = "06/12/93", .description = "Payment", .paid = 2000, .due = 4770},
});
const std::string history = ledger_bytes({
    {.date = "05/01/93", .description = "Monthly Pool Service Fee", .billed = 4500, .due = 4500},
    {.date = "05/01/93", .description = "Tax charged", .billed = 270, .due = 4770},
    {.date = "05/20/93", .description = "Payment", .paid = 2770, .due = 2000},
});

long peak_rss_kb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// nnnnnn.CUR and 93nnnnnn.HIS for customers 0 to count - 1 in a fresh data folder, on the disk
// before timing.
struct Folder : bench::BenchApp {
    explicit Folder(int count) {
        for (int n = 0; n < count; ++n) {
            const std::string digits = current_account_file_name("", n).substr(0, 6);
            bench::write_bench_file(data_folder + "/" + digits + ".CUR", month);
            bench::write_bench_file(data_folder + "/93" + digits + ".HIS", history);
        }
        ::sync();
    }
};

// The notice the action draws for each customer.
void draw_progress(Popups& popups, std::int32_t n) {
    const std::string line = "Checking File  " + current_account_file_name("", n);
    popups.notice(line, {.row = 18, .column = n % 2 == 0 ? 5 : 45, .height = 1, .width = 25});
}

void month_end_close(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool december = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        Folder folder(count);
        MonthEndClose close(*folder.files, folder.commands, data_path,
                            {.year = "93", .next_year = "94", .december = december});
        state.ResumeTiming();
        const CloseSummary summary =
            close.run(count - 1, [&](std::int32_t n) { draw_progress(folder.popups, n); });
        folder.popups.remove_notice();
        state.PauseTiming();
        if (!summary.not_closed.empty() || fs::exists(folder.data_folder + "/000000.CUR") ||
            fs::file_size(folder.data_folder + "/93000000.HIS") != history.size() + month.size()) {
            state.SkipWithError("not closed");
        }
        state.ResumeTiming();
    }
    state.counters["peak_rss_kb"] = static_cast<double>(peak_rss_kb());
}

// The same files opened, read, appended to and deleted (and in December the next year's file
// written), nothing measured, journaled, synced, drawn or run through the interpreter.
void bare_io_floor(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool december = state.range(1) != 0;
    const std::string carried = ledger_bytes(
        {{.date = "01/01/94", .description = "Balance carried forward from 93", .due = 4770}});
    for (auto _ : state) {
        state.PauseTiming();
        Folder folder(count);
        FileServices& files = *folder.files;
        state.ResumeTiming();
        std::string bytes(4096, '\0');
        bool ok = true;
        for (int n = 0; n < count; ++n) {
            const std::string current = current_account_file_name(data_path, n);
            std::unique_ptr<File> in = files.open(current, OpenMode::read);
            const long got = in ? in->read(bytes.data(), bytes.size()) : -1;
            ok = ok && got > 0 && in->read(bytes.data() + got, bytes.size() - got) == 0;
            if (in) in->close();
            std::unique_ptr<File> out =
                files.open(history_account_file_name(data_path, "93", n), OpenMode::append);
            ok = ok && out && out->write(bytes.data(), static_cast<std::size_t>(got)) == got &&
                 out->close() == 0;
            if (december) {
                std::unique_ptr<File> next =
                    files.open(history_account_file_name(data_path, "94", n), OpenMode::create);
                ok = ok && next && next->write(carried.data(), carried.size()) == 62 &&
                     next->close() == 0;
            }
            ok = ok && files.remove(current) == 0;
        }
        state.PauseTiming();
        if (!ok) state.SkipWithError("bare I/O");
        state.ResumeTiming();
    }
    state.counters["peak_rss_kb"] = static_cast<double>(peak_rss_kb());
}

constexpr int backup_files = 100000;

void year_end_backup_command(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Folder folder(backup_files);
        state.ResumeTiming();
        const CommandResult result =
            folder.commands.run("BACKUP " + history_files_of_year(data_path, "93") + " A: ");
        state.PauseTiming();
        if (!result.ok() || !fs::exists(folder.folder + "/A/SET0001/93099999.HIS")) {
            state.SkipWithError("backup");
        }
        state.ResumeTiming();
    }
    state.counters["peak_rss_kb"] = static_cast<double>(peak_rss_kb());
}

// Each history file read whole and written to the diskette folder, and one sync at the end.
void plain_copy(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Folder folder(backup_files);
        FileServices& files = *folder.files;
        files.make_directory("A:\\COPY");
        state.ResumeTiming();
        bool ok = true;
        for (const DirectoryEntry& entry : files.list(history_files_of_year(data_path, "93"))) {
            std::string bytes;
            ok = ok && read_file(files, data_path + entry.name, bytes) == FileStatus::ok;
            std::unique_ptr<File> out = files.open("A:\\COPY\\" + entry.name, OpenMode::create);
            ok = ok && out &&
                 out->write(bytes.data(), bytes.size()) == static_cast<long>(history.size()) &&
                 out->close() == 0;
        }
        ok = ok && files.sync_disk("A:\\COPY\\x") == 0;
        state.PauseTiming();
        if (!ok) state.SkipWithError("copy");
        state.ResumeTiming();
    }
}

// Side by side in one run: each case, then its floor; the smaller folder first.
BENCHMARK(month_end_close)
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(bare_io_floor)
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(month_end_close)
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(bare_io_floor)
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(year_end_backup_command)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(plain_copy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(month_end_close)
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(bare_io_floor)
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

// The restore of a month-end set over a data folder of 1,000 and 10,000 customers (a customer
// file, a history and a current account file each, a tenth of them changed since the set was
// made): the plan that compares the set with the folder, and the restore that keeps the folder as
// a new set first, each beside the floor of the bare copies that such a step must make, in the
// same run: every file of both read once for the plan; the folder copied to the drive and the
// set copied back, with one sync each, for the restore.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "bench/bench_app.h"
#include "platform/backup.h"
#include "records/account_entry.h"
#include "records/ledger_files.h"
#include "records/set_restore.h"

namespace {

using namespace varn;

constexpr const char* data_path = "C:\\$$DATA\\";

const std::string history = ledger_bytes({
    {.date = "02/01/93", .description = "Monthly Pool Service Fee", .billed = 4500, .due = 4500},
    {.date = "02/20/93", .description = "Payment", .paid = 4500, .due = 0},
    {.date = "03/01/93", .description = "Monthly Pool Service Fee", .billed = 4500, .due = 4500},
});
const std::string month = ledger_bytes(
    {{.date = "04/01/93", .description = "Monthly Pool Service Fee", .billed = 4500, .due = 9000}});

// The folder backed up as set 1 of A:, then a tenth of its ledgers changed; on the disk.
struct Folder : bench::BenchApp {
    explicit Folder(int count) {
        bench::write_bench_file(data_folder + "/CUSTOMER.DAT",
                                std::string(static_cast<std::size_t>(count) * 512, 'c'));
        for (int n = 0; n < count; ++n) {
            const std::string digits = current_account_file_name("", n).substr(0, 6);
            bench::write_bench_file(data_folder + "/93" + digits + ".HIS", history);
            bench::write_bench_file(data_folder + "/" + digits + ".CUR", month);
        }
        backup_command(*files, std::string(data_path) + "*.* A:", [](std::string_view) {});
        for (int n = 0; n < count; n += 10) {
            const std::string digits = current_account_file_name("", n).substr(0, 6);
            bench::write_bench_file(data_folder + "/" + digits + ".CUR", month + month);
        }
        ::sync();
    }
    BackupSet set() {
        std::vector<BackupSet> sets;
        read_backup_sets(*files, 'A', sets);
        return sets.empty() ? BackupSet{} : sets.front();
    }
};

void plan(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Folder folder(static_cast<int>(state.range(0)));
        const BackupSet set = folder.set();
        state.ResumeTiming();
        const RestorePlan planned = plan_restore(*folder.files, set, data_path);
        state.PauseTiming();
        if (!planned.readable || planned.changes.size() != set.files.size() / 20)
            state.SkipWithError("plan");
        state.ResumeTiming();
    }
}

void plan_floor(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Folder folder(static_cast<int>(state.range(0)));
        const BackupSet set = folder.set();
        state.ResumeTiming();
        bool ok = true;
        for (const BackupCopy& copy : set.files) {
            std::string kept, current;
            ok = ok && read_file(*folder.files, set.copy_name(copy), kept) == FileStatus::ok &&
                 read_file(*folder.files, data_path + copy.name, current) == FileStatus::ok;
        }
        state.PauseTiming();
        if (!ok) state.SkipWithError("read");
        state.ResumeTiming();
    }
}

void restore(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Folder folder(static_cast<int>(state.range(0)));
        const BackupSet set = folder.set();
        state.ResumeTiming();
        const RestoreOutcome outcome =
            restore_backup_set(*folder.files, set, data_path, "04/03/93");
        state.PauseTiming();
        if (outcome.status != RestoreStatus::restored) state.SkipWithError("restore");
        state.ResumeTiming();
    }
}

bool copy_file(FileServices& files, const std::string& from, const std::string& to) {
    std::string bytes;
    if (read_file(files, from, bytes) != FileStatus::ok) return false;
    std::unique_ptr<File> out = files.open(to, OpenMode::create);
    return out && out->write(bytes.data(), bytes.size()) == static_cast<long>(bytes.size()) &&
           out->close() == 0;
}

void restore_floor(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Folder folder(static_cast<int>(state.range(0)));
        FileServices& files = *folder.files;
        const BackupSet set = folder.set();
        files.make_directory("A:\\KEPT");
        state.ResumeTiming();
        bool ok = true;
        for (const DirectoryEntry& entry : files.list(std::string(data_path) + "*.*"))
            ok = ok && copy_file(files, data_path + entry.name, "A:\\KEPT\\" + entry.name);
        ok = ok && files.sync_disk("A:\\KEPT\\x") == 0;
        for (const BackupCopy& copy : set.files)
            ok = ok && copy_file(files, set.copy_name(copy), data_path + copy.name);
        ok = ok && files.sync_disk(std::string(data_path) + "x") == 0;
        state.PauseTiming();
        if (!ok) state.SkipWithError("copy");
        state.ResumeTiming();
    }
}

// Side by side in one run: each step, then its floor; the smaller folder first.
BENCHMARK(plan)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(plan_floor)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(restore)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(restore_floor)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(plan)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(plan_floor)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(restore)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(restore_floor)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

// The business year of business_year_test over 100,000 customers, without kills: each month the
// bills (ALL), the month end (December carrying the balances into 1994) and the income report,
// each timed with its peak resident size, beside its floor: the same files read and the same
// bytes written with plain system calls, into a scratch folder so the books stay as they are.
// The month's payments and charges are laid into the current account files beforehand, as the
// ledger form would have saved them, untimed. The diskette backups are left out: BACKUP is
// measured by month_end_bench.
//
// One line per month on standard output; the counters give the year's totals and how far the
// peak of each action rose above the resident size before it, at most over the months, which
// must not grow from the first month of the year to the last (memory flat over the months); the
// new year's month, whose data folder holds a third more files, is given apart. VARN_BENCH_FOLDER
// chooses the disk (a tmpfs, say); VARN_BENCH_MONTHS runs only the first months, for a slow
// disk; VARN_BENCH_CUSTOMERS sets the count.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "accounts/bills.h"
#include "accounts/month_end.h"
#include "bench/bench_app.h"
#include "records/customer_record.h"
#include "records/ledger_files.h"
#include "reports/income_report.h"
#include "testing/business_year.h"

namespace {

namespace fs = std::filesystem;
using namespace varn;

long setting(const char* name, long otherwise) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : otherwise;
}

class MonthClock : public Clock {
  public:
    Date today() const override { return date; }
    Date date{1993, 1, 28};
};

// The commands run as the interpreter runs them, but for BACKUP: no diskettes here.
class WithoutDiskettes : public CommandRunner {
  public:
    explicit WithoutDiskettes(CommandRunner& interpreter) : interpreter_(interpreter) {}
    CommandResult run(const std::string& line) override {
        return line.starts_with("BACKUP") ? CommandResult{} : interpreter_.run(line);
    }

  private:
    CommandRunner& interpreter_;
};

// The peak resident size of one action and how far it rose above the size before it.
class ActionPeak {
  public:
    ActionPeak() {
        ::malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        start_ = bench::memory_status_kib("VmRSS").value_or(0);
    }
    double peak_mib() const { return bench::memory_status_kib("VmHWM").value_or(0) / 1024; }
    double rise_mib() const { return peak_mib() - start_ / 1024; }

  private:
    double start_ = 0;
};

struct Measure {
    double seconds = 0;
    double peak_mib = 0;
    double rise_mib = 0;
};

Measure measured(const std::function<void()>& action) {
    const ActionPeak peak;
    const auto start = std::chrono::steady_clock::now();
    action();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return {took.count(), peak.peak_mib(), peak.rise_mib()};
}

// Plain file work: whole files read, bytes written, with nothing of the program around it.
std::size_t read_whole(const std::string& path, std::vector<char>& buffer) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return 0;
    std::size_t total = 0;
    for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;)
        total += static_cast<std::size_t>(got);
    ::close(fd);
    return total;
}

bool append_bytes(const std::string& path, const char* bytes, std::size_t size, bool flush) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, bytes, size) == static_cast<ssize_t>(size);
    if (flush) ok = ::fsync(fd) == 0 && ok;
    return ::close(fd) == 0 && ok;
}

struct YearBench {
    explicit YearBench(int customers)
        : year(customers, 1993, testing::ModelHistory::balances_only) {
        year.write_opening(folder);
        app.configuration = year.configuration(testing::business_months().front());
        app.configuration_texts = build_configuration_texts(app.configuration);
        fs::create_directory(scratch);
    }

    std::string path(const std::string& leaf) const { return data + "/" + leaf; }
    std::string digits(std::int32_t n) const {
        return current_account_file_name("", n).substr(0, 6);
    }

    // The month's lines saved into the current account files, as the ledger form leaves them.
    void lay_lines(const testing::BusinessMonth& month, bool late) {
        for (const testing::PostedLines& posted : year.post(month, late)) {
            bench::write_bench_file(path(digits(posted.customer) + ".CUR"),
                                    ledger_bytes(year.ledgers(posted.customer).current));
        }
    }

    void set_month(const testing::BusinessMonth& month) {
        clock.date = month.date;
        app.dates = date_parts(clock);
        app.history_year = app.dates.two_digit_year;
        app.december = month.december() ? 1 : 0;
        app.configuration = year.configuration(month);
        app.configuration_texts = build_configuration_texts(app.configuration);
    }

    void bills() {
        keys.press({'x', 'x', key::esc, key::esc, key::esc, key::esc});
        print_bills(app);
    }

    // No diskettes for the backup: the advice notice.
    void month_end() {
        keys.press({key::esc, 'x'});
        month_end_update(app);
    }

    void income_report() {
        keys.press(key::esc);
        print_income_report(app);
    }

    // The bills' reads and writes: each customer's record, history and current account file
    // read; INVOCNUM.DAT's 12 bytes and each posted charge's 62 bytes written and flushed; the
    // bills' bytes handed to the printer.
    void bills_floor(const std::map<std::int32_t, std::int32_t>& billed, std::size_t bill_bytes) {
        std::vector<char> buffer(1 << 16);
        const int customers = ::open(path("CUSTOMER.DAT").c_str(), O_RDONLY);
        const std::string invoice(12, ' ');
        const std::string charge(account_entry_size, ' ');
        const std::string bill(bill_bytes / std::max<std::size_t>(billed.size(), 1), 'x');
        for (std::int32_t n = 0; n < year.customers(); ++n) {
            ::pread(customers, buffer.data(), customer_record_size,
                    static_cast<off_t>(n) * customer_record_size);
            read_whole(path("93" + digits(n) + ".HIS"), buffer);
            read_whole(path(digits(n) + ".CUR"), buffer);
            if (!billed.contains(n)) continue;
            append_bytes(scratch + "/INVOCNUM.DAT", invoice.data(), invoice.size(), true);
            append_bytes(scratch + "/" + digits(n), charge.data(), charge.size(), true);
            floor_printer.write(bill);
        }
        ::close(customers);
    }

    // The month end's: each current account file read and its bytes added to a history, in
    // December the next year's entry written, one sync of the disk.
    void month_end_floor(const std::string& year_text, bool december) {
        std::vector<char> buffer(1 << 16);
        const std::string carried(account_entry_size, ' ');
        for (std::int32_t n = 0; n < year.customers(); ++n) {
            const std::size_t got = read_whole(path(digits(n) + ".CUR"), buffer);
            if (got > 0)
                append_bytes(scratch + "/" + year_text + digits(n), buffer.data(), got, false);
            if (december)
                append_bytes(scratch + "/N" + digits(n), carried.data(), carried.size(), false);
        }
        const int fd = ::open(scratch.c_str(), O_RDONLY);
        ::syncfs(fd);
        ::close(fd);
    }

    // The income report's: every history of the year and every current account file read.
    void report_floor(const std::string& year_text) {
        std::vector<char> buffer(1 << 16);
        for (std::int32_t n = 0; n < year.customers(); ++n) {
            read_whole(path(year_text + digits(n) + ".HIS"), buffer);
            read_whole(path(digits(n) + ".CUR"), buffer);
        }
    }

    void clear_scratch() {
        fs::remove_all(scratch);
        fs::create_directory(scratch);
    }

    testing::TempFolder made{bench::bench_folder_base()};
    std::string folder = made.path();
    std::string data = folder + "/$$DATA";
    std::string scratch = folder + "/scratch";
    DosNames names = testing::folder_drives(folder);
    std::unique_ptr<FileServices> files = make_host_file_services(names);
    MonthClock clock;
    ScriptedKeys keys;
    bench::CountingPrinter printer;
    bench::CountingPrinter floor_printer;
    ContextServices context{
        {.names = names, .files = *files, .printer = printer, .clock = clock}, keys, folder};
    WithoutDiskettes commands{context.interpreter};
    App app{context.services(printer, commands)};
    testing::BusinessYear year;
};

struct Row {
    Measure action;
    Measure floor;
    int year = 0;  // of the month
};

void print_row(const char* name, const Row& row) {
    std::printf("  %-13s %7.2f s (floor %6.2f s)  peak %6.1f MiB, rise %5.1f MiB\n", name,
                row.action.seconds, row.floor.seconds, row.action.peak_mib, row.action.rise_mib);
}

void business_year(benchmark::State& state) {
    const int customers = static_cast<int>(setting("VARN_BENCH_CUSTOMERS", state.range(0)));
    const std::vector<testing::BusinessMonth> months = testing::business_months();
    const auto count = static_cast<std::size_t>(
        std::clamp<long>(setting("VARN_BENCH_MONTHS", 13), 1, static_cast<long>(months.size())));
    for (auto _ : state) {
        YearBench b(customers);
        std::map<std::string, std::vector<Row>> rows;
        for (std::size_t m = 0; m < count; ++m) {
            const testing::BusinessMonth& month = months[m];
            const bool last = m + 1 == months.size();
            b.set_month(month);
            b.lay_lines(month, false);
            const std::map<std::int32_t, std::int32_t> billed = b.year.bill(month);
            Row bills;
            bills.year = month.date.year;
            b.printer.reset();
            bills.action = measured([&] { b.bills(); });
            bills.floor = measured([&] { b.bills_floor(billed, b.printer.bytes()); });
            rows["bills"].push_back(bills);
            if (!last) {
                b.year.close(month);
                Row close;
                close.year = month.date.year;
                close.floor =
                    measured([&] { b.month_end_floor(month.two_digit_year(), month.december()); });
                close.action = measured([&] { b.month_end(); });
                rows["month end"].push_back(close);
            }
            if (month.late_payments) b.lay_lines(month, true);
            Row report;
            report.year = month.date.year;
            report.action = measured([&] { b.income_report(); });
            report.floor = measured([&] { b.report_floor(month.two_digit_year()); });
            rows["income report"].push_back(report);
            b.clear_scratch();

            std::printf("%02d/%d, %d customers, %zu bills:\n", month.date.month, month.date.year,
                        customers, billed.size());
            print_row("bills", rows["bills"].back());
            if (!last) print_row("month end", rows["month end"].back());
            print_row("income report", rows["income report"].back());
            std::fflush(stdout);
        }
        // The balances the books end with are the model's.
        int wrong = 0;
        const std::string year_text = months[count - 1].two_digit_year();
        for (std::int32_t n = 0; n < customers; ++n) {
            const std::int32_t history =
                last_balance(*b.files, history_account_file_name("C:\\$$DATA\\", year_text, n))
                    .cents;
            std::int32_t balance = history;
            for_each_entry(
                *b.files, current_account_file_name("C:\\$$DATA\\", n),
                [&](const AccountEntry& entry) { balance = balance_after(balance, entry); });
            if (balance != b.year.ledgers(n).balance) ++wrong;
        }
        if (wrong > 0) state.SkipWithError("balances differ from the model's");
        for (auto& [name, list] : rows) {
            double seconds = 0;
            double floor = 0;
            double rise = 0;
            for (const Row& row : list) {
                seconds += row.action.seconds;
                floor += row.floor.seconds;
                rise = std::max(rise, row.action.rise_mib);
            }
            std::string key = name;
            std::replace(key.begin(), key.end(), ' ', '_');
            state.counters[key + "_s"] = seconds;
            state.counters[key + "_floor_s"] = floor;
            state.counters[key + "_rise_MiB"] = rise;
            // Memory flat over the months: the last month of the first year rises no further
            // above its start than its first month, within a few MiB of the heap's own give and
            // take. The new year's month is apart: its data folder holds the new year's history
            // files besides, and the folder listings the file services keep hold every name.
            const auto first_year_end = std::find_if(list.begin(), list.end(), [&](const Row& row) {
                return row.year != list.front().year;
            });
            if (std::prev(first_year_end)->action.rise_mib > list.front().action.rise_mib + 8)
                state.SkipWithError(("memory grew over the months: " + name).c_str());
            if (first_year_end != list.end())
                state.counters[key + "_new_year_rise_MiB"] = first_year_end->action.rise_mib;
        }
    }
}

BENCHMARK(business_year)->Arg(100000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

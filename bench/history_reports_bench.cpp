// The accounting and income reports over a data folder of 100,000 customers (and its first
// 10,000), each with a history file of the year and a current account file, printed to the
// printer device on /dev/null; beside each report, in the same run, the bare floor of the same
// work: the same records and ledger files read with plain system calls and the same bytes
// written to the printer. Each benchmark reports the peak resident size of its own runs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_app.h"
#include "platform/dos_names.h"
#include "platform/file_services.h"
#include "platform/printer.h"
#include "records/customer_file.h"
#include "records/customer_record.h"
#include "records/ledger_files.h"
#include "reports/accounting_report.h"
#include "reports/income_report.h"
#include "reports/report_sources.h"
#include "testing/sample_business.h"

namespace {

using namespace varn;

constexpr int most_customers = 100000;
constexpr int months = 4;

// A month as the bills and the month end leave it: the monthly charge, its tax, a payment.
void add_month(std::vector<AccountEntry>& entries, int index, std::int32_t& balance) {
    const std::string date = "0" + std::to_string(index + 1) + "/01/93";
    for (AccountEntry entry :
         {AccountEntry{.date = date, .description = "Monthly Pool Service", .billed = 5000},
          AccountEntry{.date = date, .description = "Tax charged", .billed = 300},
          AccountEntry{.date = date, .description = "Payment", .paid = 5300}}) {
        balance = add_to_balance(balance, entry.billed, entry.paid);
        entry.due = balance;
        entries.push_back(entry);
    }
}

// C:\$$DATA\ with CUSTOMER.DAT of 100,000 customers and SOME.DAT of the first 10,000, and for
// every customer 93nnnnnn.HIS of four closed months and nnnnnn.CUR of the current one.
struct Fixture : bench::BenchApp {
    Fixture() {
        const CustomerImage image = encode_customer(varn::testing::sample_customers().front());
        {
            std::ofstream all(data_folder + "/CUSTOMER.DAT", std::ios::binary);
            std::ofstream some(data_folder + "/SOME.DAT", std::ios::binary);
            for (int n = 0; n < most_customers; ++n) {
                all.write(reinterpret_cast<const char*>(image.data()), image.size());
                if (n < 10000)
                    some.write(reinterpret_cast<const char*>(image.data()), image.size());
            }
        }
        std::int32_t balance = 0;
        std::vector<AccountEntry> history;
        for (int m = 0; m < months; ++m) add_month(history, m, balance);
        std::vector<AccountEntry> current;
        add_month(current, months, balance);
        history_bytes = ledger_bytes(history);
        const std::string current_bytes = ledger_bytes(current);
        for (int n = 0; n < most_customers; ++n) {
            bench::write_bench_file(host_path(history_account_file_name("", "93", n)),
                                    history_bytes);
            bench::write_bench_file(host_path(current_account_file_name("", n)), current_bytes);
        }
        ::sync();
        ::setenv("VARN_PRINTER", "/dev/null", 1);
        device = make_printer_from_environment(folder);
    }

    std::string host_path(const std::string& leaf) const { return data_folder + "/" + leaf; }
    static std::string customer_file(int customers) {
        return customers == most_customers ? "C:\\$$DATA\\CUSTOMER.DAT" : "C:\\$$DATA\\SOME.DAT";
    }
    ReportSources sources() {
        return {.files = *files,
                .data_path = "C:\\$$DATA\\",
                .today = "03/15/93",
                .heading = {"Blue Water Pools", "12 Harbor Road", "", "Tampa, FL 33602",
                            "(813) 555-0199"}};
    }

    std::unique_ptr<Printer> device;  // the printer device, on /dev/null
    std::string history_bytes;
};

Fixture& fixture() {
    static Fixture shared;
    return shared;
}

// What the bare floor reads: one customer record at its place, then whole ledger files.
class BareReader {
  public:
    explicit BareReader(const std::string& customer_path)
        : customers_(::open(customer_path.c_str(), O_RDONLY)) {}
    ~BareReader() { ::close(customers_); }

    bool read_record(int number) {
        return ::pread(customers_, record_.data(), record_.size(),
                       static_cast<off_t>(number) * customer_record_size) ==
               static_cast<ssize_t>(record_.size());
    }
    std::size_t read_ledger(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0) return 0;
        std::size_t total = 0;
        for (ssize_t got; (got = ::read(fd, block_.data(), block_.size())) > 0;) total += got;
        ::close(fd);
        return total;
    }

  private:
    int customers_;
    std::array<char, customer_record_size> record_{};
    std::array<char, 64 * account_entry_size> block_{};
};

void accounting_report(benchmark::State& state) {
    Fixture& f = fixture();
    const int customers = static_cast<int>(state.range(0));
    const ReportSources sources = f.sources();
    const bench::RunPeak peak;
    for (auto _ : state) {
        CustomerFile file(*f.files);
        file.open(Fixture::customer_file(customers), CustomerAccess::update);
        if (print_history_ledgers(sources, file, 0, AccountingRange::to_the_last, "93",
                                  *f.device) != CustomerFileStatus::outside_file) {
            state.SkipWithError("the report did not reach the last customer");
        }
        f.device->end_job();
    }
    peak.report(state);
}

// The same records and history files read, and one customer's sheet (as the report prints
// it) written for every customer.
void accounting_floor(benchmark::State& state) {
    Fixture& f = fixture();
    const int customers = static_cast<int>(state.range(0));
    bench::CountingPrinter counter;
    {
        CustomerFile file(*f.files);
        file.open(Fixture::customer_file(customers), CustomerAccess::update);
        print_history_ledgers(f.sources(), file, 0, AccountingRange::one_customer, "93", counter);
    }
    const std::string sheet(counter.bytes(), 'x');
    const bench::RunPeak peak;
    for (auto _ : state) {
        BareReader reader(f.data_folder +
                          (customers == most_customers ? "/CUSTOMER.DAT" : "/SOME.DAT"));
        for (int n = 0; n < customers; ++n) {
            if (!reader.read_record(n) || reader.read_ledger(f.host_path(history_account_file_name(
                                              "", "93", n))) != f.history_bytes.size()) {
                state.SkipWithError("bare read");
            }
            f.device->write(sheet);
        }
        f.device->end_job();
    }
    peak.report(state);
}

void income_report(benchmark::State& state) {
    Fixture& f = fixture();
    const int customers = static_cast<int>(state.range(0));
    const ReportSources sources = f.sources();
    const bench::RunPeak peak;
    for (auto _ : state) {
        QuarterTotals history;
        QuarterTotals current_month;
        CustomerFile file(*f.files);
        file.open(Fixture::customer_file(customers), CustomerAccess::update);
        add_up_quarters(sources, file, "93", LedgerKind::history, history);
        file.close();
        file.open(Fixture::customer_file(customers), CustomerAccess::update);
        add_up_quarters(sources, file, "93", LedgerKind::current, current_month);
        file.close();
        print_income_page(sources, "1993", history, current_month, *f.device);
        f.device->end_job();
        if (history.received[0] != customers * 3 * 5300) state.SkipWithError("wrong totals");
    }
    peak.report(state);
}

// Both passes' records and ledger files read, and the page's bytes written.
void income_floor(benchmark::State& state) {
    Fixture& f = fixture();
    const int customers = static_cast<int>(state.range(0));
    bench::CountingPrinter counter;
    print_income_page(f.sources(), "1993", {}, {}, counter);
    const std::string page(counter.bytes(), 'x');
    const std::string customer_path =
        f.data_folder + (customers == most_customers ? "/CUSTOMER.DAT" : "/SOME.DAT");
    const bench::RunPeak peak;
    for (auto _ : state) {
        for (const bool history : {true, false}) {
            BareReader reader(customer_path);
            for (int n = 0; n < customers; ++n) {
                const std::string leaf = history ? history_account_file_name("", "93", n)
                                                 : current_account_file_name("", n);
                if (!reader.read_record(n) || reader.read_ledger(f.host_path(leaf)) == 0) {
                    state.SkipWithError("bare read");
                }
            }
        }
        f.device->write(page);
        f.device->end_job();
    }
    peak.report(state);
}

// Each report right before its floor, at both sizes, so they see the disk cache alike.
BENCHMARK(accounting_report)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(accounting_floor)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(income_report)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(income_floor)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(accounting_report)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(accounting_floor)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(income_report)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(income_floor)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

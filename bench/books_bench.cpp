// The actions of varnbooks over a data folder of 100,000 customers, each with a history file of
// four closed months and a current account file: who owes what, the check, the sales tax of the
// year and the export. Beside them, in the same run, the bare floor: the same customer records
// and ledger files read with plain system calls. Each benchmark reports the peak resident size
// of its own runs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "bench/bench_app.h"
#include "books/aging.h"
#include "books/book_check.h"
#include "books/book_export.h"
#include "books/book_sources.h"
#include "books/sales_tax.h"
#include "records/index_line.h"
#include "records/ledger_files.h"
#include "testing/sample_business.h"

namespace {

using namespace varn;

constexpr int customers = 100000;

struct Fixture : bench::BenchApp {
    Fixture() {
        CustomerRecord record = testing::sample_customers().front();
        record.sort_name = "Smith Al";
        const CustomerImage image = encode_customer(record);
        std::string index;
        {
            std::ofstream all(data_folder + "/CUSTOMER.DAT", std::ios::binary);
            for (int n = 0; n < customers; ++n) {
                all.write(reinterpret_cast<const char*>(image.data()), image.size());
                const IndexLine line = build_index_line(n, record).value();
                index.append(line.begin(), line.end());
            }
        }
        bench::write_bench_file(folder + "/INDXSRTD", index);
        std::vector<AccountEntry> history;
        std::int32_t balance = 0;
        const char* months[] = {"JAN", "FEB", "MAR", "APR", "MAY"};
        for (int m = 0; m < 5; ++m) {
            const std::string date = "0" + std::to_string(m + 1) + "/05/93";
            std::vector<AccountEntry>& to = m < 4 ? history : current;
            for (AccountEntry entry :
                 {AccountEntry{.date = date,
                 .description = std::string("Monthly Pool Service for ") + months[m],
                 .billed = 4500,
                 .tax_flag = "Y"},
                  AccountEntry{.date = date, .description = "Tax charged", .billed = 270},
                  AccountEntry{.date = date, .description = "Payment", .paid = 4000}}) {
                balance = add_to_balance(balance, entry.billed, entry.paid);
                entry.due = balance;
                to.push_back(entry);
            }
        }
        const std::string history_bytes = ledger_bytes(history);
        const std::string current_bytes = ledger_bytes(current);
        for (int n = 0; n < customers; ++n) {
            bench::write_bench_file(data_folder + "/" + history_account_file_name("", "93", n),
                                    history_bytes);
            bench::write_bench_file(data_folder + "/" + current_account_file_name("", n),
                                    current_bytes);
        }
        ::sync();
    }
    BookSources sources() {
        return {.files = *files,
                .data_path = "C:\\$$DATA\\",
                .today = {1993, 5, 20},
                .today_text = "05/20/93",
                .service_message = "Pool Service",
                .before_after = "A"};
    }
    std::vector<AccountEntry> current;
};

Fixture& fixture() {
    static Fixture shared;
    return shared;
}

// One customer record at its place, then its whole history and current account files.
void bare_floor(benchmark::State& state) {
    Fixture& f = fixture();
    const bench::RunPeak peak;
    std::array<char, customer_record_size> record{};
    std::array<char, 64 * account_entry_size> block{};
    for (auto _ : state) {
        const int fd = ::open((f.data_folder + "/CUSTOMER.DAT").c_str(), O_RDONLY);
        std::size_t total = 0;
        for (int n = 0; n < customers; ++n) {
            total += ::pread(fd, record.data(), record.size(), static_cast<off_t>(n) * 512);
            for (const std::string& leaf :
                 {history_account_file_name("", "93", n), current_account_file_name("", n)}) {
                const int ledger = ::open((f.data_folder + "/" + leaf).c_str(), O_RDONLY);
                for (ssize_t got; (got = ::read(ledger, block.data(), block.size())) > 0;) {
                    total += static_cast<std::size_t>(got);
                }
                ::close(ledger);
            }
        }
        ::close(fd);
        benchmark::DoNotOptimize(total);
    }
    peak.report(state);
}

void who_owes(benchmark::State& state) {
    Fixture& f = fixture();
    const BookSources sources = f.sources();
    const bench::RunPeak peak;
    for (auto _ : state) {
        OwingTotals totals;
        for_each_owing(sources, [&totals](const Owing& owing) { totals.add(owing.aging); });
        if (totals.balance != customers * (5 * 4770 - 5 * 4000)) state.SkipWithError("totals");
    }
    peak.report(state);
}

void owing_list_on_screen(benchmark::State& state) {
    Fixture& f = fixture();
    const BookSources sources = f.sources();
    const bench::RunPeak peak;
    for (auto _ : state) {
        std::vector<Owing> list = owing_list(sources);
        sort_owing(list, OwingOrder::amount);
        if (list.size() != customers) state.SkipWithError("list");
    }
    peak.report(state);
}

void check(benchmark::State& state) {
    Fixture& f = fixture();
    const BookSources sources = f.sources();
    const bench::RunPeak peak;
    for (auto _ : state) {
        long found = 0;
        if (check_books(sources, [&found](const Finding&) { ++found; }) != CheckStatus::sound) {
            state.SkipWithError("the sound books did not check sound");
        }
    }
    peak.report(state);
}

void tax_of_the_year(benchmark::State& state) {
    Fixture& f = fixture();
    const BookSources sources = f.sources();
    const bench::RunPeak peak;
    for (auto _ : state) {
        const SalesTax tax = sales_tax(sources, {1993, 1}, {1993, 12});
        if (tax.total.tax != customers * 5 * 270) state.SkipWithError("tax");
    }
    peak.report(state);
}

void export_year(benchmark::State& state) {
    Fixture& f = fixture();
    const BookSources sources = f.sources();
    const bench::RunPeak peak;
    for (auto _ : state) {
        if (export_books(sources, "C:\\EXPORT", 1993).status != ExportStatus::written) {
            state.SkipWithError("export");
        }
    }
    peak.report(state);
}

BENCHMARK(bare_floor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(who_owes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(owing_list_on_screen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(check)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(tax_of_the_year)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(bare_floor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(export_year)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

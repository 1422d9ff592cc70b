// The actions of varnbooks over a data folder of 100,000 customers (VARN_BENCH_CUSTOMERS), each
// with a history file of four closed months and a current account file: who owes what, the check,
// the sales tax of the year and the export. Beside them, in the same run, the bare floor: the same
// customer records and ledger files read with plain system calls. The export's floor adds what any
// export must do beyond reading: the bytes of its CSV files written plainly in large blocks, and
// the spreadsheet library writing a workbook of the same cells, each measured on its own. Each
// benchmark reports the peak resident size of its own runs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>

#include "bench/bench_app.h"
#include "books/aging.h"
#include "books/book_check.h"
#include "books/book_export.h"
#include "books/book_sources.h"
#include "books/csv.h"
#include "books/sales_tax.h"
#include "records/index_line.h"
#include "records/ledger_files.h"
#include "testing/sample_business.h"

namespace {

using namespace varn;

// VARN_BENCH_CUSTOMERS sets another count, to see how the memory goes with it.
const int customers = [] {
    const char* chosen = std::getenv("VARN_BENCH_CUSTOMERS");
    return chosen != nullptr ? std::atoi(chosen) : 100000;
}();

struct Fixture : bench::BenchApp {
    Fixture() {
        record = testing::sample_customers().front();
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
    CustomerRecord record;
    std::vector<AccountEntry> history;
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
        if (list.size() != static_cast<std::size_t>(customers)) state.SkipWithError("list");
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

// What the export writes for every customer, apart from its number: the texts of the customer
// row and of each entry row, in UTF-8, and the dates of the entries. Made once, outside the runs,
// as the floors below write them and do not make them.
struct ExportCells {
    explicit ExportCells(const Fixture& f) {
        const CustomerRecord& r = f.record;
        for (const std::string* field :
             {&r.name, &r.sort_name, &r.active, &r.street1, &r.street2, &r.city, &r.state, &r.zip,
              &r.country, &r.telephone, &r.maintainer}) {
            customer_texts.push_back(utf8_text(*field));
        }
        customer_texts.push_back(utf8_text(stop_date_text(r)));
        monthly_charge = r.monthly_charge;
        const auto& t = customer_texts;
        append_csv_row(customer_tail, {t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9],
                                       t[10], decimal_money(monthly_charge), t[11]});
        for (const auto* file : {&f.history, &f.current}) {
            for (const AccountEntry& entry : *file) {
                Entry& e = entries.emplace_back();
                e.entry = entry;
                e.place = file == &f.history ? "history" : "this month";
                e.description = utf8_text(entry.description);
                e.date = *ledger_date(entry.date, {1993, 5, 20});
                char date[11];
                std::snprintf(date, sizeof date, "%04d-%02d-%02d", e.date.year, e.date.month,
                              e.date.day);
                append_csv_row(e.csv_tail,
                               {t[0], e.place, date, e.description, decimal_money(entry.billed),
                                decimal_money(entry.paid), decimal_money(entry.due),
                                entry.tax_flag == "Y" ? "Y" : "N"});
            }
        }
    }
    struct Entry {
        AccountEntry entry;
        const char* place = nullptr;
        std::string description;
        Date date{};
        std::string csv_tail;  // after "1993,<number>,"
    };
    std::vector<std::string> customer_texts;
    std::int32_t monthly_charge = 0;
    std::string customer_tail;  // after "<number>,"
    std::vector<Entry> entries;
};

// Bytes to a host file in blocks of 1 MiB with plain system calls.
class PlainFile {
  public:
    explicit PlainFile(const std::string& path)
        : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)) {}
    ~PlainFile() {
        flush();
        ::fsync(fd_);
        ::close(fd_);
    }
    void add(std::string_view bytes) {
        buffer_ += bytes;
        if (buffer_.size() >= block) flush();
    }
    void add_number(long number) {
        char digits[24];
        buffer_.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
    }

  private:
    void flush() {
        if (::write(fd_, buffer_.data(), buffer_.size()) < 0) buffer_.clear();
        buffer_.clear();
    }
    static constexpr std::size_t block = std::size_t{1} << 20;
    int fd_;
    std::string buffer_;
};

// customers.csv and entries.csv of the export, the same bytes, written plainly.
void csv_floor(benchmark::State& state) {
    Fixture& f = fixture();
    const ExportCells cells(f);
    const std::string folder = f.folder + "/CSVFLOOR";
    std::filesystem::create_directories(folder);
    const bench::RunPeak peak;
    for (auto _ : state) {
        PlainFile customers_file(folder + "/customers.csv");
        PlainFile entries_file(folder + "/entries.csv");
        for (long n = 0; n < customers; ++n) {
            customers_file.add_number(n);
            customers_file.add(",");
            customers_file.add(cells.customer_tail);
            for (const ExportCells::Entry& entry : cells.entries) {
                entries_file.add("1993,");
                entries_file.add_number(n);
                entries_file.add(",");
                entries_file.add(entry.csv_tail);
            }
        }
    }
    peak.report(state);
}

// The spreadsheet library alone writing a workbook of the export's cells, its formats and
// sheets, in its constant-memory mode.
void workbook_floor(benchmark::State& state) {
    Fixture& f = fixture();
    const ExportCells cells(f);
    const std::string path = f.folder + "/floor.xlsx";
    const bench::RunPeak peak;
    for (auto _ : state) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
        lxw_format* bold = workbook_add_format(book);
        format_set_bold(bold);
        lxw_format* money = workbook_add_format(book);
        format_set_num_format(money, "$#,##0.00;-$#,##0.00");
        lxw_format* date = workbook_add_format(book);
        format_set_num_format(date, "yyyy-mm-dd");
        const auto sheet = [&](const char* name, int columns) {
            lxw_worksheet* added = workbook_add_worksheet(book, name);
            for (lxw_col_t c = 0; c < columns; ++c)
                worksheet_write_string(added, 0, c, "head", bold);
            return added;
        };
        lxw_worksheet* customer_sheet = sheet("customers", 14);
        lxw_worksheet* entry_sheet = sheet("entries", 10);
        lxw_row_t entry_row = 1;
        for (lxw_row_t n = 0; n < static_cast<lxw_row_t>(customers); ++n) {
            const lxw_row_t row = n + 1;
            worksheet_write_number(customer_sheet, row, 0, n, nullptr);
            for (lxw_col_t c = 0; c < 11; ++c) {
                const std::string& text = cells.customer_texts[c];
                if (!text.empty())
                    worksheet_write_string(customer_sheet, row, c + 1, text.c_str(), nullptr);
            }
            worksheet_write_number(customer_sheet, row, 12, cells.monthly_charge / 100.0, money);
            if (!cells.customer_texts[11].empty()) {
                worksheet_write_string(customer_sheet, row, 13, cells.customer_texts[11].c_str(),
                                       nullptr);
            }
            for (const ExportCells::Entry& e : cells.entries) {
                if (entry_row == 1048576) {
                    entry_sheet = sheet("entries 2", 10);
                    entry_row = 1;
                }
                const lxw_row_t at = entry_row++;
                worksheet_write_number(entry_sheet, at, 0, 1993, nullptr);
                worksheet_write_number(entry_sheet, at, 1, n, nullptr);
                worksheet_write_string(entry_sheet, at, 2, cells.customer_texts[0].c_str(),
                                       nullptr);
                worksheet_write_string(entry_sheet, at, 3, e.place, nullptr);
                lxw_datetime day{e.date.year, e.date.month, e.date.day, 0, 0, 0};
                worksheet_write_datetime(entry_sheet, at, 4, &day, date);
                worksheet_write_string(entry_sheet, at, 5, e.description.c_str(), nullptr);
                worksheet_write_number(entry_sheet, at, 6, e.entry.billed / 100.0, money);
                worksheet_write_number(entry_sheet, at, 7, e.entry.paid / 100.0, money);
                worksheet_write_number(entry_sheet, at, 8, e.entry.due / 100.0, money);
                worksheet_write_string(entry_sheet, at, 9, e.entry.tax_flag == "Y" ? "Y" : "N",
                                       nullptr);
            }
        }
        lxw_worksheet* quarters = sheet("quarters", 6);
        for (lxw_row_t q = 1; q <= 4; ++q) worksheet_write_number(quarters, q, 0, 1993, nullptr);
        if (workbook_close(book) != LXW_NO_ERROR) state.SkipWithError("workbook");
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
BENCHMARK(csv_floor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(workbook_floor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(export_year)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

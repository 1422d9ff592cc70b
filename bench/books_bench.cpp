// The actions of varnbooks over a data folder of 100,000 customers (VARN_BENCH_CUSTOMERS), each
// with a history file of four closed months and a current account file: who owes what, the check,
// the sales tax of the year and the export. Beside them, in the same run, the bare floor: the same
// customer records and ledger files read with plain system calls. Beside the export also what any
// export must write beyond reading: the bytes of its CSV files written plainly in large blocks,
// and the XML of its workbook's sheets deflated by zlib alone and written the same way.
// Each benchmark reports the peak resident size of its own runs, the export also the size of the
// workbook it wrote.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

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
#include "books/sheet_xml.h"
#include "books/workbook.h"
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

// The CSV bytes the export writes for every customer, apart from its number: the tail of the
// customer row and of each entry row. Made once, outside the runs, as the floor below writes them
// and does not make them.
struct ExportRows {
    explicit ExportRows(const Fixture& f) {
        const CustomerRecord& r = f.record;
        std::vector<std::string> t;
        for (const std::string* field :
             {&r.name, &r.sort_name, &r.active, &r.street1, &r.street2, &r.city, &r.state, &r.zip,
              &r.country, &r.telephone, &r.maintainer}) {
            t.push_back(utf8_text(*field));
        }
        t.push_back(utf8_text(stop_date_text(r)));
        append_csv_row(customer_tail, {t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9],
                                       t[10], decimal_money(r.monthly_charge), t[11]});
        SheetXml xml;
        const SheetCell customer_cells[] = {std::int64_t{customers},
                                            t[0],
                                            t[1],
                                            t[2],
                                            t[3],
                                            t[4],
                                            t[5],
                                            t[6],
                                            t[7],
                                            t[8],
                                            t[9],
                                            t[10],
                                            Cents{r.monthly_charge},
                                            t[11]};
        xml.row(customers, customer_cells);
        customer_xml = xml.bytes();
        xml.clear();
        std::size_t row = 10 * static_cast<std::size_t>(customers);
        for (const auto* file : {&f.history, &f.current}) {
            for (const AccountEntry& entry : *file) {
                const Date day = *ledger_date(entry.date, {1993, 5, 20});
                char date[11];
                std::snprintf(date, sizeof date, "%04d-%02d-%02d", day.year, day.month, day.day);
                const std::string description = utf8_text(entry.description);
                const std::string_view place = file == &f.history ? "history" : "this month";
                const std::string_view taxed = entry.tax_flag == "Y" ? "Y" : "N";
                append_csv_row(entry_tails.emplace_back(),
                               {t[0], place, date, description, decimal_money(entry.billed),
                                decimal_money(entry.paid), decimal_money(entry.due), taxed});
                const SheetCell cells[] = {std::int64_t{1993},
                                           std::int64_t{customers},
                                           t[0],
                                           place,
                                           day,
                                           description,
                                           Cents{entry.billed},
                                           Cents{entry.paid},
                                           Cents{entry.due},
                                           taxed};
                xml.row(++row, cells);
            }
        }
        entries_xml = xml.bytes();
    }
    std::string customer_tail;             // after "<number>,"
    std::vector<std::string> entry_tails;  // after "1993,<number>,"
    // The sheets' XML of a customer's row and of its entries' rows, numbered as the last of the
    // export's rows are.
    std::string customer_xml;
    std::string entries_xml;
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
    const ExportRows rows(f);
    const std::string folder = f.folder + "/CSVFLOOR";
    std::filesystem::create_directories(folder);
    const bench::RunPeak peak;
    for (auto _ : state) {
        PlainFile customers_file(folder + "/customers.csv");
        PlainFile entries_file(folder + "/entries.csv");
        for (long n = 0; n < customers; ++n) {
            customers_file.add_number(n);
            customers_file.add(",");
            customers_file.add(rows.customer_tail);
            for (const std::string& tail : rows.entry_tails) {
                entries_file.add("1993,");
                entries_file.add_number(n);
                entries_file.add(",");
                entries_file.add(tail);
            }
        }
    }
    peak.report(state);
}

// Bytes deflated by zlib at the workbook's level, in pieces of the workbook's size, to a file
// written as PlainFile writes.
class PlainDeflate {
  public:
    explicit PlainDeflate(const std::string& path) : file_(path) {
        deflateInit2(&stream_, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    }
    ~PlainDeflate() {
        push(Z_FINISH);
        deflateEnd(&stream_);
    }
    void add(std::string_view bytes) {
        pending_ += bytes;
        if (pending_.size() >= sheet_piece) push(Z_NO_FLUSH);
    }

  private:
    void push(int flush) {
        auto* in = reinterpret_cast<Bytef*>(pending_.data());
        crc_ = crc32_z(crc_, in, pending_.size());
        stream_.next_in = in;
        stream_.avail_in = static_cast<uInt>(pending_.size());
        do {
            stream_.next_out = reinterpret_cast<Bytef*>(out_.data());
            stream_.avail_out = static_cast<uInt>(out_.size());
            ::deflate(&stream_, flush);
            file_.add(std::string_view(out_.data(), out_.size() - stream_.avail_out));
        } while (stream_.avail_out == 0);
        pending_.clear();
    }
    PlainFile file_;
    z_stream stream_{};
    std::string pending_;
    std::array<char, std::size_t{1} << 18> out_{};
    uLong crc_ = 0;
};

// The sheets of customers and entries of the workbook, the same XML bytes but for the numbers
// of the rows and customers, deflated and written plainly.
void workbook_floor(benchmark::State& state) {
    Fixture& f = fixture();
    const ExportRows rows(f);
    const std::string folder = f.folder + "/BOOKFLOOR";
    std::filesystem::create_directories(folder);
    const bench::RunPeak peak;
    for (auto _ : state) {
        PlainDeflate customer_sheet(folder + "/customers.xml");
        PlainDeflate entry_sheet(folder + "/entries.xml");
        for (long n = 0; n < customers; ++n) {
            customer_sheet.add(rows.customer_xml);
            entry_sheet.add(rows.entries_xml);
        }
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
    const std::string workbook = f.folder + "/EXPORT/books.xlsx";
    state.counters["workbook_MiB"] =
        static_cast<double>(std::filesystem::file_size(workbook)) / (1 << 20);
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
BENCHMARK(export_year)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

// The labels, the customer report and the maintainer report over folders of 10,000 and 100,000
// customers, each customer with a current account file and a history file: every report run
// whole as its menu action (the labels with their index rebuild and sort, the customer report
// with its sort and split, the maintainer report with its work files and sort), each beside its
// floor: the same reads and writes made with plain system calls, the system's sort of the same
// file in the same order (LC_ALL=C sort -s -f, from the same column), and printer writes of the
// same bytes. The printer only counts what it is sent. Each benchmark reports the peak
// resident size of its own runs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_app.h"
#include "customers/index_build.h"
#include "platform/program_runner.h"
#include "records/account_entry.h"
#include "records/customer_index.h"
#include "records/customer_record.h"
#include "records/ledger_files.h"
#include "reports/customer_report.h"
#include "reports/labels.h"
#include "reports/maintainer_report.h"
#include "shell/customizer.h"

namespace {

using namespace varn;

CustomerRecord make_customer(int n) {
    static const char* const maintainers[] = {"Garcia", "Lopez", "Nguyen", "Walker", ""};
    CustomerRecord record = cleared_customer();
    record.sort_name = "Smith " + std::to_string(n * 7919 % 100003);
    record.name = "Pool " + record.sort_name;
    record.active = n % 4 == 0 ? "N" : "Y";
    record.street1 = std::to_string(1 + n % 999) + " Elm Street";
    if (n % 3 == 0) record.street2 = "Suite " + std::to_string(n % 40);
    record.city = "Springfield";
    record.state = "IL";
    record.zip = "62701";
    record.telephone = "555-" + std::to_string(1000 + n % 9000);
    record.maintainer = maintainers[n % 5];
    record.monthly_charge = 2000 + n % 8000;
    record.fingerprint = customer_fingerprint;
    return record;
}

// A month closed into the history (charge, tax, payment) and this month's charge and tax in
// the current account file, paid for every third customer, so that every third past due comes
// from the history.
void write_ledgers(const std::string& data_folder, int n, std::int32_t charge) {
    const std::string digits = current_account_file_name("", n).substr(0, 6);
    const std::int32_t tax = charge * 6 / 100;
    const std::int32_t owed = n % 2 == 0 ? charge + tax : 0;
    bench::write_bench_file(
        data_folder + "/93" + digits + ".HIS",
        ledger_bytes(
            {{.date = "02/01/93", .description = "Monthly", .billed = charge, .due = charge},
             {.date = "02/01/93", .description = "Tax charged", .billed = tax, .due = charge + tax},
             {.date = "02/20/93",
              .description = "Payment",
              .paid = charge + tax - owed,
              .due = owed}}));
    const std::int32_t paid = n % 3 == 0 ? charge + tax : 0;
    bench::write_bench_file(
        data_folder + "/" + digits + ".CUR",
        ledger_bytes(
            {{.date = "03/01/93", .description = "Monthly", .billed = charge, .due = owed + charge},
             {.date = "03/01/93",
              .description = "Tax charged",
              .billed = tax,
              .due = owed + charge + tax},
             {.date = "03/10/93",
              .description = "Payment",
              .paid = paid,
              .due = owed + charge + tax - paid}}));
}

// CUSTOMER.DAT, every customer's two ledgers and CUSTINDX.DAT in C:\$$DATA\, and a program
// context over them whose printer counts.
struct Folder : bench::BenchApp {
    explicit Folder(int count) : customers(count) {
        {
            std::ofstream out(data_folder + "/CUSTOMER.DAT", std::ios::binary);
            for (int n = 0; n < count; ++n) {
                const CustomerRecord record = make_customer(n);
                const CustomerImage image = encode_customer(record);
                out.write(reinterpret_cast<const char*>(image.data()), image.size());
                write_ledgers(data_folder, n, record.monthly_charge);
            }
        }
        app.configuration = sample_configuration();
        app.configuration.before_after = "B";
        app.configuration_texts = build_configuration_texts(app.configuration);
        app.dates = date_parts(clock);
        app.history_year = app.dates.two_digit_year;
        reports.dates = app.dates;
        reports.configuration = app.configuration;
        reports.configuration_texts = app.configuration_texts;
        reports.history_year = app.history_year;
        build_customer_index(reports);
        std::filesystem::create_directory(floor_folder);
        ::sync();
    }

    std::string host(const std::string& leaf) const { return data_folder + "/" + leaf; }
    // A file the floors write, in a folder of their own: a change in the data folder or the
    // current one from outside the program makes the program read that folder's names again
    // the next time it looks for a name there, which in real use only the first report after
    // such a change pays.
    std::string floor_file(const std::string& leaf) const { return floor_folder + "/" + leaf; }

    int customers;
    std::string floor_folder = folder + "/FLOORS";
    bench::CountingPrinter counted;
    App reports{context.services(counted, commands)};
};

Folder& folder(int customers) {
    static std::map<int, std::unique_ptr<Folder>> folders;
    std::unique_ptr<Folder>& made = folders[customers];
    if (!made) made = std::make_unique<Folder>(customers);
    return *made;
}

// The bare system calls of the floors.
class Bare {
  public:
    explicit Bare(const std::string& path, int flags = O_RDONLY)
        : fd_(::open(path.c_str(), flags, 0644)) {}
    ~Bare() {
        if (fd_ >= 0) ::close(fd_);
    }
    long read(void* buffer, std::size_t count) { return ::read(fd_, buffer, count); }
    long read_at(void* buffer, std::size_t count, long offset) {
        return ::pread(fd_, buffer, count, offset);
    }
    void write(const void* buffer, std::size_t count) {
        if (::write(fd_, buffer, count) != static_cast<long>(count)) ::_exit(1);
    }
    void flush() { ::fsync(fd_); }

  private:
    int fd_;
};

// A file the floor writes anew. The old one is removed first, the cheapest way to replace it:
// one truncated and written again is written out by ext4 when it is closed, which the reports'
// work files avoid in the same way.
Bare fresh_file(const std::string& path) {
    ::unlink(path.c_str());
    return Bare(path, O_WRONLY | O_CREAT | O_TRUNC);
}

using Block = std::array<char, 64 * 1024>;

// Reads the file in blocks and writes every block to the copy, as a split must at the least.
void copy_file(const std::string& from, const std::string& to) {
    Bare in(from);
    Bare out = fresh_file(to);
    Block block;
    for (long got; (got = in.read(block.data(), block.size())) > 0;) {
        out.write(block.data(), static_cast<std::size_t>(got));
    }
}

// The system's sort of the file in SORT's order from `column` on: stable, letters folded to
// upper case, other bytes by value (LC_ALL=C, set in main).
void system_sort(benchmark::State& state, const std::string& from, const std::string& to,
                 int column) {
    static const std::string sort =
        std::filesystem::exists("/usr/bin/sort") ? "/usr/bin/sort" : "/bin/sort";
    const std::string key = "-k1." + std::to_string(column);
    if (!run_program(sort, {"-s", "-f", key, "-o", to, from}, "/").ok())
        state.SkipWithError("sort");
}

// Each report as its menu action runs it, with the keys that answer its questions.
void run_labels(Folder& f) {
    f.keys.press({key::enter, key::esc, key::esc});
    print_labels(f.reports);
}
void run_customer_report(Folder& f) {
    f.keys.press(key::enter);
    print_customer_report(f.reports);
}
void run_maintainer_report(Folder& f) {
    f.keys.press(key::esc);
    print_maintainer_report(f.reports);
}

// The report run whole as many times as the benchmark asks; its printout must hold at least
// `form_feeds` pages.
void run_report(benchmark::State& state, void (*run)(Folder&), long form_feeds) {
    Folder& f = folder(static_cast<int>(state.range(0)));
    const bench::RunPeak peak;
    for (auto _ : state) {
        f.counted.reset();
        run(f);
    }
    if (f.counted.form_feeds() < form_feeds) state.SkipWithError("printout too short");
    peak.report(state);
}

// What a floor prints: as many bytes as its report prints over the folder, spread over its
// lines or labels, and sent in the blocks in which the reports pass their printouts on.
class FloorPrintout {
  public:
    FloorPrintout(Folder& f, void (*run)(Folder&), long lines) : printer_(f.counted) {
        f.counted.reset();
        run(f);
        length_ = f.counted.bytes() / static_cast<std::size_t>(lines);
        rest_ = f.counted.bytes() % static_cast<std::size_t>(lines);
    }

    void print_lines(long lines) {
        due_ += length_ * static_cast<std::size_t>(lines);
        for (; due_ >= block_.size(); due_ -= block_.size()) printer_.write(block_);
    }
    void finish() {
        due_ += rest_;
        print_lines(0);
        printer_.write(std::string_view(block_).substr(0, due_));
        due_ = 0;
    }

  private:
    Printer& printer_;
    const std::string block_ = std::string(GatheringPrinter::block_size, 'x');
    std::size_t length_ = 0;
    std::size_t rest_ = 0;
    std::size_t due_ = 0;  // bytes printed but not yet sent
};

void labels(benchmark::State& state) {
    Folder& f = folder(static_cast<int>(state.range(0)));
    run_report(state, run_labels, f.customers);
}

// Where each line of a sorted index places its customer's record, in the index's order.
std::vector<long> record_offsets(const std::string& sorted_index) {
    std::ifstream in(sorted_index, std::ios::binary);
    std::vector<long> offsets;
    for (std::array<char, index_line_size> line;
         in.read(line.data(), static_cast<long>(line.size()));) {
        offsets.push_back(std::strtol(line.data(), nullptr, 10) *
                          static_cast<long>(customer_record_size));
    }
    return offsets;
}

// The rebuild's read of the customer file and write of the index, with the flushes that its
// safe replacement needs, of the index and of its folder; the system's sort of the index, then
// the sorted index read again, each customer's record read at its place, in the order of the index,
// and its label printed.
void labels_floor(benchmark::State& state) {
    Folder& f = folder(static_cast<int>(state.range(0)));
    const std::vector<long> offsets = record_offsets(f.folder + "/INDXSRTD");
    FloorPrintout printout(f, run_labels, static_cast<long>(offsets.size()));
    const bench::RunPeak peak;
    for (auto _ : state) {
        {
            Bare customers(f.host("CUSTOMER.DAT"));
            Block block;
            while (customers.read(block.data(), block.size()) > 0) {
            }
            Bare index = fresh_file(f.floor_file("FLOORIDX.DAT"));
            std::string lines(static_cast<std::size_t>(f.customers) * index_line_size, ' ');
            index.write(lines.data(), lines.size());
            index.flush();
            Bare(f.floor_folder, O_RDONLY | O_DIRECTORY).flush();
        }
        system_sort(state, f.host("CUSTINDX.DAT"), f.floor_file("FLOORSRT.DAT"), 10);
        Bare customers(f.host("CUSTOMER.DAT"));
        std::array<char, customer_record_size> record;
        std::size_t next = 0;
        Bare index(f.folder + "/INDXSRTD");
        Block block;
        for (long got; (got = index.read(block.data(), block.size())) > 0;) {
            for (long line = 0; line < got / static_cast<long>(index_line_size); ++line) {
                customers.read_at(record.data(), record.size(), offsets[next++ % offsets.size()]);
                printout.print_lines(1);
            }
        }
        printout.finish();
        benchmark::DoNotOptimize(record);
    }
    peak.report(state);
}

void customer_report(benchmark::State& state) {
    Folder& f = folder(static_cast<int>(state.range(0)));
    run_report(state, run_customer_report, f.customers / 49);
}

// The system's sort of the index, the split's read and write, both lists read again and a
// printed line for each customer.
void customer_report_floor(benchmark::State& state) {
    Folder& f = folder(static_cast<int>(state.range(0)));
    FloorPrintout printout(f, run_customer_report, f.customers);
    const bench::RunPeak peak;
    for (auto _ : state) {
        system_sort(state, f.host("CUSTINDX.DAT"), f.floor_file("FLOORSRT.DAT"), 10);
        copy_file(f.floor_file("FLOORSRT.DAT"), f.floor_file("FLOORSPL.DAT"));
        long lines = 0;
        Bare split(f.floor_file("FLOORSPL.DAT"));
        Block block;
        for (long got; (got = split.read(block.data(), block.size())) > 0;) {
            lines += got / static_cast<long>(index_line_size);
        }
        printout.print_lines(lines);
        printout.finish();
    }
    peak.report(state);
}

void maintainer_report(benchmark::State& state) {
    run_report(state, run_maintainer_report, 6);
}

// A ledger read to its end, as a reader that cannot know its length must: until a read gives 0.
void read_ledger(const std::string& path) {
    Bare ledger(path);
    std::array<char, 64 * account_entry_size> block;
    while (ledger.read(block.data(), block.size()) > 0) {
    }
}

// Each customer's record and both its ledgers read, its line gathered into the work file, the
// system's sort of the work file, the sorted lines read again and each printed. The lines are
// those the report gathered into its own work file, so that both sorts sort the same bytes.
void maintainer_report_floor(benchmark::State& state) {
    Folder& f = folder(static_cast<int>(state.range(0)));
    FloorPrintout printout(f, run_maintainer_report, f.customers);
    std::string report_lines;
    {
        Bare in(f.folder + "/insort.dat");
        Block block;
        for (long got; (got = in.read(block.data(), block.size())) > 0;)
            report_lines.append(block.data(), static_cast<std::size_t>(got));
    }
    const bench::RunPeak peak;
    for (auto _ : state) {
        {
            Bare customers(f.host("CUSTOMER.DAT"));
            Bare work = fresh_file(f.floor_file("floorin.dat"));
            std::array<char, customer_record_size> record;
            std::string gathered;
            std::size_t next_line = 0;
            for (long n = 0; n < f.customers; ++n) {
                customers.read_at(record.data(), record.size(),
                                  n * static_cast<long>(customer_record_size));
                const std::string digits = current_account_file_name("", n).substr(0, 6);
                read_ledger(f.host(digits + ".CUR"));
                read_ledger(f.host("93" + digits + ".HIS"));
                const std::size_t lf = report_lines.find('\n', next_line);
                const std::size_t end = lf == std::string::npos ? report_lines.size() : lf + 1;
                gathered.append(report_lines, next_line, end - next_line);
                next_line = end;
                if (gathered.size() >= 64 * 1024) {
                    work.write(gathered.data(), gathered.size());
                    gathered.clear();
                }
            }
            work.write(gathered.data(), gathered.size());
        }
        system_sort(state, f.floor_file("floorin.dat"), f.floor_file("floorout.dat"), 1);
        Bare sorted(f.floor_file("floorout.dat"));
        Block block;
        while (sorted.read(block.data(), block.size()) > 0) {
        }
        printout.print_lines(f.customers);
        printout.finish();
    }
    peak.report(state);
}

void configure(benchmark::internal::Benchmark* run) {
    run->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

// Each report beside its floor, the smaller folder first for every pair.
BENCHMARK(labels)->Apply(configure)->Arg(10000);
BENCHMARK(labels_floor)->Apply(configure)->Arg(10000);
BENCHMARK(customer_report)->Apply(configure)->Arg(10000);
BENCHMARK(customer_report_floor)->Apply(configure)->Arg(10000);
BENCHMARK(maintainer_report)->Apply(configure)->Arg(10000);
BENCHMARK(maintainer_report_floor)->Apply(configure)->Arg(10000);
BENCHMARK(labels)->Apply(configure)->Arg(100000);
BENCHMARK(labels_floor)->Apply(configure)->Arg(100000);
BENCHMARK(customer_report)->Apply(configure)->Arg(100000);
BENCHMARK(customer_report_floor)->Apply(configure)->Arg(100000);
BENCHMARK(maintainer_report)->Apply(configure)->Arg(100000);
BENCHMARK(maintainer_report_floor)->Apply(configure)->Arg(100000);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("LC_ALL", "C", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// A bills run (ALL) over a data folder of 10,000 and of 100,000 customers, each with a current
// account file of three entries and a history file, the printer a file: beside it, in the same
// run, the bare-I/O floor of the same work (the same opens, reads, appends and printer writes,
// without forming a bill). The peak resident size is reported after each, so a run over ten
// times the customers shows whether memory grows with them.
//
// The folder is VARN_BENCH_FOLDER, or the system's temporary folder: a disk that syncs slowly
// makes both sides slower alike, since each bill flushes INVOCNUM.DAT and its posted charge.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "accounts/account_entry.h"
#include "accounts/bills.h"
#include "accounts/ledger_files.h"
#include "customers/customer_record.h"
#include "platform/clock.h"
#include "platform/command_interpreter.h"
#include "platform/dos_names.h"
#include "platform/file_services.h"
#include "platform/printer.h"
#include "screen/keys.h"
#include "screen/popups.h"
#include "screen/text_screen.h"
#include "shell/app.h"
#include "shell/configuration.h"
#include "shell/customizer.h"

namespace {

namespace fs = std::filesystem;
using namespace varn;

constexpr const char* data_path = "C:\\$$DATA\\";

std::string make_folder() {
    const char* chosen = std::getenv("VARN_BENCH_FOLDER");
    const fs::path base = chosen != nullptr ? fs::path(chosen) : fs::temp_directory_path();
    std::string pattern = (base / "varn-bills-XXXXXX").string();
    return ::mkdtemp(pattern.data());
}

void append_entries_to(std::ofstream& out, const std::vector<AccountEntry>& entries) {
    for (const AccountEntry& entry : entries) {
        const AccountEntryImage image = encode_entry(entry);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<long>(image.size()));
    }
}

double peak_resident_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::unique_ptr<Printer> file_printer(const std::string& folder) {
    setenv("VARN_PRINTER", (folder + "/printer.prn").c_str(), 1);
    return make_printer_from_environment(folder);
}

// CUSTOMER.DAT of count active customers at 45.00 a month, each with a history file holding a
// balance and a current account file of a charge, its tax and a payment; the program context
// over it, its commands recorded and not run (the backup is no part of the measure), and the
// printer a file in the folder.
struct Fixture {
    explicit Fixture(int count) : customers(count) {
        const std::string data = folder + "/$$DATA";
        fs::create_directory(data);
        CustomerRecord record = cleared_customer();
        record.name = "Smith Pool Care";
        record.active = "Y";
        record.street1 = "12 Elm Street";
        record.city = "Springfield";
        record.state = "IL";
        record.zip = "62704";
        record.monthly_charge = 4500;
        trim_customer_fields(record);
        const CustomerImage image = encode_customer(record);
        std::ofstream customer_file(data + "/CUSTOMER.DAT", std::ios::binary);
        for (int n = 0; n < count; ++n) {
            customer_file.write(reinterpret_cast<const char*>(image.data()),
                                static_cast<long>(image.size()));
            const std::string digits = current_account_file_name("", n).substr(0, 6);
            std::ofstream history(data + "/93" + digits + ".HIS", std::ios::binary);
            append_entries_to(
                history,
                {{.date = "02/01/93", .description = "Service", .billed = 2500, .due = 2500}});
            std::ofstream current(data + "/" + digits + ".CUR", std::ios::binary);
            append_entries_to(
                current,
                {{.date = "03/01/93",
                  .description = "Extra chemicals",
                  .billed = 2000,
                  .due = 4500,
                  .tax_flag = "Y"},
                 {.date = "03/01/93", .description = "Tax charged", .billed = 120, .due = 4620},
                 {.date = "03/10/93", .description = "Payment", .paid = 2500, .due = 2120}});
        }
        customer_file.close();

        app.configuration = sample_configuration();
        app.configuration.data_path = data_path;
        app.configuration_texts = build_configuration_texts(app.configuration);
        app.dates = date_parts(clock);
        app.history_year = "93";
    }
    ~Fixture() { fs::remove_all(folder); }

    // Bytes printed so far and the entries of the last customer's current account file.
    std::uintmax_t printed() const { return fs::file_size(folder + "/printer.prn"); }
    std::uintmax_t last_current_size() const {
        return fs::file_size(folder + "/$$DATA/" +
                             current_account_file_name("", customers - 1).substr(0, 10));
    }

    int customers;
    std::string folder = make_folder();
    DosNames names{folder, {{'C', folder}, {'A', folder + "/A"}}};
    std::unique_ptr<FileServices> files = make_host_file_services(names);
    FixedClock clock{{1993, 3, 15}};
    ScriptedKeys keys;
    TextScreen screen{keys};
    Popups popups{screen};
    std::unique_ptr<Printer> printer = file_printer(folder);
    RecordingCommandRunner commands;
    App app{.names = names,
            .files = *files,
            .commands = commands,
            .printer = *printer,
            .clock = clock,
            .screen = screen,
            .popups = popups};
};

// The answers of a run: the two backup notices, no message, the options as they are (ALL),
// the paper aligned, the closing message.
void press_run_keys(ScriptedKeys& keys) {
    keys.press({'x', 'x', key::esc, key::esc, key::esc, key::esc});
}

void bills_run(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        press_run_keys(f.keys);
        print_bills(f.app);
    }
    // Every customer billed and the charge posted, as four entries in the last file show.
    if (f.last_current_size() != 4 * account_entry_size) state.SkipWithError("not posted");
    if (f.printed() < static_cast<std::uintmax_t>(f.customers) * 700)
        state.SkipWithError("not printed");
    state.counters["bill_bytes"] = static_cast<double>(f.printed()) / f.customers;
    state.counters["peak_rss_mb"] = peak_resident_mb();
}

// Per customer: the record read, the history file and the current account file read whole,
// INVOCNUM.DAT read and written back with a flush, one entry appended with a flush, and one
// bill's bytes written to the printer.
void bare_io_floor(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    FileServices& files = *f.files;
    const std::string bill(762, 'x');  // as long as a bill of the run (bill_bytes)
    const AccountEntryImage posted =
        encode_entry({.date = "03/15/93", .description = "Monthly Pool Care for MAR"});
    std::vector<char> buffer(4096);
    const auto read_whole = [&](const std::string& name) {
        std::unique_ptr<File> file = files.open(name, OpenMode::read);
        if (!file) return;
        while (file->read(buffer.data(), buffer.size()) > 0) {
        }
        file->close();
    };
    for (auto _ : state) {
        std::unique_ptr<File> customers =
            files.open(data_path + std::string("CUSTOMER.DAT"), OpenMode::read_write);
        for (int n = 0; n < f.customers; ++n) {
            customers->seek(static_cast<long>(n) * kCustomerRecordSize, Whence::start);
            customers->read(buffer.data(), kCustomerRecordSize);
            read_whole(history_account_file_name(data_path, "93", n));
            const std::string current = current_account_file_name(data_path, n);
            read_whole(current);
            std::unique_ptr<File> invoice =
                files.open(data_path + std::string("INVOCNUM.DAT"), OpenMode::write_keep);
            invoice->read(buffer.data(), 12);
            invoice->seek(0, Whence::start);
            invoice->write(buffer.data(), 12);
            invoice->flush();
            invoice->close();
            std::unique_ptr<File> append = files.open(current, OpenMode::append);
            append->size();
            append->write(posted.data(), posted.size());
            append->flush();
            append->close();
            f.printer->write(bill);
        }
        customers->close();
        f.printer->end_job();
    }
    state.counters["peak_rss_mb"] = peak_resident_mb();
}

// Smaller first, so the peak after the larger run shows any growth.
BENCHMARK(bills_run)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(bare_io_floor)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

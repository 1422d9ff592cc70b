// A bills run (ALL) over a data folder of 10,000 and of 100,000 customers, each with a current
// account file of three entries and a history file, the printer a file: beside it, in the same
// run, the bare-I/O floor of the same work (the same opens, reads, appends and printer writes,
// without forming a bill), and the file work the run does to keep its bills (each bill's bytes
// appended to the month's archive and its line to the register, both flushed): the run without
// its archive costs the run less that work. The peak resident size of each one's runs is
// reported, so a run over ten times the customers shows whether memory grows with them.
//
// Then the copies of the 1,000 bills of one run: each found in the register, read from the
// archive, marked as a copy and printed; and all of them written as one PDF each into a folder.
//
// The folder is made in VARN_BENCH_FOLDER when set: a disk that syncs slowly makes both sides
// slower alike, since each bill flushes INVOCNUM.DAT, its archive bytes, its register line and
// its posted charge.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "accounts/bills.h"
#include "bench/bench_app.h"
#include "books/bill_copies.h"
#include "books/book_sources.h"
#include "platform/printer.h"
#include "program/app.h"
#include "program/configuration.h"
#include "records/account_entry.h"
#include "records/bill_archive.h"
#include "records/customer_record.h"
#include "records/invoice_number.h"
#include "records/ledger_files.h"
#include "shell/customizer.h"
#include "testing/sample_business.h"

namespace {

namespace fs = std::filesystem;
using namespace varn;

constexpr const char* data_path = "C:\\$$DATA\\";

void append_entries_to(std::ofstream& out, const std::vector<AccountEntry>& entries) {
    const std::string bytes = ledger_bytes(entries);
    out.write(bytes.data(), static_cast<long>(bytes.size()));
}

std::unique_ptr<Printer> printer_file(const std::string& folder) {
    setenv("VARN_PRINTER", (folder + "/printer.prn").c_str(), 1);
    return make_printer_from_environment(folder);
}

// CUSTOMER.DAT of count active customers at 45.00 a month, each with a history file holding a
// balance and a current account file of a charge, its tax and a payment; the billing program's
// context over the bench's services, its commands recorded and not run (the backup is no part
// of the measure), and the printer a file in the folder.
struct Fixture : bench::BenchApp {
    explicit Fixture(int count) : customers(count) {
        const CustomerImage image = encode_customer(varn::testing::sample_customers().front());
        std::ofstream customer_file(data_folder + "/CUSTOMER.DAT", std::ios::binary);
        for (int n = 0; n < count; ++n) {
            customer_file.write(reinterpret_cast<const char*>(image.data()),
                                static_cast<long>(image.size()));
            const std::string digits = current_account_file_name("", n).substr(0, 6);
            std::ofstream history(data_folder + "/93" + digits + ".HIS", std::ios::binary);
            append_entries_to(
                history,
                {{.date = "02/01/93", .description = "Service", .billed = 2500, .due = 2500}});
            std::ofstream current(data_folder + "/" + digits + ".CUR", std::ios::binary);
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
        // Where a run of an earlier month left it: every name the run opens is there.
        const InvoiceNumberImage last = encode_invoice_number(invoice_number_record(12345));
        bench::write_bench_file(
            data_folder + "/INVOCNUM.DAT",
            std::string_view(reinterpret_cast<const char*>(last.data()), last.size()));
        billing.configuration = sample_configuration();
        billing.configuration.data_path = data_path;
        billing.configuration_texts = build_configuration_texts(billing.configuration);
        billing.dates = date_parts(clock);
        billing.history_year = "93";
    }

    // Bytes printed so far and the size of the last customer's current account file.
    std::uintmax_t printed() const { return fs::file_size(folder + "/printer.prn"); }
    std::uintmax_t last_current_size() const {
        return fs::file_size(data_folder + "/" +
                             current_account_file_name("", customers - 1).substr(0, 10));
    }

    int customers;
    std::unique_ptr<Printer> file_printer = printer_file(folder);
    RecordingCommandRunner recorded;
    App billing{context.services(*file_printer, recorded)};
};

// The answers of a run: the two backup notices, no message, the options as they are (ALL),
// the paper aligned, the closing message.
void press_run_keys(ScriptedKeys& keys) {
    keys.press({'x', 'x', key::esc, key::esc, key::esc, key::esc});
}

void bills_run(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    const bench::RunPeak peak;
    for (auto _ : state) {
        press_run_keys(f.keys);
        print_bills(f.billing);
    }
    // Every customer billed and the charge posted, as four entries in the last file show.
    if (f.last_current_size() != 4 * account_entry_size) state.SkipWithError("not posted");
    if (f.printed() < static_cast<std::uintmax_t>(f.customers) * 700)
        state.SkipWithError("not printed");
    state.counters["bill_bytes"] = static_cast<double>(f.printed()) / f.customers;
    peak.report(state);
}

// Per customer: the record read, the history file and the current account file read whole,
// INVOCNUM.DAT read and written back with a flush, the bill's bytes and a register line appended
// to the archive and the register, open for the whole run, each with a flush, one entry appended
// with a flush, and one bill's bytes written to the printer.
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
    const std::string line(register_line_size, 'x');
    const bench::RunPeak peak;
    for (auto _ : state) {
        std::unique_ptr<File> customers =
            files.open(data_path + std::string("CUSTOMER.DAT"), OpenMode::read_write);
        std::unique_ptr<File> archive =
            files.open(bill_archive_name(data_path, "9303"), OpenMode::append);
        std::unique_ptr<File> bills = files.open(bill_register_name(data_path), OpenMode::append);
        for (int n = 0; n < f.customers; ++n) {
            customers->seek(static_cast<long>(n) * customer_record_size, Whence::start);
            customers->read(buffer.data(), customer_record_size);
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
            archive->write(bill.data(), bill.size());
            archive->flush();
            bills->write(line.data(), line.size());
            bills->flush();
            std::unique_ptr<File> append = files.open(current, OpenMode::append);
            append->size();
            append->write(posted.data(), posted.size());
            append->flush();
            append->close();
            f.file_printer->write(bill);
        }
        customers->close();
        archive->close();
        bills->close();
        f.file_printer->end_job();
    }
    peak.report(state);
}

// What the run does to keep its bills, over the same folder: per customer a bill as long as the
// run's appended to BILLS9303.ARC and a line to BILLS.REG, each flushed, both files kept open.
void archive_work(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    const std::string bill(762, 'x');  // as long as a bill of the run (bill_bytes)
    const bench::RunPeak peak;
    for (auto _ : state) {
        BillArchive archive(*f.files, data_path, "9303");
        for (int n = 0; n < f.customers; ++n) {
            const KeptBill kept{.invoice = first_invoice_number + n % 89999,
                                .customer = n,
                                .date = "03/15/93",
                                .total = 4620,
                                .sort_name = "Smith John"};
            if (archive.keep(bill, kept) != ArchiveStatus::ok) state.SkipWithError("not kept");
        }
    }
    peak.report(state);
}

constexpr int copied_bills = 1000;

// A folder whose bills run has kept 1,000 bills.
struct BilledFixture : Fixture {
    BilledFixture() : Fixture(copied_bills) {
        press_run_keys(keys);
        print_bills(billing);
    }
    BookSources sources() { return book_sources(billing); }
};

// Each bill of the month found in the register, read whole from the archive, marked as a copy
// and printed.
void copies_printed(benchmark::State& state) {
    BilledFixture f;
    const BookSources sources = f.sources();
    const std::uintmax_t before = f.printed();
    std::string bytes;
    for (auto _ : state) {
        const FoundBills found = find_kept_bills(sources, BillKey::month, "9303");
        if (found.bills.size() != copied_bills) state.SkipWithError("not found");
        for (const KeptBill& bill : found.bills) {
            if (read_kept_bill(*f.files, data_path, bill, bytes) != ArchiveStatus::ok)
                state.SkipWithError("not read");
            f.file_printer->write(copy_of_bill(bytes));
        }
        f.file_printer->end_job();
    }
    if (f.printed() < before + copied_bills * 700) state.SkipWithError("not printed");
}

// The month's 1,000 bills as one PDF each into a folder.
void month_pdfs(benchmark::State& state) {
    BilledFixture f;
    const BookSources sources = f.sources();
    const std::string folder = f.folder + "/mail";
    for (auto _ : state) {
        const PdfsResult result = write_month_pdfs(sources, "9303", folder);
        if (result.status != PdfsStatus::written || result.files.size() != copied_bills)
            state.SkipWithError("not written");
    }
}

// Smaller first, beside each other in the output, so any growth of the peak shows.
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
BENCHMARK(archive_work)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(copies_printed)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(month_pdfs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

// The ledgers of a data folder of 100,000 customers, each with a current account file and a
// history file, the measured one's holding twelve months: one customer's current month opened
// (record, opening balance from the history, the working set) and its ledger form drawn; and a
// ledger of 100 entries saved by safe replacement beside the bare write, flush and rename of the
// same bytes, with and without the flush of the folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "accounts/current_month.h"
#include "accounts/ledger_form.h"
#include "bench/bench_app.h"
#include "customers/customer_access.h"
#include "platform/file_services.h"
#include "records/customer_file.h"
#include "records/customer_record.h"
#include "records/ledger_files.h"
#include "screen/keys.h"

namespace {

namespace fs = std::filesystem;
using namespace varn;

constexpr int customer_count = 100000;
constexpr int months = 12;
constexpr std::int32_t measured_customer = 54321;

// A month as the bills and the month end leave it: the monthly charge, its tax, a payment.
std::vector<AccountEntry> month(int index, std::int32_t& balance) {
    const std::string date = (index < 9 ? "0" : "") + std::to_string(index + 1) + "/01/93";
    std::vector<AccountEntry> entries = {
        {.date = date, .description = "Monthly Pool Service for MAR", .billed = 5000},
        {.date = date, .description = "Tax charged", .billed = 300},
        {.date = date, .description = "Payment", .paid = 5300}};
    for (AccountEntry& entry : entries) {
        balance = add_to_balance(balance, entry.billed, entry.paid);
        entry.due = balance;
    }
    return entries;
}

// The data folder C:\$$DATA\ with CUSTOMER.DAT, and nnnnnn.CUR and 93nnnnnn.HIS for every
// customer; the program context over it.
struct Fixture : bench::BenchApp {
    Fixture() {
        const std::string& data = data_folder;
        CustomerRecord record = cleared_customer();
        record.name = "Smith Pool Care";
        record.street1 = "12 Elm Street";
        trim_customer_fields(record);
        const CustomerImage image = encode_customer(record);
        std::string customers;
        for (int n = 0; n < customer_count; ++n) customers.append(image.begin(), image.end());
        bench::write_bench_file(data + "/CUSTOMER.DAT", customers);

        std::int32_t balance = 0;
        std::vector<AccountEntry> history;
        for (int m = 0; m < months; ++m) {
            const std::vector<AccountEntry> closed = month(m, balance);
            history.insert(history.end(), closed.begin(), closed.end());
        }
        // Every customer's two files are in the folder; only the measured one's hold entries,
        // so the folder stays light on the disk.
        for (int n = 0; n < customer_count; ++n) {
            const std::string digits = current_account_file_name("", n).substr(0, 6);
            std::ofstream(data + "/" + digits + ".CUR");
            std::ofstream(data + "/93" + digits + ".HIS");
        }
        const std::string digits = current_account_file_name("", measured_customer).substr(0, 6);
        bench::write_bench_file(data + "/93" + digits + ".HIS", ledger_bytes(history));
        bench::write_bench_file(data + "/" + digits + ".CUR", ledger_bytes(month(2, balance)));
        // What was written reaches the disk now, not inside the first flush measured; and the
        // first replacements in a folder just filled, which cost the file system extra work,
        // are done before timing, whichever benchmark comes first.
        ::sync();
        for (int warm_up = 0; warm_up < 30; ++warm_up) {
            replace_file(*files, current_account_file_name("C:\\$$DATA\\", measured_customer),
                         ledger_bytes(month(2, balance)));
        }
        app.history_year = "93";
    }
};

Fixture& fixture() {
    static Fixture shared;
    return shared;
}

// What the action does for one customer up to the ledger on the screen; Esc leaves the form.
void open_current_month_ledger(benchmark::State& state) {
    App& app = fixture().app;
    LedgerWorkingSet ledger;
    const std::string& data_path = app.configuration.data_path;
    for (auto _ : state) {
        if (open_customer_file(app) != 0) state.SkipWithError("customer file");
        app.customers.current_number = measured_customer;
        if (read_customer(app) != 0) state.SkipWithError("customer record");
        const LedgerBalance opening = last_balance(
            app.files, history_account_file_name(data_path, app.history_year, measured_customer));
        load_ledger(app.files, current_account_file_name(data_path, measured_customer),
                    LedgerMode::current_month, opening.cents, ledger);
        fixture().keys.press(key::esc);
        show_ledger(app.screen, ledger, measured_customer, app.customers.record,
                    LedgerUse::editing);
        close_customer_file(app);
    }
    if (ledger.entries != 3 || ledger.lines[2].due != 0) state.SkipWithError("wrong ledger");
}

LedgerWorkingSet hundred_entries() {
    LedgerWorkingSet ledger;
    std::int32_t balance = 0;
    for (std::size_t i = 0; i < ledger_lines; ++i) {
        ledger.lines[i] = {.date = "03/15/93", .description = "Extra chemicals", .billed = 1500};
        balance = add_to_balance(balance, 1500, 0);
        ledger.lines[i].due = balance;
    }
    return ledger;
}

void save_hundred_entries(benchmark::State& state) {
    FileServices& files = *fixture().files;
    const std::string name = current_account_file_name("C:\\$$DATA\\", measured_customer);
    const LedgerWorkingSet ledger = hundred_entries();
    for (auto _ : state) {
        if (save_current_account_file(files, name, ledger, 0, 0.06f) != LedgerStatus::ok)
            state.SkipWithError("save");
    }
    if (fs::file_size(fixture().folder + "/$$DATA/054321.CUR") != 100 * account_entry_size)
        state.SkipWithError("wrong file");
}

// The same 6,200 bytes written to a temporary, flushed, closed and renamed over the file.
// The floor of a save: the same bytes written, flushed and renamed over the file; with
// sync_folder also the folder flushed, as a safe replacement does so the rename survives a crash.
void bare_write_flush_rename(benchmark::State& state) {
    const bool sync_folder = state.range(0) != 0;
    FileServices& files = *fixture().files;
    const std::string name = current_account_file_name("C:\\$$DATA\\", measured_customer);
    const std::string temporary = name + ".tmp";
    std::string bytes;
    for (const AccountEntry& line : hundred_entries().lines) {
        const AccountEntryImage image = encode_entry(line);
        bytes.append(image.begin(), image.end());
    }
    for (auto _ : state) {
        std::unique_ptr<File> file = files.open(temporary, OpenMode::create);
        if (!file || file->write(bytes.data(), bytes.size()) != static_cast<long>(bytes.size()) ||
            file->flush() != 0 || file->close() != 0 || files.rename(temporary, name) != 0 ||
            (sync_folder && files.sync_directory(name) != 0)) {
            state.SkipWithError("bare write");
        }
    }
}

BENCHMARK(open_current_month_ledger)->Unit(benchmark::kMicrosecond)->UseRealTime();
// One after the other in the same run, so both see the disk in the same state.
BENCHMARK(save_hundred_entries)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);
BENCHMARK(bare_write_flush_rename)
    ->ArgName("sync_folder")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(30);

}  // namespace

BENCHMARK_MAIN();

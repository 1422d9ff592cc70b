// The month-end close over the file services: what it copies, deletes and carries forward, and
// that no fault at any step loses or doubles an entry.
#include "records/month_end_close.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/command_interpreter.h"
#include "testing/fault_steps.h"
#include "testing/ledger_fixture.h"

namespace varn {
namespace {

using testing::charges;
using testing::entry;
using testing::host_names;
using testing::LedgerTestApp;
using testing::read_host_file;
using testing::write_host_file;

const CloseYears june{.year = "93", .next_year = "94", .december = false};
const CloseYears december{.year = "93", .next_year = "94", .december = true};

// An entry image as an older program may have left it: junk after the NULs of its texts and a
// fingerprint of 0; the close copies it as it is.
std::string odd_image() {
    std::string image = ledger_bytes({entry("06/02/93", "Paid", 0, 700, 300)});
    image[1 + 8 + 1] = 'x';
    image[10 + 4 + 1] = 'y';
    image[60] = 0;
    image[61] = 0;
    return image;
}

// Every file of the data folder and its bytes.
std::map<std::string, std::string> folder_bytes(const LedgerTestApp& t) {
    std::map<std::string, std::string> files;
    for (const std::string& name : host_names(t.data_folder())) {
        files[name] = read_host_file(t.host(name));
    }
    return files;
}

struct Close {
    explicit Close(LedgerTestApp& t, CloseYears years = june)
        : close(t.files, t.commands, LedgerTestApp::data_path, std::move(years)) {}
    CloseSummary run(std::int32_t last) {
        return close.run(last, [this](std::int32_t n) { progress.push_back(n); });
    }
    MonthEndClose close;
    std::vector<std::int32_t> progress;
};

TEST(MonthEndClose, CopiesTheMonthUnchangedDeletesItAndLeavesNothingForACustomerWithoutFiles) {
    LedgerTestApp t;
    const std::string history = ledger_bytes(charges(2));
    const std::string month =
        ledger_bytes({entry("06/01/93", "Monthly Pool Service Fee", 1000, 0, 1200)}) + odd_image() +
        ledger_bytes({entry("06/03/93", "Filter", 500, 0, 800, "Y")});
    write_host_file(t.host("93000000.HIS"), history);
    write_host_file(t.host("000000.CUR"), month + "stray");
    // Customer 2 has an empty history left from before: it goes.
    write_host_file(t.host("93000002.HIS"), "");

    Close close(t);
    const CloseSummary summary = close.run(2);

    EXPECT_TRUE(summary.settled);
    EXPECT_TRUE(summary.not_closed.empty());
    EXPECT_FALSE(summary.journal_kept);
    EXPECT_EQ(close.progress, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(read_host_file(t.host("93000000.HIS")), history + month);
    EXPECT_EQ(host_names(t.data_folder()), (std::vector<std::string>{"93000000.HIS"}));
    EXPECT_EQ(t.commands.lines(), (std::vector<std::string>{
                                      "DEL C:\\$$DATA\\000000.CUR",
                                      "DEL C:\\$$DATA\\000001.CUR",
                                      "DEL C:\\$$DATA\\000002.CUR",
                                      "DEL C:\\$$DATA\\93000002.HIS",
                                  }));
    // Customer 1 had no current account file: DEL said so on the screen.
    EXPECT_EQ(t.screen.row_text(0).substr(0, 14), "File not found");
}

TEST(MonthEndClose, DecemberCarriesTheBalanceIntoOneEntryOfTheNextYear) {
    const AccountEntry carried_4500{
        .date = "01/01/94", .description = "Balance carried forward from 93", .due = 4500};
    struct Case {
        const char* name;
        std::vector<AccountEntry> current;  // none: no current account file
        bool has_current;
        std::vector<AccountEntry> history;
        std::optional<std::int32_t> carried;  // none: no 94 file
    };
    const std::vector<Case> cases = {
        {"entries ending at 4500",
         {entry("12/01/93", "Monthly", 4000, 0, 4000), entry("12/02/93", "Chlorine", 500, 0, 4500)},
         true,
         {},
         4500},
        {"a note after the last amount",
         {entry("12/01/93", "Monthly", 4500, 0, 4500), entry("12/09/93", "Gate code 12", 0, 0, 0)},
         true,
         {},
         4500},
        {"no current entries, 1200 in the history",
         {},
         false,
         {entry("11/01/93", "Monthly", 1200, 0, 1200)},
         1200},
        {"an empty current account file, 1200 in the history",
         {},
         true,
         {entry("11/01/93", "Monthly", 1200, 0, 1200)},
         1200},
        {"no current entries, nothing owed", {}, false, {entry("11/01/93", "Paid", 0, 0, 0)}, {}},
        {"entries paid to 0", {entry("12/01/93", "Paid", 100, 100, 0)}, true, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LedgerTestApp t;
        if (c.has_current) t.write("000000.CUR", c.current);
        if (!c.history.empty()) t.write("93000000.HIS", c.history);
        // A 94 file left by an earlier run is written anew.
        t.write("94000000.HIS", charges(3));

        Close close(t, december);
        EXPECT_TRUE(close.run(0).not_closed.empty());

        std::vector<AccountEntry> expected = c.history;
        expected.insert(expected.end(), c.current.begin(), c.current.end());
        EXPECT_EQ(t.read("93000000.HIS"), expected);
        EXPECT_FALSE(std::filesystem::exists(t.host("000000.CUR")));
        if (!c.carried) {
            EXPECT_EQ(t.read("94000000.HIS"), charges(3));
            continue;
        }
        AccountEntry carried = carried_4500;
        carried.due = *c.carried;
        EXPECT_EQ(read_host_file(t.host("94000000.HIS")), ledger_bytes({carried}));
    }
}

TEST(MonthEndClose, RunTwiceInDecemberTheSecondCopiesNothingAndCarriesTheBalanceAgain) {
    LedgerTestApp t;
    t.write("93000000.HIS", charges(2));
    t.write("000000.CUR", {entry("12/01/93", "Monthly", 4500, 0, 4700)});
    Close(t, december).run(0);
    const auto after_first = folder_bytes(t);
    Close(t, december).run(0);
    EXPECT_EQ(folder_bytes(t), after_first);
    EXPECT_EQ(t.read("93000000.HIS").size(), 3u);
    EXPECT_EQ(t.read("94000000.HIS").at(0).due, 4700);
}

// Carries out every command, but DEL of the named file fails without deleting it.
class FailingDel : public CommandRunner {
  public:
    FailingDel(CommandRunner& next, std::string file) : next_(next), file_(std::move(file)) {}
    CommandResult run(const std::string& line) override {
        if (line == "DEL " + file_) return {CommandResult::End::failed};
        return next_.run(line);
    }

  private:
    CommandRunner& next_;
    std::string file_;
};

TEST(MonthEndClose, ACustomerWhoseEntriesCannotAllReachTheHistoryKeepsTheCurrentAccountFile) {
    LedgerTestApp t;
    for (int n = 0; n < 3; ++n) t.write(current_account_file_name("", n), charges(n + 1));
    t.write("93000002.HIS", charges(1));
    // Customer 1's history cannot be opened; customer 2's current account file cannot be
    // deleted.
    std::filesystem::create_directory(t.host("93000001.HIS"));
    FailingDel commands(t.commands, t.dos_name("000002.CUR"));
    MonthEndClose close(t.files, commands, LedgerTestApp::data_path, june);

    const CloseSummary summary = close.run(2, [](std::int32_t) {});

    EXPECT_EQ(summary.not_closed, (std::vector<std::int32_t>{1, 2}));
    EXPECT_FALSE(summary.journal_kept);
    EXPECT_FALSE(std::filesystem::exists(t.host("000000.CUR")));
    EXPECT_EQ(t.read("93000000.HIS"), charges(1));
    EXPECT_EQ(t.read("000001.CUR"), charges(2));
    // The entries copied before the DEL failed were taken out of the history again.
    EXPECT_EQ(t.read("000002.CUR"), charges(3));
    EXPECT_EQ(t.read("93000002.HIS"), charges(1));
    EXPECT_FALSE(std::filesystem::exists(t.host("MONTHEND.JNL")));
}

// The customers of the fault runs: entries and a history; no files; entries and no history;
// a history alone; and a history that already ends with this month's very entries, which must
// be copied once more and not taken for copied.
void write_fault_fixture(const LedgerTestApp& t) {
    t.write("000000.CUR", charges(3));
    t.write("93000000.HIS", {entry("05/01/93", "Monthly", 900, 0, 900)});
    t.write("000002.CUR",
            {entry("06/01/93", "Monthly", 1000, 0, 1000), entry("06/04/93", "Paid", 0, 400, 600)});
    t.write("93000003.HIS", {entry("05/01/93", "Monthly", 800, 0, 800)});
    t.write("000004.CUR", charges(2));
    t.write("93000004.HIS", charges(2));
}

struct Month {
    std::string current;  // the customer's current account file before the close
    std::string history;  // and its history
};

std::map<std::int32_t, Month> months_of(const LedgerTestApp& t) {
    std::map<std::int32_t, Month> months;
    for (std::int32_t n = 0; n <= 4; ++n) {
        months[n] = {read_host_file(t.host(current_account_file_name("", n))),
                     read_host_file(t.host(history_account_file_name("", "93", n)))};
    }
    return months;
}

// Every entry of the month is in the current account file or in the history; with exactly,
// each is in one of them only.
void expect_whole(const LedgerTestApp& t, const std::map<std::int32_t, Month>& before,
                  bool exactly) {
    const auto now = months_of(t);
    for (const auto& [n, month] : before) {
        SCOPED_TRACE(n);
        const Month& after = now.at(n);
        const bool in_current = after.current == month.current && after.history == month.history;
        const bool in_history =
            after.current.empty() && after.history == month.history + month.current;
        if (exactly) {
            EXPECT_TRUE(in_current || in_history);
        } else {
            EXPECT_TRUE(after.current == month.current || in_history);
            EXPECT_EQ(after.history.substr(0, month.history.size()), month.history);
        }
    }
}

// The close of the fault fixture, in June or in December.
template <bool in_december>
struct FaultRun : LedgerTestApp {
    FaultRun() {
        write_fault_fixture(*this);
        before = months_of(*this);
        // A flush or sync that fails loses what it was to write, as a disk that did not take it.
        files.watch_flushes();
    }
    static CloseYears years() { return in_december ? december : june; }
    void close() { summary = Close(*this, years()).run(4); }

    std::map<std::int32_t, Month> before;
    CloseSummary summary;
};

// The close run with its n-th file operation failing, for every n: after each run the month is
// whole, and the next start (sound files, the journal settled, the close run again) ends
// exactly where a run without fault ends.
template <bool in_december>
void expect_every_fault_step_mended() {
    using Run = FaultRun<in_december>;
    Run reference;
    reference.close();
    const auto expected = folder_bytes(reference);
    for (const Fault fault : {Fault::stop, Fault::no_space, Fault::io_error, Fault::short_write,
                              Fault::power_cut, Fault::torn_power_cut}) {
        const bool cut =
            fault == Fault::stop || fault == Fault::power_cut || fault == Fault::torn_power_cut;
        const long steps = testing::for_each_fault_step<Run>(
            fault, [](Run& run) { run.close(); },
            [&](Run& run) {
                // Only a cut leaves entries in both places, and the journal tells which.
                expect_whole(run, run.before, !cut && !run.summary.journal_kept);
                CommandInterpreter interpreter(*run.host_files, run.screen, run.printer,
                                               run.folder.path());
                const SettleOutcome settling =
                    settle_month_end(*run.host_files, LedgerTestApp::data_path, Run::years(), 4);
                ASSERT_TRUE(settling.settled);
                EXPECT_FALSE(settling.journal_damaged);
                expect_whole(run, run.before, true);
                MonthEndClose again(*run.host_files, interpreter, LedgerTestApp::data_path,
                                    Run::years());
                EXPECT_TRUE(again.run(4, [](std::int32_t) {}).not_closed.empty());
                EXPECT_EQ(folder_bytes(run), expected);
            });
        EXPECT_GT(steps, 40);
    }
}

// A close stopped at its first DEL, its journal then damaged: random bytes, NULs, half of it or
// nothing. Dropping it once made the rerun copy 25 entries again; each customer is now settled
// from its files and every entry reaches the history once.
TEST(MonthEndClose, ADamagedJournalIsKeptAndEachCustomerSettledFromItsFiles) {
    const std::string damaged[] = {"\x9a\x13\xfe\x02garbage\n\x7f", std::string(100, '\0'),
                                   "93 000000 62 62 0123456789abcdef\n93 0000", "",
                                   // Lines of the right form and a seal that does not match them.
                                   "93 000000 62 62 0123456789abcdef\nend 1 0000000000000000\n"};
    for (const std::string& journal : damaged) {
        SCOPED_TRACE(::testing::PrintToString(journal));
        LedgerTestApp t;
        const std::vector<AccountEntry> before = {entry("05/31/93", "Paid", 0, 100, 0)};
        for (int n = 0; n <= 2; ++n) {
            std::vector<AccountEntry> copied = before;
            for (const AccountEntry& e : charges(n + 1)) copied.push_back(e);
            t.write(history_account_file_name("", "93", n), copied);
            t.write(current_account_file_name("", n), charges(n + 1));
        }
        t.write(current_account_file_name("", 3), {});  // nothing this month
        t.write(history_account_file_name("", "93", 3), before);
        write_host_file(t.host("MONTHEND.JNL"), journal);

        const SettleOutcome settling = settle_month_end(t.files, t.data_path, june, 3);
        EXPECT_TRUE(settling.settled);
        EXPECT_TRUE(settling.journal_damaged);
        EXPECT_FALSE(std::filesystem::exists(t.host("MONTHEND.JNL")));
        EXPECT_EQ(read_host_file(t.host("MONTHEND.BAD")), journal);
        for (int n = 0; n <= 3; ++n)
            EXPECT_EQ(t.read(history_account_file_name("", "93", n)), before);

        const CloseSummary summary = Close(t).run(3);
        EXPECT_FALSE(summary.journal_damaged);
        for (int n = 0; n <= 2; ++n) {
            std::vector<AccountEntry> once = before;
            for (const AccountEntry& e : charges(n + 1)) once.push_back(e);
            EXPECT_EQ(t.read(history_account_file_name("", "93", n)), once) << n;
            EXPECT_FALSE(std::filesystem::exists(t.host(current_account_file_name("", n))));
        }
    }
}

// The month end itself meets the damaged journal first and tells it in its summary.
TEST(MonthEndClose, TheCloseSettlesADamagedJournalBeforeItStarts) {
    LedgerTestApp t;
    t.write(history_account_file_name("", "93", 0), charges(2));
    t.write(current_account_file_name("", 0), charges(2));
    write_host_file(t.host("MONTHEND.JNL"), std::string(40, '\0'));
    const CloseSummary summary = Close(t).run(0);
    EXPECT_TRUE(summary.settled);
    EXPECT_TRUE(summary.journal_damaged);
    EXPECT_EQ(t.read(history_account_file_name("", "93", 0)), charges(2));
    EXPECT_FALSE(std::filesystem::exists(t.host("000000.CUR")));
    EXPECT_TRUE(std::filesystem::exists(t.host("MONTHEND.BAD")));
}

// A disk that does not take the batch: every current account file of it stays, with or without
// entries, and every customer of it is named as not closed, also in December.
TEST(MonthEndClose, AFailedDiskSyncKeepsTheBatchAndNamesEveryCustomerOfIt) {
    LedgerTestApp t;
    t.write("000000.CUR", charges(2));
    t.write("000001.CUR", {});
    t.write("93000002.HIS", charges(1));  // nothing this month, a balance to carry
    t.files.watch_flushes();
    t.files.fail_disk_syncs();
    const CloseSummary summary = Close(t, december).run(2);
    EXPECT_EQ(summary.not_closed, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(t.read("000000.CUR"), charges(2));
    EXPECT_TRUE(std::filesystem::exists(t.host("000001.CUR")));
    EXPECT_TRUE(t.read("93000000.HIS").empty());
    EXPECT_EQ(t.read("93000002.HIS"), charges(1));
}

// A 3 GiB sparse file once ended every month end with the program out of memory.
TEST(MonthEndClose, ACustomerWithALedgerTooLargeToBeOneIsPassedOverAndTheOthersClosed) {
    for (const char* damaged : {"000001.CUR", "93000001.HIS"}) {
        SCOPED_TRACE(damaged);
        LedgerTestApp t;
        for (int n = 0; n <= 2; ++n) t.write(current_account_file_name("", n), charges(n + 1));
        write_host_file(t.host(damaged), "");
        std::filesystem::resize_file(t.host(damaged), 3L << 30);
        Close close(t, december);
        const CloseSummary summary = close.run(2);
        EXPECT_EQ(summary.damaged, std::vector<std::int32_t>{1});
        EXPECT_TRUE(summary.not_closed.empty());
        EXPECT_EQ(std::filesystem::file_size(t.host(damaged)), 3UL << 30);
        EXPECT_EQ(t.read("93000000.HIS"), charges(1));
        EXPECT_EQ(t.read("93000002.HIS"), charges(3));
        EXPECT_FALSE(std::filesystem::exists(t.host("000002.CUR")));
        EXPECT_FALSE(std::filesystem::exists(t.host("94000001.HIS")));
        if (std::string(damaged) == "93000001.HIS") {
            EXPECT_EQ(t.read("000001.CUR"), charges(2));
        }
    }
}

TEST(MonthEndClose, NoFaultAtAnyStepLosesOrDoublesAnEntryAndTheNextRunFinishes) {
    expect_every_fault_step_mended<false>();
}

TEST(MonthEndClose, NoFaultAtAnyStepOfDecemberLosesTheCarriedBalance) {
    expect_every_fault_step_mended<true>();
}

}  // namespace
}  // namespace varn

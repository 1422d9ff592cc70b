/*
 * Tests the saving of a customer's current month ledger, first directly and then through the whole
 * operator action. The CurrentMonth tests build a working set, save it with the helper saved and
 * compare the entries read back, with recomputed taxes and running dues in cents. The
 * CurrentMonthAction tests queue keys, run update_current_month_accounts and then inspect both the
 * screens seen and the files left behind. Throughout, a ledger that cannot be read or saved must
 * stay as it was.
 */
#include "accounts/current_month.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "program/app.h"
#include "screen/keys.h"
#include "testing/fault_steps.h"
#include "testing/ledger_fixture.h"

namespace varn {
namespace {

using testing::charges;
using testing::choose_number;
using testing::entry;
using testing::ledger_column;
using testing::ledger_row;
using testing::LedgerTestApp;
using testing::quit_selection;

constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();

// A working set holding the lines given, blank after them.
LedgerWorkingSet working_set(const std::vector<AccountEntry>& lines) {
    // Lines past the given ones must be blank entries, because saving walks on through them. The
    // copy is unchecked, so the list must not be longer than the form's lines.
    LedgerWorkingSet ledger;
    ledger.lines.fill(blank_line());
    std::copy(lines.begin(), lines.end(), ledger.lines.begin());
    return ledger;
}

// Saves as customer 1 at a rate of 0.06f and returns what the file then holds. The opening balance
// is in cents and is what the first due builds on.
std::vector<AccountEntry> saved(LedgerTestApp& t, const LedgerWorkingSet& ledger,
                                std::int32_t opening = 0) {
    EXPECT_EQ(save_current_account_file(t.files, t.dos_name("000001.CUR"), ledger, opening, 0.06f),
              LedgerStatus::ok);
    return t.read("000001.CUR");
}

// The line a save puts after a taxable entry: same date, the tax as the billed amount, nothing
// paid.
AccountEntry tax(const std::string& date, std::int32_t billed, std::int32_t due) {
    return entry(date, "Tax charged", billed, 0, due);
}

TEST(CurrentMonth, TaxIsRoundedFromTheThirtyTwoBitRate) {
    // As a float, 0.06 is slightly below six hundredths, so 25 cents give just under 1.5 and round
    // to 1, not 2. The results fit adding a half and cutting toward zero: -1000 gives about
    // -59.9999987, then -59.4999987, then -59.
    EXPECT_EQ(sales_tax(25, 0.06f), 1);
    EXPECT_EQ(sales_tax(-1000, 0.06f), -59);
    EXPECT_EQ(sales_tax(5000, 0.06f), 300);
    EXPECT_EQ(sales_tax(0, 0.06f), 0);
    EXPECT_EQ(sales_tax(most, 1e10f), most);  // a rate no business has stays inside the files
    // Converting a NaN or an out-of-range value to an integer is undefined in C++, so both must be
    // caught before the conversion.
    EXPECT_EQ(sales_tax(100, std::nanf("")), 0);
}

// Old tax lines and typed dues are not trusted: the stale 250 is dropped and 5000 * 0.06 = 300 is
// put in its place. The dues then run 5000, 5300 and, after the payment of 5000, 300.
TEST(CurrentMonth, SavingRecomputesTheTaxAfterEachTaxableLine) {
    LedgerTestApp t;
    const std::vector<AccountEntry> lines = {
        entry("03/01/93", "Monthly Lawn Care for MAR", 5000, 0, 0, "Y"),
        entry("03/01/93", "Tax charged", 250, 0, 0), entry("03/10/93", "Payment", 0, 5000, 0, "N")};
    const std::vector<AccountEntry> expected = {
        entry("03/01/93", "Monthly Lawn Care for MAR", 5000, 0, 5000, "Y"),
        tax("03/01/93", 300, 5300), entry("03/10/93", "Payment", 0, 5000, 300)};
    EXPECT_EQ(saved(t, working_set(lines)), expected);
    EXPECT_EQ(testing::read_host_file(t.host("000001.CUR")), ledger_bytes(expected));
}

// From an opening 500 the dues run 1700, 700, 641, then 666 and 667; the note without amounts
// shows 0 but leaves the running balance at 641. Dropped are the line with a blank date and the
// old "Tax charged" line, trailing blanks and all, while "Taxi fare" and "tax refund" stay. Flags
// are stored in upper case, and a blank flag counts as taxable.
TEST(CurrentMonth, SavingKeepsTheOperatorsLinesAndDropsWhatIsNotALedgerLine) {
    LedgerTestApp t;
    AccountEntry kept_reserved = entry("03/02/93", "Taxi fare", 1200, 0, 0, "n");
    kept_reserved.reserved = 7;
    const std::vector<AccountEntry> lines = {kept_reserved,
                                             entry("03/03/93", "tax refund", -1000, 0, 0, " "),
                                             entry("        ", "No date", 1000, 0),
                                             entry("03/04/93", "Called about the gate", 0, 0, 0),
                                             entry("03/05/93", "Filter", 25, 0, 0, "y"),
                                             entry("03/06/93", "Tax charged   ", 99, 0)};
    AccountEntry taxi = entry("03/02/93", "Taxi fare", 1200, 0, 1700, "N");
    taxi.reserved = 7;
    const std::vector<AccountEntry> expected = {taxi,
                                                entry("03/03/93", "tax refund", -1000, 0, 700, "Y"),
                                                tax("03/03/93", -59, 641),
                                                entry("03/04/93", "Called about the gate", 0, 0, 0),
                                                entry("03/05/93", "Filter", 25, 0, 666, "Y"),
                                                tax("03/05/93", 1, 667)};
    EXPECT_EQ(saved(t, working_set(lines), 500), expected);
}

TEST(CurrentMonth, TenEmptyLinesEndTheSaveAndAFullLedgerIsSavedWhole) {
    LedgerTestApp t;
    LedgerWorkingSet ledger = working_set({entry("03/01/93", "First", 100, 0)});
    ledger.lines[11] = entry("03/02/93", "After ten empty lines", 100, 0);
    EXPECT_EQ(saved(t, ledger).size(), 1u);
    ledger.lines[10] = entry("03/02/93", "After nine", 100, 0);
    EXPECT_EQ(saved(t, ledger).size(), 3u);

    // A ledger filling all 100 lines has no empty run to end it, so the save must stop at the last
    // line by itself.
    const std::vector<AccountEntry> full = charges(100);
    const std::vector<AccountEntry> found = saved(t, working_set(full));
    EXPECT_EQ(found, full);
}

// The form shows 100 lines; the entries after them are written back after the saved lines,
// in order, their dues running on so the last one is still the balance.
TEST(CurrentMonth, EntriesBeyondTheFormAreKeptWithTheirDuesCarriedOn) {
    LedgerTestApp t;
    std::vector<AccountEntry> file = charges(130);
    file[120] = entry("03/09/93", "Note", 0, 0, 0);
    t.write("000001.CUR", file);
    LedgerWorkingSet ledger;
    load_ledger(t.files, t.dos_name("000001.CUR"), LedgerMode::current_month, 0, ledger);
    ledger.lines[0].billed = 1100;  // changed in the form: every later due moves by 10.00
    const std::vector<AccountEntry> found = saved(t, ledger);
    ASSERT_EQ(found.size(), 130u);
    EXPECT_EQ(found[100].description, "Charge 100");
    // The first line is 1100 and the next hundred are 100 each: 1100 + 10000 = 11100. At the last
    // entry, 128 charges of 100 have been added, the note not counting: 1100 + 12800 = 13900.
    EXPECT_EQ(found[100].due, 11100);
    EXPECT_EQ(found[120].due, 0);
    EXPECT_EQ(found[129].due, 13900);
    EXPECT_EQ(last_balance(t.files, t.dos_name("000001.CUR")).cents, 13900);
}

// The opening balance is not stored as an entry, so even with 2500 brought forward the file has no
// bytes. It must exist all the same.
TEST(CurrentMonth, AnEmptyLedgerSavesAnEmptyFile) {
    LedgerTestApp t;
    EXPECT_TRUE(saved(t, working_set({}), 2500).empty());
    EXPECT_TRUE(std::filesystem::exists(t.host("000001.CUR")));
    EXPECT_EQ(std::filesystem::file_size(t.host("000001.CUR")), 0u);
}

// A text of the ledger form, used to show that the form did not appear when a file could not be
// read.
const std::string ledger_form = "CUSTOMER NUMBER:";

// Typed descriptions are saved at the full width of their field, blanks included. The description
// must not be longer than that width, or the unsigned subtraction would wrap to a huge count.
std::string padded(const std::string& description) {
    return description + std::string(entry_description_width - description.size(), ' ');
}

// Customer 0 has 25.00 from the history of 93; a charge and a payment typed on the first page.
TEST(CurrentMonthAction, PostsWhatIsTypedWithItsTaxAfterTheOpeningBalance) {
    LedgerTestApp t;
    t.add_customers(2);
    // The last due in the history supplies the opening balance: 2500 + 5000 gives 7500, the tax of
    // 300 makes 7800, and the payment of 7500 leaves 300.
    t.write("93000000.HIS", {entry("02/28/93", "Charge", 2500, 0, 2500)});
    choose_number(t.keys, 0);
    t.keys.type("03/01/93");
    t.keys.press(key::enter);
    t.keys.type("Monthly Lawn Care for MAR");
    // Amounts are typed as bare digits of cents, so 5000 stands for 50.00. In the payment line
    // below, three Enter keys pass the description, the billed amount and the tax flag to reach
    // the paid amount.
    t.keys.press(
        {key::enter, '5', '0', '0', '0', key::enter, 'Y', key::enter, key::enter, key::enter});
    t.keys.type("03/10/93");
    t.keys.press(key::enter);
    t.keys.type("Payment");
    t.keys.press({key::enter, key::enter, key::enter, '7', '5', '0', '0', key::esc});
    quit_selection(t.keys);
    update_current_month_accounts(t.app);

    EXPECT_TRUE(t.keys.saw("  25.00"));  // line 0 before anything was typed
    const std::vector<AccountEntry> expected = {
        entry("03/01/93", padded("Monthly Lawn Care for MAR"), 5000, 0, 7500, "Y"),
        tax("03/01/93", 300, 7800), entry("03/10/93", padded("Payment"), 0, 7500, 300)};
    EXPECT_EQ(testing::read_host_file(t.host("000000.CUR")), ledger_bytes(expected));
    // The second customer was never chosen, so no ledger file may appear for it.
    EXPECT_FALSE(std::filesystem::exists(t.host("000001.CUR")));
    EXPECT_FALSE(t.app.customers.file.is_open());
}

TEST(CurrentMonthAction, AVisitWithoutAnEntryLeavesAnEmptyFile) {
    LedgerTestApp t;
    t.add_customers(1);
    t.write("93000000.HIS", {entry("02/28/93", "Charge", 2500, 0, 2500)});
    choose_number(t.keys, 0);
    t.keys.press(key::esc);
    quit_selection(t.keys);
    update_current_month_accounts(t.app);
    const std::string line0 = t.keys.seen()[2][ledger_row(0)];
    EXPECT_EQ(line0.substr(ledger_column(0), 8), "        ");
    EXPECT_EQ(line0.substr(ledger_column(67), 9), "    25.00");
    EXPECT_EQ(std::filesystem::file_size(t.host("000000.CUR")), 0u);
}

// A save that cannot be made is told, and the old ledger stays as it was.
TEST(CurrentMonthAction, AFailedSaveIsToldAndTheOldFileKept) {
    LedgerTestApp t;
    t.add_customers(1);
    const std::vector<AccountEntry> before = charges(3);
    t.write("000000.CUR", before);
    std::filesystem::create_directory(t.host("000000.CUR.$$$"));  // no temporary can be made
    choose_number(t.keys, 0);
    // The typed 9 changes the first billed amount, so a save that went through would show in the
    // file. Esc leaves the form and the last Enter takes the notice away.
    t.keys.press({key::enter, key::enter, '9', key::esc, key::enter});
    quit_selection(t.keys);
    update_current_month_accounts(t.app);
    EXPECT_TRUE(t.keys.saw("could not be saved. It is kept as it was before,"));
    EXPECT_EQ(t.read("000000.CUR"), before);
}

// A ledger file that is there but cannot be read is neither shown nor replaced.
TEST(CurrentMonthAction, AnUnreadableFileIsToldAndLeftAlone) {
    // Either file can stop the visit: the current account itself, or the history needed for the
    // opening balance.
    for (const std::string leaf : {"000000.CUR", "93000000.HIS"}) {
        LedgerTestApp t;
        t.add_customers(1);
        // A directory under the file's name exists but cannot be read as a file, so it must not be
        // mistaken for a missing ledger.
        std::filesystem::create_directory(t.host(leaf));
        choose_number(t.keys, 0);
        t.keys.press(key::enter);
        quit_selection(t.keys);
        update_current_month_accounts(t.app);
        EXPECT_TRUE(t.keys.saw("C:\\$$DATA\\" + leaf)) << leaf;
        EXPECT_TRUE(t.keys.saw("cannot be read. It is left as it is")) << leaf;
        EXPECT_FALSE(t.keys.saw(ledger_form)) << leaf;
        EXPECT_TRUE(std::filesystem::is_directory(t.host(leaf))) << leaf;
        // The exact listing also rules out leftover temporaries and, in the history case, a newly
        // made 000000.CUR.
        EXPECT_EQ(testing::host_names(t.data_folder()),
                  (std::vector<std::string>{leaf, "CUSTOMER.DAT"}));
    }
}

TEST(CurrentMonthAction, ALedgerLongerThanTheFormIsToldAndKeptWhole) {
    LedgerTestApp t;
    t.add_customers(1);
    t.write("000000.CUR", charges(130));
    choose_number(t.keys, 0);
    t.keys.press(key::enter);  // the notice
    // One Esc for each of the ten pages that hold the form's 100 lines. The remaining 30 entries
    // are not shown, yet must be in the file afterwards.
    for (int page = 0; page < 10; ++page) t.keys.press(key::esc);
    quit_selection(t.keys);
    update_current_month_accounts(t.app);
    EXPECT_TRUE(t.keys.saw("This ledger holds 130 entries"));
    EXPECT_EQ(t.read("000000.CUR"), charges(130));
}

// VARN_TEST_DATA must be defined by the build as a string literal, since it is joined here to the
// literal after it.
const std::string damaged = VARN_TEST_DATA "/ledgers/";

// Visits customer 0 whose current account file is the fixture, leaving each page at once.
std::vector<std::vector<std::string>> visit_fixture(LedgerTestApp& t, const std::string& fixture) {
    // Works on a copy, so the save at the end of the visit does not touch the fixture. The test
    // app must be fresh, as the customer is added here. In the screens returned, the callers find
    // the ledger form at index 2.
    t.add_customers(1);
    testing::write_host_file(t.host("000000.CUR"), testing::read_host_file(damaged + fixture));
    choose_number(t.keys, 0);
    t.keys.press(key::esc);
    quit_selection(t.keys);
    update_current_month_accounts(t.app);
    return t.keys.seen();
}

// Damaged current account files are shown as far as they hold whole entries, and saving keeps
// every one of those entries, NUL-terminated and with the fingerprint.
TEST(CurrentMonthAction, DamagedFilesKeepTheEntriesBeforeTheDamage) {
    {
        LedgerTestApp t;
        const auto seen = visit_fixture(t, "incomplete_tail.CUR");
        // The third whole entry is still shown. An entry takes 62 bytes, so the 186 compared below
        // are three entries, and the incomplete bytes after them are gone.
        EXPECT_NE(seen[2][ledger_row(2)].find("Payment"), std::string::npos);
        EXPECT_EQ(testing::read_host_file(t.host("000000.CUR")),
                  testing::read_host_file(damaged + "incomplete_tail.CUR").substr(0, 186));
    }
    {
        LedgerTestApp t;
        visit_fixture(t, "wrong_fingerprint.CUR");
        const std::vector<AccountEntry> found = t.read("000000.CUR");
        ASSERT_EQ(found.size(), 4u);  // the tax of the first line is recomputed after it
        EXPECT_EQ(found[2].description, "Extra chemicals");
        const std::string bytes = testing::read_host_file(t.host("000000.CUR"));
        // The fingerprint is the last two bytes of each 62-byte entry. For entry 2 that is offset
        // 124 + 60 = 184, where the save must have written the right value again.
        EXPECT_EQ(bytes.substr(2 * 62 + 60, 2), "\x34\x12");
    }
    {
        LedgerTestApp t;
        // The description fills all 35 characters without a NUL, so the row shows whether reading
        // stopped at the field's end or ran on into the amount.
        const auto seen = visit_fixture(t, "texts_without_nul.CUR");
        EXPECT_EQ(seen[2][ledger_row(1)].substr(ledger_column(0), 56),
                  "03/12/93 " + std::string(35, 'D') + "     10.00 Y");
        const std::vector<AccountEntry> found = t.read("000000.CUR");
        ASSERT_EQ(found.size(), 4u);
        EXPECT_EQ(found[2].date, "03/12/93");
        EXPECT_EQ(found[2].description, std::string(35, 'D'));
        EXPECT_EQ(found[2].tax_flag, "Y");
        EXPECT_EQ(found[2].reserved, 5);
        EXPECT_EQ(found[3].billed, 60);
    }
    {
        LedgerTestApp t;
        const auto seen = visit_fixture(t, "amount_limits.CUR");
        // Amounts wider than their field show as stars and are kept as they are.
        EXPECT_EQ(seen[2][ledger_row(0)].substr(ledger_column(45), 9), "*********");
        const std::vector<AccountEntry> found = t.read("000000.CUR");
        ASSERT_EQ(found.size(), 3u);
        EXPECT_EQ(found[0].billed, most);
        // The smallest 32-bit value has no positive counterpart in 32 bits, so running dues over
        // such amounts needs care against overflow.
        EXPECT_EQ(found[1].due, std::numeric_limits<std::int32_t>::min());
        EXPECT_EQ(found[2].paid, std::numeric_limits<std::int32_t>::min());
        EXPECT_EQ(found[2].due, 0);
    }
}

// A fault or a power cut at any file operation of a visit leaves the ledger whole: the old one,
// or the one saved, which for a ledger already saved once is the same.
TEST(CurrentMonthAction, AFaultAtAnyStepLosesNoEntry) {
    // This ledger is already what a save would write, taxes and dues included. Old and new
    // contents are therefore equal, and one comparison covers a fault before the replacement as
    // well as after it.
    const std::vector<AccountEntry> before = {
        entry("03/01/93", "Monthly Lawn Care for MAR", 5000, 0, 5000, "Y"),
        tax("03/01/93", 300, 5300), entry("03/10/93", "Payment", 0, 5000, 300)};
    for (const Fault fault : {Fault::io_error, Fault::power_cut, Fault::torn_power_cut}) {
        // Moves the fault one file operation further on each round, with a fresh app and ledger
        // each time. The loop has no bound of its own and relies on the break at its end.
        for (long step = 1;; ++step) {
            SCOPED_TRACE(testing::fault_name(fault));
            LedgerTestApp t;
            t.add_customers(1);
            t.write("000000.CUR", before);
            t.files.fail_at(step, fault);
            choose_number(t.keys, 0);
            for (int i = 0; i < 6; ++i) t.keys.press(key::esc);  // pages, notices and failure boxes
            quit_selection(t.keys);
            // How many keys a visit needs depends on where the fault strikes. Running out of
            // scripted keys is an accepted end here, because the file on disk is what counts.
            try {
                update_current_month_accounts(t.app);
            } catch (const ScriptedKeysExhausted&) {
            }
            EXPECT_EQ(t.read("000000.CUR"), before) << "step " << step;
            // Fewer operations than step means that the fault was never reached. The test comes
            // after the comparison, so that undisturbed last visit is checked too.
            if (t.files.operations() < step) break;
        }
    }
}

}  // namespace
}  // namespace varn

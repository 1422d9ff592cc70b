/*
 * Runs the history view from scripted keys and checks the screens recorded while it read them. A
 * run goes through the year form, then customer selection, then the ledger pages, and returns to
 * selection until the keys of quit_selection end it. The keys must therefore be queued in that
 * order before view_history_accounts is called. History files are named by the two-digit year and
 * the six-digit customer number, so 93000001.HIS is customer 1 in 1993.
 */
#include "accounts/history_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/app.h"
#include "screen/keys.h"
#include "testing/ledger_fixture.h"

namespace varn {
namespace {

using testing::choose_number;
using testing::entry;
using testing::ledger_column;
using testing::ledger_row;
using testing::LedgerTestApp;
using testing::quit_selection;

// Its absence from the screens shows that the ledger form was not opened.
const std::string ledger_form = "CUSTOMER NUMBER:";

TEST(HistoryView, YearFormAsksForTheTwoDigitYearStartingAtThisYear) {
    LedgerTestApp t;
    t.add_customers(1);
    t.keys.press(key::esc);
    quit_selection(t.keys);
    view_history_accounts(t.app);
    const std::vector<std::string>& rows = t.keys.seen()[0];
    // The double frame's corner at row 6, column 29; the labels from row 7, column 30.
    EXPECT_EQ(rows[6].substr(29, 2), "\xC9\xCD");
    const std::vector<std::string> labels = {"Please", "enter",  "the two", "digit",
                                             "year",   "of the", "account", "files",
                                             "you",    "wish",   "to",      "look at"};
    for (std::size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(rows[7 + i].substr(30, labels[i].size()), labels[i]);
    EXPECT_EQ(rows[20].substr(31, 4), " 93 ");
}

// The year typed picks the files; what is typed in the ledger form is not kept.
TEST(HistoryView, ShowsTheTypedYearsHistoryAndWritesNothing) {
    LedgerTestApp t;
    t.add_customers(1);
    // Amounts are in cents: charge, payment, balance. The last two balances are stored as 0, yet
    // the screen must show 123.45 + 20.00 = 143.45 and then 143.45 - 123.45 = 20.00. The view
    // works the balance out from line to line and does not show the stored one.
    const std::vector<AccountEntry> history = {
        entry("01/01/92", "Balance carried forward from 91", 0, 0, 12345),
        entry("01/05/92", "Charge", 2000, 0, 0), entry("01/10/92", "Payment", 0, 12345, 0)};
    t.write("92000000.HIS", history);
    t.write("93000000.HIS", {entry("01/05/93", "This year", 100, 0, 100)});
    t.keys.type("92");
    t.keys.press(key::esc);
    choose_number(t.keys, 0);
    t.keys.press({key::enter, key::enter, '9', key::esc});
    quit_selection(t.keys);
    view_history_accounts(t.app);

    // Two keys for the year, Esc and two for the customer come first, at 0 to 4.
    const std::vector<std::string>& rows = t.keys.seen()[5];  // the ledger form's first key
    EXPECT_EQ(rows[ledger_row(0)].substr(ledger_column(0), 76),
              "01/01/92 Balance carried forward from 91          0.00 N      0.00    123.45");
    EXPECT_EQ(rows[ledger_row(1)].substr(ledger_column(67), 9), "   143.45");
    EXPECT_EQ(rows[ledger_row(2)].substr(ledger_column(67), 9), "    20.00");
    EXPECT_FALSE(t.keys.saw("This year"));
    // The 9 typed into the form must not reach the file, and the folder must gain no file.
    EXPECT_EQ(t.read("92000000.HIS"), history);
    EXPECT_EQ(testing::host_names(t.data_folder()),
              (std::vector<std::string>{"92000000.HIS", "93000000.HIS", "CUSTOMER.DAT"}));
}

TEST(HistoryView, AMissingHistoryFileGivesW1000AndTheNextSelection) {
    LedgerTestApp t;
    t.add_customers(2);
    // Only customer 1 has a history, so choosing customer 0 meets the missing file.
    t.write("93000001.HIS", {entry("01/01/93", "Balance carried forward from 92", 0, 0, 4500)});
    t.keys.press(key::esc);
    choose_number(t.keys, 0);
    t.keys.press(key::enter);  // the notice
    choose_number(t.keys, 1);
    t.keys.press(key::esc);  // one page: its tenth line is empty
    quit_selection(t.keys);
    view_history_accounts(t.app);
    EXPECT_TRUE(t.keys.saw("W1000"));
    EXPECT_TRUE(t.keys.saw("Month End must be run to create a history file."));
    EXPECT_TRUE(t.keys.saw("Balance carried forward from 92"));
    EXPECT_TRUE(t.keys.saw("    45.00"));
    EXPECT_EQ(t.keys.remaining(), 0u);
}

TEST(HistoryView, AFolderForAHistoryFileIsToldAsUnreadable) {
    LedgerTestApp t;
    t.add_customers(1);
    // A folder of that name exists but cannot be read as a file, so the notice must differ from
    // the one for a missing history.
    std::filesystem::create_directory(t.host("93000000.HIS"));
    t.keys.press(key::esc);
    choose_number(t.keys, 0);
    t.keys.press(key::enter);
    quit_selection(t.keys);
    view_history_accounts(t.app);
    EXPECT_TRUE(t.keys.saw("cannot be read. It is left as it is"));
    EXPECT_FALSE(t.keys.saw("W1000"));
    EXPECT_FALSE(t.keys.saw(ledger_form));
}

// A history of 10,000 entries: ten full pages of its first 100, then the next selection.
TEST(HistoryView, ALongHistoryShowsTenPagesAtMost) {
    LedgerTestApp t;
    t.add_customers(1);
    t.write("93000000.HIS", testing::charges(10000));
    t.keys.press(key::esc);
    choose_number(t.keys, 0);
    // One Esc for each page of ten lines. An eleventh page would take a key meant for leaving the
    // selection.
    for (int page = 0; page < 10; ++page) t.keys.press(key::esc);
    quit_selection(t.keys);
    view_history_accounts(t.app);
    EXPECT_EQ(t.keys.remaining(), 0u);
    // Entries count from 0, so the hundredth is 99. The space after the number keeps "Charge 990"
    // from matching.
    EXPECT_TRUE(t.keys.saw("Charge 99 "));
    EXPECT_FALSE(t.keys.saw("Charge 100 "));
    EXPECT_TRUE(t.keys.saw("   100.00"));
}

}  // namespace
}  // namespace varn

#include "accounts/ledger_form.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "testing/ledger_fixture.h"

namespace varn {
namespace {

using testing::charges;
using testing::entry;
using testing::ledger_column;
using testing::ledger_row;
using testing::LedgerTestApp;

// Goes through a real file instead of filling the working set directly, so the form works on what
// load_ledger makes of the bytes. The opening balance is in cents and comes before the first line.
LedgerWorkingSet loaded(LedgerTestApp& t, const std::vector<AccountEntry>& entries,
                        std::int32_t opening = 0) {
    t.write("000001.CUR", entries);
    LedgerWorkingSet ledger;
    load_ledger(t.files, t.dos_name("000001.CUR"), LedgerMode::current_month, opening, ledger);
    return ledger;
}

CustomerRecord heading_customer() {
    CustomerRecord record;
    record.name = "Smith Pool Care";
    record.street1 = "12 Elm Street";
    return record;
}

TEST(LedgerForm, ShowsTheHeadingTheLabelsAndTheLinesWithGroupedAmounts) {
    LedgerTestApp t;
    LedgerWorkingSet ledger =
        loaded(t,
               {entry("03/01/93", "Monthly Pool Service for MAR", 5000, 0, 0, "Y"),
                entry("03/10/93", "Payment", 0, 123456, 0)},
               100000);
    t.keys.press(key::esc);
    show_ledger(t.screen, ledger, 42, heading_customer(), LedgerUse::editing);
    ASSERT_EQ(t.keys.seen().size(), 1u);
    const std::vector<std::string>& rows = t.keys.seen()[0];
    const auto at = [&](int row, int column, std::size_t length) {
        return rows[row].substr(ledger_column(column), length);
    };
    EXPECT_EQ(rows[3].substr(1, 3), "\xDA\xC4\xC4");  // the single frame's corner
    EXPECT_EQ(at(4, 0, 24), "  CUSTOMER NUMBER:    42");
    EXPECT_EQ(at(5, 0, 34), "         CUSTOMER: Smith Pool Care");
    EXPECT_EQ(at(6, 0, 32), "          ADDRESS: 12 Elm Street");
    EXPECT_EQ(at(9, 0, 70),
              "Date     Description                         Billed      Paid      Due");
    EXPECT_EQ(at(10, 54, 3), "TAX");
    EXPECT_EQ(rows[ledger_row(0)].substr(ledger_column(0), 76),
              "03/01/93 Monthly Pool Service for MAR            50.00 Y      0.00  1,050.00");
    EXPECT_EQ(rows[ledger_row(1)].substr(ledger_column(0), 76),
              "03/10/93 Payment                                  0.00 N  1,234.56   -184.56");
    EXPECT_EQ(rows[ledger_row(2)].substr(ledger_column(0), 76),
              std::string(50, ' ') + "0.00 N      0.00      0.00");
}

TEST(LedgerForm, WhatIsTypedLandsInTheWorkingSet) {
    LedgerTestApp t;
    LedgerWorkingSet ledger = loaded(t, {});
    t.keys.type("03/10/93");
    t.keys.press(key::enter);
    t.keys.type("Payment");
    t.keys.press({key::enter, key::enter, 'y', key::enter, '2', '5', '0', '0', key::esc});
    show_ledger(t.screen, ledger, 1, heading_customer(), LedgerUse::editing);
    EXPECT_EQ(ledger.lines[0].date, "03/10/93");
    EXPECT_EQ(ledger.lines[0].description.substr(0, 8), "Payment ");
    EXPECT_EQ(ledger.lines[0].tax_flag, "y");
    EXPECT_EQ(ledger.lines[0].paid, 2500);
}

// A new page opens only when the page before ends with a filled line, ten pages at most.
TEST(LedgerForm, PagesFollowOnlyAFullPage) {
    for (const auto& [entries, pages] :
         std::vector<std::pair<int, std::size_t>>{{0, 1}, {9, 1}, {10, 2}, {25, 3}, {100, 10}}) {
        LedgerTestApp t;
        LedgerWorkingSet ledger = loaded(t, charges(entries));
        for (std::size_t i = 0; i < pages; ++i) t.keys.press(key::esc);
        show_ledger(t.screen, ledger, 1, heading_customer(), LedgerUse::editing);
        EXPECT_EQ(t.keys.remaining(), 0u) << entries;
        ASSERT_EQ(t.keys.seen().size(), pages) << entries;
        // The last page shown begins with the line after the last full page.
        const std::string first_line = t.keys.seen().back()[ledger_row(0)];
        const int first = static_cast<int>(pages - 1) * 10;
        const std::string expected =
            first < entries ? "Charge " + std::to_string(first) : std::string(8, ' ');
        EXPECT_NE(first_line.find(expected), std::string::npos) << entries << ": " << first_line;
    }
}

// A line with an amount or a description but no date is not taken for an empty one: the page
// stays, says so on the row under the address, and waits on that line's date, Esc or not; a
// date typed lets it go. A date that is no day of the calendar is refused where it is typed.
TEST(LedgerForm, ALineWithoutADateKeepsThePageUntilItHasOne) {
    constexpr std::string_view needs_a_date =
        "A line with an amount or a description needs a date as MM/DD/YY.";
    const struct {
        std::vector<int> fill;  // from the description of line 1
        std::int32_t billed;
        const char* description;
    } cases[] = {{{key::enter, '7', '0', '0'}, 700, ""}, {{'N', 'o', 't', 'e'}, 0, "Note"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.billed);
        LedgerTestApp t;
        LedgerWorkingSet ledger = loaded(t, {entry("03/01/93", "Charge", 100, 0)});
        t.keys.press({key::down, key::down, key::down, key::down, key::down, key::down});
        t.keys.type("abc");
        t.keys.press({key::enter, key::ctrl_u, key::enter});  // refused, then left blank
        for (const int k : c.fill) t.keys.press(k);
        t.keys.press({key::esc, key::esc});
        t.keys.type("03/20/93");
        t.keys.press(key::esc);
        show_ledger(t.screen, ledger, 1, heading_customer(), LedgerUse::editing);
        EXPECT_EQ(t.keys.remaining(), 0u);

        EXPECT_TRUE(t.keys.saw("Not a date: type it as MM/DD/YY."));
        int told = 0;
        for (std::size_t shot = 0; shot < t.keys.seen().size(); ++shot) {
            if (t.keys.seen()[shot][7].substr(ledger_column(0), needs_a_date.size()) !=
                needs_a_date)
                continue;
            ++told;
            EXPECT_EQ(t.keys.shots[shot].cursor_row, ledger_row(1));
            EXPECT_EQ(t.keys.shots[shot].cursor_column, ledger_column(0));
        }
        EXPECT_EQ(told, 2);
        EXPECT_EQ(ledger.lines[1].date, "03/20/93");
        EXPECT_EQ(ledger.lines[1].billed, c.billed);
        EXPECT_TRUE(ledger.lines[1].description.starts_with(c.description));
    }
}

// A year's history is only looked at: a line without a date there does not hold the page.
TEST(LedgerForm, ViewingLeavesAPageWhateverItsLinesHold) {
    LedgerTestApp t;
    LedgerWorkingSet ledger = loaded(t, {entry("        ", "Odd", 100, 0)});
    t.keys.press(key::esc);
    show_ledger(t.screen, ledger, 1, heading_customer(), LedgerUse::viewing);
    EXPECT_EQ(t.keys.remaining(), 0u);
}

// Amounts no form field can hold are shown as far as they go and never cut when kept.
TEST(LedgerForm, AmountsAtTheLimitsAreKeptWhole) {
    LedgerTestApp t;
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
    LedgerWorkingSet ledger = loaded(t, {entry("03/01/93", "Big", most, least)});
    t.keys.press(key::esc);
    show_ledger(t.screen, ledger, 1, heading_customer(), LedgerUse::editing);
    EXPECT_EQ(ledger.lines[0].billed, most);
    EXPECT_EQ(ledger.lines[0].paid, least);
}

}  // namespace
}  // namespace varn

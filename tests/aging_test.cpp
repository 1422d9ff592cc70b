/*
 * Tests how what a customer owes is spread over columns by age, and the lists and texts built on
 * that. The first tests fix the two base rules, which column a date falls in and how a ledger's
 * short date is read. The next write history and current files, read them into one ledger and age
 * it, with payments covering the oldest charges first. The last ones check the list of owing
 * customers, its orders and totals, and the lines that show a ledger. The day taken as today is 15
 * March 1993 throughout, and amounts are in cents.
 */
#include "books/aging.h"

#include <gtest/gtest.h>

#include "books/owes_screen.h"
#include "books_fixture.h"

namespace varn {
namespace {

using testing::BooksTestApp;
using testing::carried;
using testing::charge;
using testing::entry;
using testing::payment;

TEST(AgeColumn, CountsTheDaysBackFromToday) {
    const Date today{1993, 3, 15};
    struct Case {
        Date charged;
        std::size_t column;
    };
    // Column 0 goes by the calendar month, not by days: 28 February is only 15 days back and
    // already falls in column 1. From there each column ends after 30, 60 and 90 days, and column
    // 4 takes the rest, so the cases sit on both sides of each limit.
    for (const Case& c : {
             Case{{1993, 3, 1}, 0},    // this month
             Case{{1993, 4, 2}, 0},    // a later date counts as this month
             Case{{1993, 2, 28}, 1},   // 15 days
             Case{{1993, 2, 13}, 1},   // 30 days
             Case{{1993, 2, 12}, 2},   // 31 days
             Case{{1993, 1, 14}, 2},   // 60 days
             Case{{1993, 1, 13}, 3},   // 61 days
             Case{{1992, 12, 15}, 3},  // 90 days, across the year's end
             Case{{1992, 12, 14}, 4},  // 91 days
         }) {
        EXPECT_EQ(age_column(c.charged, today), c.column)
            << c.charged.month << "/" << c.charged.day << "/" << c.charged.year;
    }
}

TEST(LedgerDate, ReadsTheDatesTheLedgersHold) {
    const Date today{1993, 3, 15};
    EXPECT_EQ(ledger_date("03/05/93", today), (Date{1993, 3, 5}));
    EXPECT_EQ(ledger_date("1-2-93", today), (Date{1993, 1, 2}));
    EXPECT_EQ(ledger_date("01/01/94", today), (Date{1994, 1, 1}));  // the year after today's
    // With two digits the century has to be chosen: 94 is one year ahead and stays 1994, but 1999
    // would lie too far ahead, so 99 is read as 1899.
    EXPECT_EQ(ledger_date("12/31/99", today), (Date{1899, 12, 31}));
    // Blank fields, days and months that do not exist and dots as separators give no date at all,
    // rather than a nearby one.
    for (const char* bad : {"", "        ", "02/30/93", "13/01/93", "00/10/93", "1.2.93"}) {
        EXPECT_FALSE(ledger_date(bad, today)) << bad;
    }
}

// Today 03/15/93. The 1992 balance of 50.00 is a charge of 1 January; the 70.00 paid in
// February covers it and 20.00 of January's 45.00, leaving 25.00 of January (69 days old),
// February's 45.00 (38 days) and March's 45.00 (this month): 115.00.
TEST(AgeLedger, APaymentCoversTheOldestChargeAndPartOfTheNext) {
    BooksTestApp t;
    t.write_history(0,
                    {carried(5000), charge("01/05/93", "Monthly Pool Service for JAN", 4500, 9500),
                     charge("02/05/93", "Monthly Pool Service for FEB", 4500, 14000),
                     payment("02/20/93", 7000, 7000)});
    // The March charge is in the current file, so a balance of 11500 also shows that both files
    // reached the ledger.
    t.write_current(0, {charge("03/05/93", "Monthly Pool Service for MAR", 4500, 11500)});
    YearLedger ledger;
    read_year_ledger(t.sources(), "93", 0, true, ledger);
    const Aging aging = age_ledger(ledger, {1993, 3, 15}, 1993);
    EXPECT_EQ(aging.balance, 11500);
    // 7000 paid less the carried 5000 leaves 2000 against January's 4500, hence 2500 in column 3.
    EXPECT_EQ(aging.columns, (AgeCents{4500, 0, 4500, 2500, 0}));
}

// The stored balance of the last entry is the total to reach; the charges only decide how it is
// spread. A ledger in credit leaves the columns at zero.
TEST(AgeLedger, CreditsAndStoredBalancesDecideWhatIsOwed) {
    struct Case {
        // Printed with a failure to tell which case it was.
        const char* what;
        std::vector<AccountEntry> history;
        std::int32_t balance;
        AgeCents columns;
    };
    // In the second case the credit of 500 lowers the January charge, 69 days old, to 1500. In the
    // third the 1000 that no charge explains joins the 2000 of 20 February. Without any charge the
    // 800 goes to the last column. In the last case both charges count from 1 December, 104 days
    // back.
    const std::vector<Case> cases = {
        {"a credit owes nothing",
         {charge("01/05/93", "Filter", 2000, 2000), payment("01/09/93", 3000, -1000)},
         -1000,
         {}},
        {"a negative charge is a credit",
         {charge("01/05/93", "Filter", 2000, 2000), charge("02/25/93", "Refund", -500, 1500)},
         1500,
         {0, 0, 0, 1500, 0}},
        // The dues say 30.00 though the charges make 20.00: the rest is with the oldest.
        {"a balance beyond the charges",
         {charge("02/20/93", "Filter", 2000, 3000)},
         3000,
         {0, 3000, 0, 0, 0}},
        {"no charge at all",
         {entry("01/05/93", "Opening", 0, 0, 0), payment("01/06/93", -800, 800)},
         800,
         {0, 0, 0, 0, 800}},
        {"a date that names no day takes the one before",
         {charge("12/01/92", "Old", 1000, 1000), charge("xx/xx/xx", "Typed", 1000, 2000)},
         2000,
         {0, 0, 0, 0, 2000}},
    };
    for (const Case& c : cases) {
        BooksTestApp t;
        t.write_history(0, c.history);
        YearLedger ledger;
        read_year_ledger(t.sources(), "93", 0, true, ledger);
        const Aging aging = age_ledger(ledger, {1993, 3, 15}, 1993);
        EXPECT_EQ(aging.balance, c.balance) << c.what;
        EXPECT_EQ(aging.columns, c.columns) << c.what;
    }
}

TEST(OwingList, ListsWhoOwesSortedAsAsked) {
    BooksTestApp t;
    using testing::addressed;
    t.write_books_customers(
        {addressed("Brown Al", "Y", "", "Ruiz"), addressed("Adams Bo", "Y", "", "Lee"),
         addressed("Cole Cy", "N", "", "Lee"), addressed("Dunn Di", "Y", "", "Ruiz")});
    t.write_history(0, {charge("02/05/93", "Filter", 3000, 3000)});
    t.write_history(1, {charge("03/01/93", "Filter", 1000, 1000)});
    t.write_current(1, {charge("03/05/93", "Pump", 5000, 6000)});
    t.write_history(2, {charge("01/05/93", "Filter", 2000, 2000)});  // inactive, still owes
    // Paid in full, so customer 3 must not appear in the list.
    t.write_history(3, {charge("01/05/93", "Filter", 2000, 2000), payment("01/20/93", 2000, 0)});
    OwingPass pass;
    std::vector<Owing> list = owing_list(t.sources(), &pass);
    EXPECT_EQ(pass.customers.status, CustomerFileStatus::ok);
    const auto numbers = [&list] {
        std::vector<std::int32_t> numbers;
        for (const Owing& owing : list) numbers.push_back(owing.number);
        return numbers;
    };
    EXPECT_EQ(numbers(), (std::vector<std::int32_t>{0, 1, 2}));
    sort_owing(list, OwingOrder::amount);
    // The largest amount comes first: 6000, 3000, 2000. Sorting by name happens to give the same
    // order with these customers.
    EXPECT_EQ(numbers(), (std::vector<std::int32_t>{1, 0, 2}));
    sort_owing(list, OwingOrder::name);
    EXPECT_EQ(numbers(), (std::vector<std::int32_t>{1, 0, 2}));
    sort_owing(list, OwingOrder::maintainer);
    // Customers 1 and 2 share a maintainer whose name sorts before that of customer 0.
    EXPECT_EQ(numbers(), (std::vector<std::int32_t>{1, 2, 0}));
    sort_owing(list, OwingOrder::number);
    EXPECT_EQ(numbers(), (std::vector<std::int32_t>{0, 1, 2}));
    OwingTotals totals;
    for (const Owing& owing : list) totals.add(owing.aging);
    EXPECT_EQ(totals.balance, 11000);
    // Both March charges of customer 1 make the 6000 of this month; the 3000 is 38 days old and
    // the 2000 is 69.
    EXPECT_EQ(totals.columns, (AgeCents{6000, 0, 3000, 2000, 0}));
}

// The lines a customer's ledger shows are 76 wide, all the list frame leaves on 80 columns, a
// full description and a credit included.
TEST(LedgerLines, HistoryThenThisMonthEachLineInTheWindow) {
    BooksTestApp t;
    // The description has 36 characters, one more than the field holds, so its last letter is
    // missing in the expected line. The payment exceeds the charge by 1200, shown as a credit
    // without a minus sign.
    t.write_history(0, {charge("01/05/93", "Monthly Pool Service for JAN, filter", 4500, 4500),
                        payment("01/20/93", 5700, -1200)});
    t.write_current(0, {charge("03/05/93", "Pump", 123456, 122256)});
    YearLedger ledger;
    read_year_ledger(t.sources(), "93", 0, true, ledger);
    EXPECT_EQ(ledger_lines_text(ledger),
              "-- history of the year --\n"
              "01/05/93 Monthly Pool Service for JAN, filte    $45.00     $0.00      $45.00\n"
              "01/20/93 Payment                                 $0.00    $57.00   $12.00 CR\n"
              "-- this month --\n"
              "03/05/93 Pump                                 $1234.56     $0.00    $1222.56\n");
    // With no entries left, the heading of this month goes too and one line says so.
    ledger.entries.clear();
    EXPECT_EQ(ledger_lines_text(ledger), "-- history of the year --\nNo entries this year.\n");
}

}  // namespace
}  // namespace varn

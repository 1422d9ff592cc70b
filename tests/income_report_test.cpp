/*
 * Checks how payments and taxes are sorted into quarters, first on single entries and then in the
 * printed income report. The report makes two passes over the customers: one over the history
 * files of the chosen year, which fills Billed and Taxes, and one over the current month's .CUR
 * files, which fills Paid not billed. The tests write those files, queue the keys for the year
 * form and any notices, and then compare the printer's bytes, either whole against a stored
 * printout or by single rows. Amounts in the entries are cents.
 */
#include "reports/income_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program/app.h"
#include "screen/keys.h"
#include "testing/printout.h"
#include "testing/report_fixture.h"

namespace varn {
namespace {

using testing::addressed;
using testing::customer;
using testing::entry;
using testing::expect_printout;
using testing::ReportTestApp;

// Months are accepted with one digit or two, so "3/2/93" and "01/05/93" both give quarter 1. A
// month above 12 is not refused: "13/01/93" counts in quarter 1. Zeros, blanks, an empty date and
// a minus sign give 0, which means no quarter.
TEST(IncomeQuarters, TheQuarterComesFromTheFirstCharactersOfTheDate) {
    struct Case {
        std::string date;
        int quarter;
    };
    const std::vector<Case> cases = {
        {"11/15/93", 4}, {"10/01/93", 4}, {"12/31/93", 4}, {"3/2/93", 1},   {"1/5/93", 1},
        {"01/05/93", 1}, {"13/01/93", 1}, {"02/28/93", 1}, {"04/01/93", 2}, {"6/30/93", 2},
        {"07/04/93", 3}, {"9/1/93", 3},   {"08/01/00", 3}, {"00/00/00", 0}, {"        ", 0},
        {"", 0},         {"-1/01/93", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(quarter_of(c.date), c.quarter) << c.date;
}

// Only the ledger form's own tax entries are tax: "Tile cleaning" or "Trim trees" is a charge.
TEST(IncomeQuarters, ATaxChargedEntryCountsItsBilledAmountAsTaxAnythingElseItsPayment) {
    QuarterTotals totals;
    // The billed 180 goes to the taxes of quarter 4, and the 999 paid on the same entry is counted
    // nowhere.
    add_to_quarter(entry("11/15/93", "Tax charged", 180, 999), totals);
    add_to_quarter(entry("3/2/93", "Payment", 7, 5000), totals);
    add_to_quarter(entry("02/10/93", "Tile cleaning", 4000, 0), totals);
    add_to_quarter(entry("06/10/93", "Trim trees", 2500, 100), totals);
    add_to_quarter(entry("06/11/93", "tax by hand", 300, 40), totals);
    // The description must be "Tax charged" and nothing more. With further words the entry is a
    // charge, and its payment of 0 adds nothing.
    add_to_quarter(entry("06/12/93", "Tax charged by hand", 200, 0), totals);
    // Entries without a quarter are dropped from both totals, here 1234 of payment and, below, 55
    // of tax.
    add_to_quarter(entry("00/00/00", "Payment", 0, 1234), totals);
    add_to_quarter(entry("        ", "Tax charged", 55, 0), totals);
    EXPECT_EQ(totals.taxes, (std::array<std::int32_t, 4>{0, 0, 0, 180}));
    // Quarter 2 is 100 + 40 + 0 = 140, from "Trim trees" and the two entries made by hand. Quarter
    // 1 is 5000 + 0.
    EXPECT_EQ(totals.received, (std::array<std::int32_t, 4>{5000, 140, 0, 0}));
}

// Two customers, Baker as 0 and the inactive Carter as 1, with files for 1993, 1992 and the
// current month. The 1992 amounts are there to show up if a report mixes the years.
struct IncomeApp : ReportTestApp {
    IncomeApp() {
        CustomerRecord inactive = addressed("Carter");
        inactive.active = "N";
        write_customers({addressed("Baker"), inactive});
        write("93000000.HIS", {entry("01/01/93", "Balance carried forward from 92", 0, 0, 4500),
                               entry("3/2/93", "Payment", 0, 5000, -500),
                               entry("06/10/93", "Trim trees", 2500, 0, 2000),
                               entry("11/15/93", "Tax charged", 180, 999, 2180),
                               entry("00/00/00", "Payment", 0, 1234, 946)});
        write("93000001.HIS", {entry("11/01/93", "Payment", 0, 4500, 0)});
        write("92000000.HIS", {entry("12/01/92", "Payment", 0, 7000, 0),
                               entry("12/01/92", "Tax charged", 300, 0, 300)});
        write("000001.CUR", {entry("03/10/93", "Payment", 0, 2000, -2000),
                             entry("03/10/93", "Tax charged", 120, 0, -1880)});
    }
};

// The examples: 11/15/93 tax 1.80 in quarter 4, 3/2/93 payment 50.00 in quarter 1, "Trim trees"
// a charge and not tax, 00/00/00 not counted, the inactive customer's payments counted, and this
// month's payment in Paid not billed.
TEST(IncomeReport, PrintsTheQuartersOfTheHistoryAndOfTheCurrentMonth) {
    IncomeApp t;
    t.keys.press(key::enter);
    EXPECT_EQ(print_income_report(t.app), MenuOutcome::stay);
    // The form offers the current year, so Enter alone takes 93.
    EXPECT_EQ(t.keys.seen()[0][20].substr(31, 4), " 93 ");
    expect_printout(t.printer.all_bytes(), "income_examples");
}

// The 1992 report holds the 1992 history alone: this month's payments belong to 1993.
TEST(IncomeReport, AnEarlierYearHoldsNoneOfTheCurrentMonth) {
    IncomeApp t;
    t.keys.type("92");
    t.keys.press(key::esc);
    print_income_report(t.app);
    const std::string bytes = t.printer.all_bytes();
    // The literal is split because a hex escape takes every hex digit that follows it, and the F
    // of "For" is one.
    EXPECT_NE(bytes.find("\x0E"
                         "For the year 1992\v"),
              std::string::npos);
    EXPECT_NE(bytes.find("Billed\t    $0.00\t    $0.00\t    $0.00\t   $70.00\n"),
              std::string::npos);
    EXPECT_NE(bytes.find("Taxes\t    $0.00\t    $0.00\t    $0.00\t    $3.00\n"), std::string::npos);
    EXPECT_NE(bytes.find("Paid not billed\t    $0.00\t    $0.00\t    $0.00\t    $0.00\n"),
              std::string::npos);
    // Income is what was received less the tax: 70.00 - 3.00 = 67.00. The form feed ends the page.
    EXPECT_NE(bytes.find("Total Income\t    $0.00\t    $0.00\t    $0.00\t   $67.00\f"),
              std::string::npos);
}

// In January 1994, before any month of it is closed: the 1993 report holds 1993 alone, and the
// 1994 report the month's payments.
TEST(IncomeReport, TheLastYearsReportPrintedInJanuaryHoldsNoMoneyOfTheNewYear) {
    for (const auto& [year, paid_not_billed] :
         {std::pair{"93", "    $0.00"}, std::pair{"94", " $1043.60"}}) {
        SCOPED_TRACE(year);
        IncomeApp t;
        // Replaces the dates the fixture set, so that 1994 is the current year and 93 an earlier
        // one.
        t.app.dates = date_parts(FixedClock({1994, 1, 20}));
        t.write("000000.CUR", {entry("01/10/94", "Payment", 0, 104360, -104360)});
        // Empties the fixture's file for customer 1. Its payment of 20.00 would otherwise join the
        // 1043.60 in quarter 1.
        t.write("000001.CUR", {});
        t.keys.type(year);
        t.keys.press(key::esc);
        print_income_report(t.app);
        const std::string bytes = t.printer.all_bytes();
        EXPECT_NE(bytes.find(std::string("Paid not billed\t") + paid_not_billed + "\t"),
                  std::string::npos);
        EXPECT_NE(bytes.find(std::string("For the year 19") + year), std::string::npos);
    }
}

// A missing customer file does not stop the report: the page is still printed, with zero amounts.
TEST(IncomeReport, NoCustomerFilePrintsZeros) {
    ReportTestApp t;
    t.keys.press(key::esc);
    print_income_report(t.app);
    expect_printout(t.printer.all_bytes(), "income_zeros");
}

// A damaged record ends each pass with what was added before it.
TEST(IncomeReport, ADamagedRecordIsToldAndEndsEachPass) {
    ReportTestApp t;
    t.write_customers_damaged_last({addressed("Baker"), addressed("Carter")});
    t.write("93000000.HIS", {entry("01/05/93", "Payment", 0, 1000, 0)});
    t.write("93000001.HIS", {entry("01/05/93", "Payment", 0, 9000, 0)});
    t.write("000000.CUR", {entry("03/05/93", "Payment", 0, 500, 0)});
    t.write("000001.CUR", {entry("03/05/93", "Payment", 0, 9000, 0)});
    // One key for the year form and one for the notice of each pass.
    t.keys.press({key::esc, key::esc, key::esc});
    print_income_report(t.app);
    EXPECT_EQ(testing::screens_with(t.keys, testing::e1011_row), 2);
    const std::string bytes = t.printer.all_bytes();
    // Only customer 0 counts: 10.00 from the history and 5.00 from the current month make 15.00.
    // The two payments of 90.00 belong to the damaged record and must appear in neither row.
    EXPECT_NE(bytes.find("Billed\t   $10.00\t"), std::string::npos);
    EXPECT_NE(bytes.find("Paid not billed\t    $5.00\t"), std::string::npos);
    EXPECT_NE(bytes.find("Total Income\t   $15.00\t"), std::string::npos);
}

TEST(IncomeReport, ACustomerFileThatCannotBeOpenedAddsNothingButThePageIsPrinted) {
    ReportTestApp t;
    // A folder in the file's place makes the opening fail, unlike a missing file.
    std::filesystem::create_directory(t.customer_path());
    t.keys.press({key::esc, key::esc, key::esc});
    print_income_report(t.app);
    EXPECT_TRUE(t.keys.saw(testing::e1005_row));
    EXPECT_NE(
        t.printer.all_bytes().find("Total Income\t    $0.00\t    $0.00\t    $0.00\t    $0.00\f"),
        std::string::npos);
}

}  // namespace
}  // namespace varn

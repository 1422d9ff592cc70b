/*
 * Checks how a typed month is read, and how the sales tax of a period is added up from the
 * customers' account files. The tests write history files by year and current account files, ask
 * sales_tax for a first and a last month, and compare the row of each month, the total and the CSV
 * text. Amounts are whole cents until the CSV prints them with a decimal point.
 */
#include "books/sales_tax.h"

#include <gtest/gtest.h>

#include "books_fixture.h"

namespace varn {
namespace {

using testing::addressed;
using testing::BooksTestApp;
using testing::charge;
using testing::payment;

TEST(ParseMonth, ReadsTwoAndFourDigitYears) {
    const Date today{1994, 3, 15};
    EXPECT_EQ(parse_month("11/93", today), (Month{1993, 11}));
    EXPECT_EQ(parse_month("2/1994", today), (Month{1994, 2}));
    EXPECT_EQ(parse_month("01/95", today), (Month{1995, 1}));  // the year after today's
    // 96 lies more than one year after 1994, so it is read as a century earlier and not as 1996.
    EXPECT_EQ(parse_month("01/96", today), (Month{1896, 1}));
    // Refused are an empty text, a month outside 1 to 12, a separator other than the slash, a year
    // of one or three digits, and a letter in the month.
    for (const char* bad : {"", "13/93", "00/93", "11-93", "11/9", "11/993", "x1/93"}) {
        EXPECT_FALSE(parse_month(bad, today)) << bad;
    }
}

// Today 03/15/94, the period 11/93 to 02/94: the 1993 history holds November and December, the
// 1994 history January and February; October and March fall outside.
TEST(SalesTax, APeriodAcrossTheYearsEnd) {
    BooksTestApp t({1994, 3, 15});
    t.write_books_customers({addressed("Adams Bo"), addressed("Brown Al")});
    // The October lines would add 4500 taxable and 270 tax if the start of the period were not
    // kept to.
    t.write_history(0,
                    {charge("10/05/93", "Monthly Pool Service for OCT", 4500, 4500, "Y"),
                     charge("10/05/93", "Tax charged", 270, 4770),
                     charge("11/05/93", "Monthly Pool Service for NOV", 4500, 9270, "Y"),
                     charge("11/05/93", "Tax charged", 270, 9540), payment("11/20/93", 4770, 4770),
                     charge("12/05/93", "Monthly Pool Service for DEC", 4500, 9270, "Y"),
                     charge("12/05/93", "Tax charged", 270, 9540)},
                    "93");
    // The carried balance of 9540 repeats what 1993 already counted, so it adds nothing to
    // January. The service call has no Y and stays out of February's taxable sales.
    t.write_history(0,
                    {testing::carried(9540, "01/01/94", "93"),
                     charge("01/05/94", "Monthly Pool Service for JAN", 4500, 14040, "Y"),
                     charge("01/05/94", "Tax charged", 270, 14310), payment("01/25/94", 9540, 4770),
                     charge("02/05/94", "Service call", 5000, 9770)},
                    "94");
    t.write_current(0, {payment("03/02/94", 100, 9670)});
    // A small y marks a taxable charge as well, so February has 2000 taxable, all from this second
    // customer.
    t.write_history(1,
                    {charge("02/10/94", "Filter", 2000, 2000, "y"),
                     charge("02/10/94", "Tax charged", 120, 2120), payment("02/15/94", 1000, 1120)},
                    "94");

    const SalesTax tax = sales_tax(t.sources(), {1993, 11}, {1994, 2});
    ASSERT_EQ(tax.months.size(), 4u);
    // Packs a month into one number, 1993 and 11 giving 199311, so that a whole row compares as
    // one vector.
    const auto row = [](const MonthTax& m) {
        return std::vector<std::int32_t>{m.month.year * 100 + m.month.month, m.taxable, m.tax,
                                         m.received};
    };
    EXPECT_EQ(row(tax.months[0]), (std::vector<std::int32_t>{199311, 4500, 270, 4770}));
    EXPECT_EQ(row(tax.months[1]), (std::vector<std::int32_t>{199312, 4500, 270, 0}));
    EXPECT_EQ(row(tax.months[2]), (std::vector<std::int32_t>{199401, 4500, 270, 9540}));
    EXPECT_EQ(row(tax.months[3]), (std::vector<std::int32_t>{199402, 2000, 120, 1000}));
    // The total carries the last month of the period. Its sums run over both customers: 3 x 4500 +
    // 2000 = 15500 taxable, 3 x 270 + 120 = 930 tax, and 4770 + 0 + 9540 + 1000 = 15310 received.
    EXPECT_EQ(row(tax.total), (std::vector<std::int32_t>{199402, 15500, 930, 15310}));
    EXPECT_EQ(sales_tax_csv(tax),
              "month,taxable sales,tax charged,payments received\r\n"
              "11/1993,45.00,2.70,47.70\r\n"
              "12/1993,45.00,2.70,0.00\r\n"
              "01/1994,45.00,2.70,95.40\r\n"
              "02/1994,20.00,1.20,10.00\r\n"
              "total,155.00,9.30,153.10\r\n");
}

TEST(SalesTax, TheCurrentMonthComesFromTheCurrentAccountFiles) {
    BooksTestApp t({1994, 3, 15});
    t.write_books_customers({addressed("Adams Bo")});
    t.write_current(0, {charge("03/01/94", "Filter", 1000, 1000, "Y"),
                        charge("03/01/94", "Tax charged", 60, 1060), payment("03/02/94", 1060, 0)});
    const SalesTax tax = sales_tax(t.sources(), {1994, 3}, {1994, 3});
    ASSERT_EQ(tax.months.size(), 1u);
    // No history file is written here, so these sums can come only from the current account.
    EXPECT_EQ(tax.total.taxable, 1000);
    EXPECT_EQ(tax.total.tax, 60);
    EXPECT_EQ(tax.total.received, 1060);
}

}  // namespace
}  // namespace varn

/*
 * Gives date_parts fixed clocks and compares every text it returns, along with the month index,
 * with a table of expected values. The index counts months from 0, while the month texts count
 * from 01.
 */
#include "common/dates.h"

#include <gtest/gtest.h>

namespace varn {
namespace {

TEST(DateParts, FillsEveryTextFromTheClock) {
    struct Case {
        Date date;
        DateTexts expected;
    };
    // March gives next month "04" but index 2. December wraps to "01" with index 11, 1999 is
    // followed by "00" and "2000", and 2099 by "00" and "2100".
    const Case cases[] = {
        {{1993, 3, 15}, {"93", "94", "1993", "1994", "03/15/93", "04", 2}},
        {{1999, 12, 31}, {"99", "00", "1999", "2000", "12/31/99", "01", 11}},
        {{2000, 2, 1}, {"00", "01", "2000", "2001", "02/01/00", "03", 1}},
        {{2009, 1, 5}, {"09", "10", "2009", "2010", "01/05/09", "02", 0}},
        {{2099, 11, 30}, {"99", "00", "2099", "2100", "11/30/99", "12", 10}},
    };
    for (const Case& c : cases) {
        const DateTexts texts = date_parts(FixedClock(c.date));
        SCOPED_TRACE(c.expected.today);
        EXPECT_EQ(texts.two_digit_year, c.expected.two_digit_year);
        EXPECT_EQ(texts.next_two_digit_year, c.expected.next_two_digit_year);
        EXPECT_EQ(texts.four_digit_year, c.expected.four_digit_year);
        EXPECT_EQ(texts.next_four_digit_year, c.expected.next_four_digit_year);
        EXPECT_EQ(texts.today, c.expected.today);
        EXPECT_EQ(texts.next_month, c.expected.next_month);
        EXPECT_EQ(texts.month_index, c.expected.month_index);
    }
}

}  // namespace
}  // namespace varn

/*
 * Checks the date texts made from a fixed clock and the test that accepts or refuses typed
 * MM/DD/YY dates.
 */
#include "common/dates.h"

#include <gtest/gtest.h>

namespace varn {
namespace {

// month_index counts from 0 while next_month is written from 01, so March gives 2 and "04".
// December wraps to "01", and the year after 1999 is "00" in two digits but "2000" in four.
TEST(DateParts, FillsEveryTextFromTheClock) {
    struct Case {
        Date date;
        DateTexts expected;
    };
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

// The form is strict: eight characters, two digits for each part, slashes between them. Year 00
// counts as a common year, so 02/29/00 is refused while 02/29/96 and 02/29/04 pass.
TEST(CalendarDate, OnlyARealDayWrittenMonthDayYear) {
    for (const char* date :
         {"03/15/93", "01/01/00", "12/31/99", "02/29/96", "02/28/00", "04/30/93", "02/29/04"}) {
        EXPECT_TRUE(is_calendar_date(date)) << date;
    }
    for (const char* date :
         {"13/45/94", "00/10/93", "10/00/93", "04/31/93", "02/29/93", "02/30/96", "02/29/00",
          "00/00/00", "abc", "020794", "02-07-94", "2/7/94", " 2/ 7/94", "03/15/9", "03/15/93 ",
          "03/15/1993", "03/1a/93", "", "        "}) {
        EXPECT_FALSE(is_calendar_date(date)) << date;
    }
}

}  // namespace
}  // namespace varn

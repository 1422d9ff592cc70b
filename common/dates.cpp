/*
 * Reads the clock once and derives all the date texts from that one date, so they agree with each
 * other even if midnight passes meanwhile.
 */
#include "common/dates.h"

#include <cstdio>

namespace varn {

namespace {

std::string two_digits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::string four_digits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", value);
    return text;
}

}  // namespace

DateTexts date_parts(const Clock& clock) {
    const Date date = clock.today();
    DateTexts texts;
    texts.two_digit_year = two_digits(date.year % 100);
    // The remainder is taken after adding one: 1999 gives 2000 % 100 = 0, printed "00".
    texts.next_two_digit_year = two_digits((date.year + 1) % 100);
    texts.four_digit_year = four_digits(date.year);
    texts.next_four_digit_year = four_digits(date.year + 1);
    texts.today = two_digits(date.month) + "/" + two_digits(date.day) + "/" + texts.two_digit_year;
    // Month 12 wraps to "01".
    texts.next_month = date.month == 12 ? "01" : two_digits(date.month + 1);
    texts.month_index = static_cast<std::int16_t>(date.month - 1);
    return texts;
}

}  // namespace varn

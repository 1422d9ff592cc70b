/*
 * Makes the date texts of a run from the clock and checks dates given as text. date_parts reads
 * the clock once, so that all its texts belong to the same day. is_calendar_date takes a text
 * apart with two_digit_number and measures the day against days_in_month.
 */
#include "common/dates.h"

#include <cstdio>

namespace varn {

namespace {

// Pads but does not cut: 100 would give three digits, so date_parts takes years % 100 first.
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

// The number of two digits at the start of the text, or -1.
int two_digit_number(std::string_view text) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (text.size() < 2 || !digit(text[0]) || !digit(text[1])) return -1;
    return (text[0] - '0') * 10 + (text[1] - '0');
}

int days_in_month(int month, int year) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

bool is_calendar_date(std::string_view text) {
    if (text.size() != 8 || text[2] != '/' || text[5] != '/') return false;
    const int month = two_digit_number(text.substr(0, 2));
    const int day = two_digit_number(text.substr(3, 2));
    const int year = two_digit_number(text.substr(6, 2));
    // The -1 of two_digit_number for anything but digits is refused here. The month must be in
    // range before days_in_month uses it as an index. 04/31/93 passes this line and fails the
    // next, as 31 > 30.
    if (month < 1 || month > 12 || day < 1 || year < 0) return false;
    return day <= days_in_month(month, 1900 + year);
}

DateTexts date_parts(const Clock& clock) {
    const Date date = clock.today();
    DateTexts texts;
    texts.two_digit_year = two_digits(date.year % 100);
    texts.next_two_digit_year = two_digits((date.year + 1) % 100);
    texts.four_digit_year = four_digits(date.year);
    texts.next_four_digit_year = four_digits(date.year + 1);
    texts.today = two_digits(date.month) + "/" + two_digits(date.day) + "/" + texts.two_digit_year;
    texts.next_month = date.month == 12 ? "01" : two_digits(date.month + 1);
    texts.month_index = static_cast<std::int16_t>(date.month - 1);
    return texts;
}

}  // namespace varn

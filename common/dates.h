#pragma once
// The date texts of a run, taken from the clock once at start-up. Two-digit years are always
// two digits (1999 gives "99", 2000 gives "00"): file names and date fields rely on the width.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace varn {

struct DateTexts {
    std::string two_digit_year;        // "93"
    std::string next_two_digit_year;   // "94"
    std::string four_digit_year;       // "1993"
    std::string next_four_digit_year;  // "1994"
    std::string today;                 // "03/15/93": month, day, two-digit year
    std::string next_month;            // "04"; "01" in December
    std::int16_t month_index = 0;      // 0 for January
};

DateTexts date_parts(const Clock& clock);

// Whether the text is a day of the calendar written MM/DD/YY. The year is 19YY, as the two-digit
// years of the files sort and compare as one century: 02/29/00 is no date.
bool is_calendar_date(std::string_view text);

}  // namespace varn

#pragma once
// Money amounts are signed 32-bit counts of cents; this is their printed form on bills and
// reports.
#include <cstdint>
#include <string>
#include <string_view>

namespace varn {

// "$", the dollars (none below one dollar, "0" for zero), ".", two cents digits, right-justified
// in 9 characters; a negative amount prints its absolute value followed by " CR" in 12.
// Amounts beyond $99999.99 make the text longer than its field: it grows, it is never cut.
std::string money_text(std::int32_t cents);

// Reads a money text back, from its "$" up to the first blank (so " CR" is not read and the
// value is the absolute one). Only two digits after the point count; a value beyond the
// 32-bit range reads as the nearest limit.
std::int32_t money_text_to_cents(std::string_view text);

}  // namespace varn

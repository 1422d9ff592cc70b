#pragma once
// The sales tax of a period of months, for the tax return: per month the taxable sales (the
// billed amounts of the lines marked taxed), the tax charged on them ("Tax charged" entries)
// and the payments received, read from each year's history files and the current month.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "books/book_sources.h"

namespace varn {

struct Month {
    int year = 0;
    int month = 0;  // 1 to 12
    auto operator<=>(const Month&) const = default;
};

// "11/93" or "11/1993": a month, "/" and a year of two or four digits, a two-digit year in the
// century that puts it no later than the year after today's.
std::optional<Month> parse_month(std::string_view text, const Date& today);
std::string month_text(const Month& month);  // "11/1993"

struct MonthTax {
    Month month;
    std::int32_t taxable = 0;
    std::int32_t tax = 0;
    std::int32_t received = 0;
};

struct SalesTax {
    std::vector<MonthTax> months;  // from the first month to the last, each once
    MonthTax total;                // its month is the last one
    CustomerPass customers;
};

// Empty months when last comes before first. An entry counts in the month its date names; an
// entry whose date names no day is not counted.
SalesTax sales_tax(const BookSources& sources, const Month& first, const Month& last);

// The CSV: a header, one row per month, a totals row.
std::string sales_tax_csv(const SalesTax& tax);

}  // namespace varn

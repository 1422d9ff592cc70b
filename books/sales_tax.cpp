/*
 * Adds up taxable sales, tax and payments per month for a period, and writes the result as CSV.
 * One row is laid out for each month first; then each customer's history files and, where the
 * period reaches the present year, the current account file are passed through one shared function
 * that finds an entry's row from its date. Totals are summed from the finished rows, so they agree
 * with them.
 */
#include "books/sales_tax.h"

#include <charconv>

#include "books/csv.h"
#include "common/text.h"

namespace varn {
namespace {

// Counts both ends: 11/1993 to 2/1994 is 12 + 2 - 11 + 1 = 4. With last before first the result
// can be zero or negative, so callers test the order beforehand.
int month_count(const Month& first, const Month& last) {
    return (last.year - first.year) * 12 + last.month - first.month + 1;
}

// Leaves the month of the row added to as it is.
void add(MonthTax& to, const MonthTax& from) {
    to.taxable = add_to_balance(to.taxable, from.taxable, 0);
    to.tax = add_to_balance(to.tax, from.tax, 0);
    to.received = add_to_balance(to.received, from.received, 0);
}

bool is_taxed(const AccountEntry& entry) {
    return !entry.tax_flag.empty() && ascii_upper(entry.tax_flag[0]) == 'Y';
}

}  // namespace

std::optional<Month> parse_month(std::string_view text, const Date& today) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view month_part = text.substr(0, slash);
    const std::string_view year_part = text.substr(slash + 1);
    int month = 0;
    int year = 0;
    const auto read = [](std::string_view digits, int& value) {
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // Reading must use up the whole part, so "1x" is refused instead of being taken as 1.
        return error == std::errc() && end == digits.data() + digits.size();
    };
    if (month_part.empty() || month_part.size() > 2 || !read(month_part, month))
        return std::nullopt;
    if ((year_part.size() != 2 && year_part.size() != 4) || !read(year_part, year)) {
        return std::nullopt;
    }
    if (month < 1 || month > 12) return std::nullopt;
    if (year_part.size() == 2) {
        // Tries today's century first. In 2024 "25" gives 2025, which is kept, while "93" gives
        // 2093, later than 2025, and so becomes 1993.
        year += today.year - today.year % 100;
        if (year > today.year + 1) year -= 100;
    }
    return Month{year, month};
}

std::string month_text(const Month& month) {
    const std::string mm =
        month.month < 10 ? "0" + std::to_string(month.month) : std::to_string(month.month);
    return mm + "/" + std::to_string(month.year);
}

SalesTax sales_tax(const BookSources& sources, const Month& first, const Month& last) {
    SalesTax result;
    if (last < first) return result;
    const int count = month_count(first, last);
    result.months.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Counts months from January of the first year: for a period from 11/1993 the third row
        // has index 12, which gives year 1993 + 1 and month 1.
        const int index = first.month - 1 + i;
        result.months[static_cast<std::size_t>(i)].month = {first.year + index / 12,
                                                            index % 12 + 1};
    }
    const auto count_entry = [&](const AccountEntry& entry) {
        const std::optional<Date> date = ledger_date(entry.date, sources.today);
        if (!date) return;
        const Month month{date->year, date->month};
        // The files hold whole years or other months as well; this test also keeps the row index
        // below within the table.
        if (month < first || last < month) return;
        MonthTax& row = result.months[static_cast<std::size_t>(month_count(first, month) - 1)];
        // The tests are independent: a line may add to the taxable sum, to the tax or to neither,
        // and its payment is counted in any case.
        if (is_taxed(entry)) row.taxable = add_to_balance(row.taxable, entry.billed, 0);
        if (is_tax_entry(entry)) row.tax = add_to_balance(row.tax, entry.billed, 0);
        row.received = add_to_balance(row.received, entry.paid, 0);
    };
    // Each year's history holds its closed months; the months not yet closed are in the
    // current account files.
    const bool current_in_period = last.year >= sources.today.year;
    // Files are taken by year, not by month, so 11/1993 to 2/1994 reads a customer's histories of
    // 93 and 94 once each.
    result.customers = for_each_customer(sources, [&](std::int32_t number, const CustomerRecord*) {
        for (int year = first.year; year <= last.year; ++year) {
            for_each_entry(
                sources.files,
                history_account_file_name(sources.data_path, two_digit_year(year), number),
                count_entry);
        }
        if (current_in_period) {
            for_each_entry(sources.files, current_account_file_name(sources.data_path, number),
                           count_entry);
        }
    });
    result.total.month = last;
    for (const MonthTax& month : result.months) add(result.total, month);
    return result;
}

// With no months the header and a totals row of zeros are still written.
std::string sales_tax_csv(const SalesTax& tax) {
    std::string out;
    append_csv_row(out, {"month", "taxable sales", "tax charged", "payments received"});
    for (const MonthTax& month : tax.months) {
        append_csv_row(out, {month_text(month.month), decimal_money(month.taxable),
                             decimal_money(month.tax), decimal_money(month.received)});
    }
    append_csv_row(out, {"total", decimal_money(tax.total.taxable), decimal_money(tax.total.tax),
                         decimal_money(tax.total.received)});
    return out;
}

}  // namespace varn

/*
 * Gathers what the books need from App into one BookSources, and turns date texts and ledger files
 * into values that can be counted with. ledger_date reads its text from left to right:
 * leading_number and take_separator shorten the same view, so the order of the calls is the order
 * of the parts. days_between subtracts two day_number values. read_year_ledger fills a YearLedger,
 * whose entries ledger_balance then runs through in the order they were read.
 */
#include "books/book_sources.h"

#include <charconv>

#include "program/app.h"

namespace varn {
namespace {

bool is_leap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : days[month - 1];
}

// Days since 1 March of year 0, the civil calendar's count (leap days at the end of a year).
long day_number(const Date& date) {
    // January and February count as months 10 and 11 of the year before and March as month 0, so a
    // leap day is the last day of its year.
    const long year = date.month <= 2 ? date.year - 1 : date.year;
    const long month = date.month <= 2 ? date.month + 9 : date.month - 3;
    // (153 * month + 2) / 5 is the days before the month, counted from March: 31 for April (month
    // 1), 61 for May (month 2).
    return 365 * year + year / 4 - year / 100 + year / 400 + (153 * month + 2) / 5 + date.day - 1;
}

// The number that starts text, one or two digits, and what follows it.
std::optional<int> leading_number(std::string_view& text) {
    int value = 0;
    const char* end = text.data() + std::min<std::size_t>(text.size(), 2);
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop == text.data()) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(stop - text.data()));
    return value;
}

bool take_separator(std::string_view& text) {
    if (text.empty() || (text[0] != '/' && text[0] != '-')) return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

BookSources book_sources(App& app) {
    return {.files = app.files,
            .data_path = app.configuration.data_path,
            .today = app.clock.today(),
            .today_text = app.dates.today,
            .service_message = app.configuration.service_message,
            .before_after = app.configuration.before_after,
            .heading = app.configuration_texts.heading};
}

std::string two_digit_year(int year) {
    // The second % keeps a negative year in range: -7 gives 93.
    const int digits = ((year % 100) + 100) % 100;
    return {static_cast<char>('0' + digits / 10), static_cast<char>('0' + digits % 10)};
}

std::optional<Date> ledger_date(std::string_view text, const Date& today) {
    const std::optional<int> month = leading_number(text);
    if (!month || !take_separator(text)) return std::nullopt;
    const std::optional<int> day = leading_number(text);
    if (!day || !take_separator(text)) return std::nullopt;
    const std::optional<int> year = leading_number(text);
    // The month must be in range before days_in_month uses it as an index.
    if (!year || *month < 1 || *month > 12) return std::nullopt;
    int full_year = today.year - today.year % 100 + *year;
    // With today in 1993, 94 stays 1994, while 95 would be 1995 and becomes 1895. The day is
    // checked after this, since 29 February depends on the full year.
    if (full_year > today.year + 1) full_year -= 100;
    if (*day < 1 || *day > days_in_month(full_year, *month)) return std::nullopt;
    return Date{full_year, *month, *day};
}

int days_between(const Date& from, const Date& to) {
    return static_cast<int>(day_number(to) - day_number(from));
}

void read_year_ledger(const BookSources& sources, const std::string& year, std::int32_t number,
                      bool with_current, YearLedger& ledger) {
    ledger.entries.clear();
    // Makes the callback for one file: place is copied into it, and the entries go to ledger by
    // reference.
    const auto keep = [&ledger](EntryPlace place) {
        return [&ledger, place](const AccountEntry& entry) {
            ledger.entries.push_back({entry, place});
        };
    };
    ledger.history =
        for_each_entry(sources.files, history_account_file_name(sources.data_path, year, number),
                       keep(EntryPlace::history));
    ledger.current =
        with_current
            ? for_each_entry(sources.files, current_account_file_name(sources.data_path, number),
                             keep(EntryPlace::this_month))
            : LedgerStatus::missing;
}

std::int32_t ledger_balance(const YearLedger& ledger) {
    std::int32_t balance = 0;
    for (const YearEntry& line : ledger.entries) balance = balance_after(balance, line.entry);
    return balance;
}

}  // namespace varn

#pragma once
// Who owes what, and for how long: each customer's balance split by the age of the charges
// still unpaid. Payments and credits are set against the oldest charges first, so what is
// unpaid is the newest charges that the balance reaches back to; the balance carried into the
// year counts as a charge of 1 January.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "books/book_sources.h"

namespace varn {

// The columns of the aging: the current month, then 1-30, 31-60, 61-90 and over 90 days.
inline constexpr std::size_t age_columns = 5;
using AgeCents = std::array<std::int32_t, age_columns>;

// The column of a charge of that date on today: the current month (or a later date) first,
// then by the days it is old.
std::size_t age_column(const Date& charged, const Date& today);

// The balance (the last of the year's ledger) split into the columns. A balance of 0 or less
// has no column; one that the charges do not reach the whole of puts the rest with the oldest
// charge's column (over 90 days when there is none).
struct Aging {
    std::int32_t balance = 0;
    AgeCents columns{};
};

Aging age_ledger(const YearLedger& ledger, const Date& today, int year);

// One customer who owes: a balance above 0.
struct Owing {
    std::int32_t number = 0;
    std::string name;
    std::string sort_name;
    std::string maintainer;
    Aging aging;
};

// Visits every customer of the current year who owes, in number order, and gives the pass's
// status. Customers whose record cannot be read are passed over and counted.
struct OwingPass {
    CustomerPass customers;
    std::int32_t unreadable_records = 0;
};

template <typename Visit>
OwingPass for_each_owing(const BookSources& sources, Visit&& visit) {
    OwingPass pass;
    const int year = sources.today.year;
    const std::string yy = two_digit_year(year);
    YearLedger ledger;
    Owing owing;
    pass.customers =
        for_each_customer(sources, [&](std::int32_t number, const CustomerRecord* record) {
            if (record == nullptr) {
                ++pass.unreadable_records;
                return;
            }
            read_year_ledger(sources, yy, number, true, ledger);
            owing.aging = age_ledger(ledger, sources.today, year);
            if (owing.aging.balance <= 0) return;
            owing.number = number;
            owing.name = record->name;
            owing.sort_name = record->sort_name;
            owing.maintainer = record->maintainer;
            visit(static_cast<const Owing&>(owing));
        });
    return pass;
}

// What the totals line shows: each column and the balance, added up.
struct OwingTotals {
    std::int32_t balance = 0;
    AgeCents columns{};
    void add(const Aging& aging);
};

// The whole list, for the screen and the printout.
std::vector<Owing> owing_list(const BookSources& sources, OwingPass* pass = nullptr);

// Orders of the list: by amount owed (largest first), by sort name, by number, by maintainer
// (then sort name). Every order ends in the customer number, so it is the same every time.
enum class OwingOrder { amount, name, number, maintainer };
void sort_owing(std::vector<Owing>& list, OwingOrder order);

}  // namespace varn

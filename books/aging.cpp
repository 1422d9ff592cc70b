/*
 * Splits a customer's balance over age columns by walking the year's charges from newest to oldest
 * until the balance is used up. charges_of turns the ledger into dated amounts, age_ledger spends
 * the balance on them and age_column picks the column for each. The columns of a positive balance
 * add up to that balance. owing_list gathers the results of for_each_owing, which calls age_ledger
 * for each customer it can read, and sort_owing puts them in order.
 */
#include "books/aging.h"

#include <algorithm>
#include <tuple>

namespace varn {
namespace {

struct Charge {
    Date date;
    std::int32_t cents = 0;
};

// The charges of the year in ledger order. An entry whose date names no day takes the date of
// the entry before it, 1 January for the first.
std::vector<Charge> charges_of(const YearLedger& ledger, const Date& today, int year) {
    std::vector<Charge> charges;
    Date last{year, 1, 1};
    for (const YearEntry& line : ledger.entries) {
        const AccountEntry& entry = line.entry;
        // Payments move this date on too, so a later charge with an unreadable date takes the date
        // of the payment before it.
        if (const std::optional<Date> date = ledger_date(entry.date, today)) last = *date;
        // A carried-forward line has its amount in the due field only, so that field is the
        // charge; a credit or zero carried in adds none.
        if (is_carried_forward(entry) && has_no_amounts(entry)) {
            if (entry.due > 0) charges.push_back({Date{year, 1, 1}, entry.due});
        } else if (entry.billed > 0) {
            charges.push_back({last, entry.billed});
        }
    }
    return charges;
}

}  // namespace

std::size_t age_column(const Date& charged, const Date& today) {
    // With today 15 March 1993, a charge of 1 March stays in column 0, while one of 20 February is
    // 23 days old and goes to column 1.
    if (std::tie(charged.year, charged.month) >= std::tie(today.year, today.month)) return 0;
    const int days = days_between(charged, today);
    if (days <= 30) return 1;
    if (days <= 60) return 2;
    if (days <= 90) return 3;
    return 4;
}

Aging age_ledger(const YearLedger& ledger, const Date& today, int year) {
    Aging aging{.balance = ledger_balance(ledger)};
    if (aging.balance <= 0) return aging;
    const std::vector<Charge> charges = charges_of(ledger, today, year);
    std::int32_t left = aging.balance;
    // A balance of 6000 on 15 March against 4500 billed on 1 February and 4500 on 1 March puts
    // 4500 in column 0, then the remaining 1500 in column 2 (42 days).
    for (auto charge = charges.rbegin(); charge != charges.rend() && left > 0; ++charge) {
        const std::int32_t unpaid = std::min(left, charge->cents);
        aging.columns[age_column(charge->date, today)] += unpaid;
        left -= unpaid;
    }
    if (left > 0) {
        const std::size_t oldest =
            charges.empty() ? age_columns - 1 : age_column(charges.front().date, today);
        aging.columns[oldest] += left;
    }
    return aging;
}

void OwingTotals::add(const Aging& aging) {
    balance = add_to_balance(balance, aging.balance, 0);
    for (std::size_t c = 0; c < age_columns; ++c) {
        columns[c] = add_to_balance(columns[c], aging.columns[c], 0);
    }
}

std::vector<Owing> owing_list(const BookSources& sources, OwingPass* pass) {
    std::vector<Owing> list;
    // The list needs its own copy of each customer, since for_each_owing fills one Owing again and
    // again.
    const OwingPass done =
        for_each_owing(sources, [&list](const Owing& owing) { list.push_back(owing); });
    if (pass != nullptr) *pass = done;
    return list;
}

void sort_owing(std::vector<Owing>& list, OwingOrder order) {
    // Parts that an order doesn't use are the same for every customer, so the comparison falls
    // through to the next part. The negated balance puts 9000 (-9000) ahead of 4500 (-4500).
    const auto key = [order](const Owing& owing) {
        const std::int32_t amount = order == OwingOrder::amount ? -owing.aging.balance : 0;
        const std::string_view none;
        const std::string_view first =
            order == OwingOrder::maintainer ? std::string_view(owing.maintainer) : none;
        const std::string_view name = order == OwingOrder::number || order == OwingOrder::amount
                                          ? none
                                          : std::string_view(owing.sort_name);
        return std::tuple(amount, first, name, owing.number);
    };
    std::sort(list.begin(), list.end(),
              [&key](const Owing& a, const Owing& b) { return key(a) < key(b); });
}

}  // namespace varn

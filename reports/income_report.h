#pragma once
// The income report: one page of four quarters, the money received and the sales tax charged
// in the closed months of a year (its history files), the money received in the current month
// (the current account files), and the income they give.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/printer.h"
#include "records/account_entry.h"
#include "records/customer_file.h"
#include "reports/report_sources.h"
#include "screen/menu.h"

namespace varn {

struct App;

// Cents received and taxes charged, quarters 1 to 4 at 0 to 3.
struct QuarterTotals {
    std::array<std::int32_t, 4> received{};
    std::array<std::int32_t, 4> taxes{};
};

enum class LedgerKind { history, current };

// The quarter of a date from its first characters, the year not looked at: 1 to 4, or 0 when
// the date names no month (00/00/00, blanks).
int quarter_of(std::string_view date);

// A "Tax charged" entry adds its billed amount to its quarter's taxes; any other entry adds its
// paid amount to the quarter's received money.
void add_to_quarter(const AccountEntry& entry, QuarterTotals& totals);

// Adds up the ledgers of the kind (the year's history files, or the current account files,
// where the year is not used) of every customer, active or not, from customer 0 until a read of
// the open customer file fails; that read's status (outside_file past the last customer).
CustomerFileStatus add_up_quarters(const ReportSources& sources, CustomerFile& customers,
                                   const std::string& year, LedgerKind kind, QuarterTotals& totals);

// The page for the year covered ("1993"): Billed and Taxes from the history, Paid not billed
// from the current month, and Total Income, Billed - Taxes + Paid not billed.
void print_income_page(const ReportSources& sources, const std::string& year_covered,
                       const QuarterTotals& history, const QuarterTotals& current_month,
                       Printer& printer);

// The year form, the pass over that year's history, the pass over the current month when the
// year is the current one, and the page. Stays in the print menu.
MenuOutcome print_income_report(App& app);

}  // namespace varn

#pragma once
// Who owes what on the screen: the list of every customer with a balance, sorted by the amount
// owed, with the totals of each column. Keys sort it by name, number or maintainer, show one
// maintainer's customers, print it, and Enter shows a customer's ledger lines of the year.
#include <optional>
#include <string>
#include <vector>

#include "books/aging.h"
#include "platform/printer.h"
#include "screen/menu.h"

namespace varn {

struct App;

// A row of the list and of its printout: number, name, balance and the five columns.
std::string owing_line(std::int32_t number, std::string_view name, std::int32_t balance,
                       const AgeCents& columns);
// The head of the columns above those rows.
std::string owing_column_head();

// A customer's ledger of the year as read-only lines, history then this month, each with its
// date, description, billed, paid and due.
std::string ledger_lines_text(const YearLedger& ledger);

// The list as shown, printed: its rows and their totals, the title naming the maintainer whose
// customers alone are shown.
void print_owing_list(const BookSources& sources, const std::vector<Owing>& shown,
                      const std::optional<std::string>& maintainer, Printer& printer);

MenuOutcome show_who_owes(App& app);

}  // namespace varn

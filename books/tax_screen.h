#pragma once
// The sales tax of a period on the screen: the two months asked in a form, then the table of
// the months and their totals, printed when the owner asks.
#include <string>
#include <vector>

#include "books/sales_tax.h"
#include "platform/printer.h"
#include "screen/menu.h"

namespace varn {

struct App;

// The table's column head and rows, one per month and the totals, as shown and printed.
std::string tax_column_head();
std::vector<std::string> tax_lines(const SalesTax& tax);
// The table printed, titled with the period from first to last.
void print_sales_tax(const BookSources& sources, const SalesTax& tax, const Month& first,
                     const Month& last, Printer& printer);

MenuOutcome show_sales_tax(App& app);

}  // namespace varn

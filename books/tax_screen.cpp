/*
 * Asks for a first and a last month, adds up the sales tax between them and shows the result as a
 * table that can also be printed. show_sales_tax drives it: the two texts from ask_period are
 * parsed into months, sales_tax does the sums, and tax_lines sets them out under tax_column_head.
 * The window and print_sales_tax work from the same SalesTax, so paper and screen show the same
 * figures.
 */
#include "books/tax_screen.h"

#include "books/book_printout.h"
#include "books/books_help.h"
#include "common/money.h"
#include "common/page_driver.h"
#include "common/text.h"
#include "program/app.h"
#include "screen/form.h"

namespace varn {
namespace {

constexpr Placement period_place{.row = 7,
                                 .column = 16,
                                 .frame = FrameStyle::form,
                                 .height = 5,
                                 .width = 46,
                                 .title = "Sales tax for a period"};
constexpr PopupPlacement table_place{
    .row = 3, .column = 8, .height = 16, .width = 62, .attr = 0x1F, .frame = FrameStyle::list};

// A label of 10 columns and three amounts of 2 + 12 make 52 columns, as do the 10 + 3 * 14 of
// tax_column_head; change both together. The resize pads a short label and would cut one longer
// than 10.
std::string tax_row(std::string_view label, const MonthTax& month) {
    std::string row(label);
    row.resize(10, ' ');
    for (const std::int32_t cents : {month.taxable, month.tax, month.received}) {
        row += "  ";
        row += right_justify(12, money_text(cents));
    }
    return row;
}

// The two months, as typed. As every form of the programs, it is left with Esc to go on.
void ask_period(App& app, std::string& from, std::string& to) {
    Form form(app.screen);
    form.add("@p[1,2]From the month (MM/YY):");
    form.add("@p[1,30]@fd[@[7,#]]", {bind::text(from), "The first month of the period: 11/93"});
    form.add("@p[3,2]To the month (MM/YY):");
    form.add("@p[3,30]@fd[@[7,#]]", {bind::text(to), "The last month of the period: 02/94"});
    form.execute(period_place);
}

}  // namespace

std::string tax_column_head() {
    return "Month     " + right_justify(14, "Taxable sales") + right_justify(14, "Tax charged") +
           right_justify(14, "Payments");
}

std::vector<std::string> tax_lines(const SalesTax& tax) {
    std::vector<std::string> lines;
    for (const MonthTax& month : tax.months)
        lines.push_back(tax_row(month_text(month.month), month));
    lines.push_back(tax_row("Total", tax.total));
    return lines;
}

void print_sales_tax(const BookSources& sources, const SalesTax& tax, const Month& first,
                     const Month& last, Printer& printer) {
    print_book_lines(
        sources, {"SALES TAX " + month_text(first) + " TO " + month_text(last), tax_column_head()},
        tax_lines(tax), printer);
}

MenuOutcome show_sales_tax(App& app) {
    const BookSources sources = book_sources(app);
    const Month now{sources.today.year, sources.today.month};
    // The form starts with January up to the current month: in March 1993 the fields hold 01/93
    // and 03/93.
    std::string from = format_text("01/%s", app.dates.two_digit_year.c_str());
    std::string to = format_text("%02d/%s", now.month, app.dates.two_digit_year.c_str());
    ask_period(app, from, to);
    trim_trailing_blanks(from);
    trim_trailing_blanks(to);
    const std::optional<Month> first = parse_month(from, sources.today);
    const std::optional<Month> last = parse_month(to, sources.today);
    // The empty results are tested before the comparison reads them. Equal months pass, so 03/93
    // to 03/93 is a period of one month, while 03/93 to 01/93 gets the message and nothing is
    // added up.
    if (!first || !last || *last < *first) {
        app.popups.message_box("A period is two months, MM/YY, the first not after the second.",
                               {.width = 30});
        return MenuOutcome::stay;
    }
    // The notice is put up and the screen refreshed before the sums begin, and it is removed
    // before the table's window opens.
    app.popups.notice("Adding up the sales tax ...", {.width = 30});
    app.screen.refresh();
    const SalesTax tax = sales_tax(sources, *first, *last);
    app.popups.remove_notice();
    std::string text = tax_column_head() + "\n";
    for (const std::string& line : tax_lines(tax)) text += line + "\n";
    app.popups.text_window("SALES TAX " + month_text(*first) + " TO " + month_text(*last), text,
                           table_place, books_help_chapter, books_tax_entry);
    if (app.popups.ask_yes_no("Should I print the sales tax ?")) {
        print_sales_tax(sources, tax, *first, *last, app.printer);
    }
    return MenuOutcome::stay;
}

}  // namespace varn

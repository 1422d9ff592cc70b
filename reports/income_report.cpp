/*
 * Reads the ledgers of one customer after another, sorts their entries into quarters by the month
 * in the date, and prints the sums as one page. print_income_report asks for the year and makes
 * one pass over the history files, then a second over the current account files only if the
 * current year was chosen. Each pass opens the shared customer file, counts customer numbers up
 * until a read fails, and closes the file again. The sums stay in cents in two QuarterTotals,
 * which are kept apart until the page combines them.
 */
#include "reports/income_report.h"

#include <cctype>
#include <string>

#include "accounts/history_view.h"
#include "common/money.h"
#include "common/page_driver.h"
#include "common/printer_codes.h"
#include "customers/customer_access.h"
#include "program/app.h"
#include "program/failure.h"
#include "records/ledger_files.h"

namespace varn {
namespace {

// One stop for each quarter column. The rows put a tab before each amount, so they line up only
// after these stops have been sent.
constexpr std::string_view quarter_tab_stops = printer_code::horizontal_tab_stops<20, 32, 47, 62>;

bool begins_with_one_of(std::string_view date, std::initializer_list<std::string_view> starts) {
    for (const std::string_view start : starts) {
        if (date.starts_with(start)) return true;
    }
    return false;
}

// The year of two digits chosen, in the century that puts it at or before the current year:
// "93" in 1994 is 1993, "99" in 2001 is 1999. Anything else as it was typed.
std::string four_digit_year(const std::string& year, const DateTexts& dates) {
    // isdigit is defined only for values of an unsigned char, hence the cast of a char that may be
    // negative.
    const bool digits = year.size() == 2 && std::isdigit(static_cast<unsigned char>(year[0])) &&
                        std::isdigit(static_cast<unsigned char>(year[1]));
    if (!digits) return year;
    const int current = std::stoi(dates.four_digit_year);
    // For "99" in 2001 this gives 2001 - 1 + 99 = 2099, which lies past the current year, so 100
    // comes off and 1999 is left.
    int chosen = current - current % 100 + std::stoi(year);
    if (chosen > current) chosen -= 100;
    return std::to_string(chosen);
}

// The format must hold exactly four %s, one for each quarter in order. The money texts are
// temporaries that live until the print call returns, which is as long as their pointers are
// needed.
void print_row(PageDriver& page, const char* format, const std::array<std::int32_t, 4>& cents) {
    page.print(format, money_text(cents[0]).c_str(), money_text(cents[1]).c_str(),
               money_text(cents[2]).c_str(), money_text(cents[3]).c_str());
}

// One pass over every customer's ledgers of the kind, the totals untouched when the customer
// file cannot be opened.
void add_up_pass(App& app, const ReportSources& sources, const std::string& year, LedgerKind kind,
                 QuarterTotals& totals) {
    if (open_customer_file(app) != 0) return;
    const CustomerFileStatus status =
        add_up_quarters(sources, app.customers.file, year, kind, totals);
    close_customer_file(app);
    app.popups.remove_notice();
    // Only a wrong fingerprint is told; the read past the last customer is the normal end.
    // Whatever was added before the pass ended stays in the totals.
    if (status == CustomerFileStatus::wrong_fingerprint) show_message(app.popups, Message::e1011);
}

}  // namespace

int quarter_of(std::string_view date) {
    // Months 10 to 12 must be tested first: "11/05/93" also begins with "1" and would otherwise
    // fall into quarter 1.
    if (begins_with_one_of(date, {"10", "11", "12"})) return 4;
    if (begins_with_one_of(date, {"1", "2", "3", "01", "02", "03"})) return 1;
    if (begins_with_one_of(date, {"4", "5", "6", "04", "05", "06"})) return 2;
    if (begins_with_one_of(date, {"7", "8", "9", "07", "08", "09"})) return 3;
    return 0;
}

void add_to_quarter(const AccountEntry& entry, QuarterTotals& totals) {
    const int quarter = quarter_of(entry.date);
    // Quarter 0 has to leave here, as quarter - 1 is an index below.
    if (quarter == 0) return;
    // Only the ledger form's own tax entries: "Tile cleaning" is income.
    const bool tax = entry.description == tax_description;
    std::int32_t& total = tax ? totals.taxes[quarter - 1] : totals.received[quarter - 1];
    total = add_to_balance(total, tax ? entry.billed : entry.paid, 0);
}

CustomerFileStatus add_up_quarters(const ReportSources& sources, CustomerFile& customers,
                                   const std::string& year, LedgerKind kind,
                                   QuarterTotals& totals) {
    CustomerRecord customer;
    // The loop has no bound of its own: the first read that fails ends it. The record read serves
    // only as proof that the customer exists; the ledger's name comes from the number.
    for (std::int32_t number = 0;; ++number) {
        if (sources.progress) sources.progress(number);
        const CustomerFileStatus status = customers.read(number, customer);
        if (status != CustomerFileStatus::ok) return status;
        const std::string name = kind == LedgerKind::history
                                     ? history_account_file_name(sources.data_path, year, number)
                                     : current_account_file_name(sources.data_path, number);
        for_each_entry(sources.files, name,
                       [&](const AccountEntry& entry) { add_to_quarter(entry, totals); });
    }
}

void print_income_page(const ReportSources& sources, const std::string& year_covered,
                       const QuarterTotals& history, const QuarterTotals& current_month,
                       Printer& printer) {
    GatheringPrinter gathered(printer);
    PageDriver page(gathered, {});
    print_report_page_head(gathered, sources.heading);
    const std::string title =
        double_width(format_text("        Income    Report  %s", sources.today.c_str()));
    page.print("\v%s\n\r", title.c_str());
    const std::string covered = double_width(" For the year " + year_covered);
    page.print("%s\v", covered.c_str());
    page.write(quarter_tab_stops);
    page.print("\n\r");
    page.print("\tQuarter 1\tQuarter 2\tQuarter 3\tQuarter 4\n\r\n");
    print_row(page, "Billed\t%s\t%s\t%s\t%s\n\r\n", history.received);
    print_row(page, "Taxes\t%s\t%s\t%s\t%s\n\r\n", history.taxes);
    print_row(page, "Paid not billed\t%s\t%s\t%s\t%s\n\r\n", current_month.received);
    // Wrapping at the 32-bit limits like every stored amount.
    std::array<std::int32_t, 4> income{};
    for (std::size_t q = 0; q < income.size(); ++q) {
        // Received 50000 and current month 10000 with taxes of 3000 give 57000 cents: the third
        // argument is taken off.
        income[q] =
            add_to_balance(history.received[q], current_month.received[q], history.taxes[q]);
    }
    print_row(page, "Total Income\t%s\t%s\t%s\t%s\f", income);
}

MenuOutcome print_income_report(App& app) {
    std::string year = app.dates.two_digit_year;
    ask_history_year(app, year);
    const ReportSources sources = report_sources(app);
    QuarterTotals history;
    add_up_pass(app, sources, year, LedgerKind::history, history);
    // The current month belongs to the current year alone.
    QuarterTotals current_month;
    // For an earlier year no second pass runs, and the zeros of current_month print as the row
    // "Paid not billed".
    if (year == app.dates.two_digit_year)
        add_up_pass(app, sources, year, LedgerKind::current, current_month);
    print_income_page(sources, four_digit_year(year, app.dates), history, current_month,
                      app.printer);
    app.printer.end_job();
    return MenuOutcome::stay;
}

}  // namespace varn

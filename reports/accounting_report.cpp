/*
 * Prints customers' account histories for a year on numbered sheets, after asking which customers
 * to cover. The menu action takes the answers, opens the customer file and starts a loop over
 * customer numbers, which builds a fresh printout for each, so line and page counts start anew.
 * Entries go out one at a time, and the page driver calls back when a sheet is full to print its
 * foot and the next head. The customer file must be open before the loop and is closed after the
 * print job ends.
 */
#include "reports/accounting_report.h"

#include "common/money.h"
#include "common/page_driver.h"
#include "common/printer_codes.h"
#include "common/text.h"
#include "customers/customer_access.h"
#include "customers/customer_selection.h"
#include "program/app.h"
#include "program/failure.h"
#include "records/ledger_files.h"
#include "screen/form.h"

namespace varn {
namespace {

// Line 20 of a sheet is where the entries start; an entry that brings the count to 59 goes on
// the next sheet, printed there without being counted, so a first sheet holds 38 entries and
// every later one 39.
constexpr PageCount ledger_sheet{.limit = 59, .line_count = 20};

constexpr std::string_view column_tab_stops = printer_code::horizontal_tab_stops<10, 45, 59, 69>;

enum class Sheet { first, continued };

class LedgerPrintout {
  public:
    LedgerPrintout(const ReportSources& sources, Printer& printer, const CustomerRecord& customer,
                   std::int32_t number)
        : sources_(sources),
          customer_(customer),
          number_(number),
          title_(double_width("  ACCOUNT RECORDS FOR:")),
          pages_(printer, ledger_sheet) {
        // The callback holds this, so the object must stay where it was built. The foot goes first
        // because it prints the number of the sheet being left, before next_page moves on.
        pages_.on_page_full([this](PageDriver& pages) {
            print_foot();
            print_head(Sheet::continued);
            pages.set_line_count(ledger_sheet.line_count);
            pages.next_page();
        });
    }

    void print(const std::string& history_file) {
        print_head(Sheet::first);
        EntryReader reader(sources_.files, history_file);
        // A status other than ok before the first read: the file could not be opened.
        if (reader.status() != LedgerStatus::ok) {
            pages_.print(
                "\n\r\n %c There are no history account\n\r %c files for this customer.\n\r",
                printer_code::so, printer_code::so);
        }
        while (const AccountEntry* entry = reader.next()) {
            // Counted before it is printed, since counting may turn the sheet: the 39th entry
            // brings 20 to 59, so the foot and the new head go out first and the entry lands below
            // them.
            pages_.count_line();
            print_entry(*entry);
        }
        print_foot();
    }

  private:
    // The line "%s %.33s\t%10s\t%10s\t%10s\r\n" prints, put together without printf: every
    // entry of every customer prints one.
    void print_entry(const AccountEntry& entry) {
        line_.assign(entry.date.c_str());
        line_ += ' ';
        // An eight-character date, a space and 33 characters make 42, short of the tab stop at 45;
        // a longer cut could push the amounts one column to the right.
        line_ += std::string_view(entry.description.c_str()).substr(0, 33);
        for (const std::int32_t cents : {entry.billed, entry.paid, entry.due}) {
            line_ += '\t';
            line_ += right_justify(10, money_text(cents));
        }
        line_ += "\r\n";
        pages_.write(line_);
    }

    void print_head(Sheet sheet) {
        print_report_page_head(pages_.printer(), sources_.heading);
        pages_.print("\v%s     %s\r\n", title_.c_str(), sources_.today.c_str());
        pages_.print("\t\t%s\r\n", customer_.name.c_str());
        pages_.print("\t\t%s\r\n", customer_.street1.c_str());
        // Six leading blanks count as an empty line, so a field of spaces prints nothing while
        // "Apt 4" prints.
        if (!customer_.street2.empty() && !customer_.street2.starts_with("      ")) {
            pages_.print("\t\t%s\r\n", customer_.street2.c_str());
        }
        pages_.print("\t\t%s %s  %s\tCUSTOMER NUMBER: %4ld\r\n", customer_.city.c_str(),
                     customer_.state.c_str(), customer_.zip.c_str(), static_cast<long>(number_));
        // Without a country, the line feed that opens the rule below leaves a blank line. The
        // country fills that line instead, so it ends without a line feed and the head keeps its
        // height.
        if (!customer_.country.empty()) {
            pages_.print(sheet == Sheet::first ? "\t\t%s\r" : "\t\t%s", customer_.country.c_str());
        }
        pages_.print("\n\r<%s>\r\n", std::string(77, '=').c_str());
        pages_.write(column_tab_stops);
        pages_.print("\n DATE\tDESCRIPTION\t   CHARGES\t   CREDITS BALANCE DUE\r\n");
    }

    // The form feed ejects the sheet, so a further head or the next customer starts on a new one.
    void print_foot() { pages_.print("\v\t\tPAGE %d\n\r\f", pages_.page()); }

    const ReportSources& sources_;
    const CustomerRecord& customer_;
    std::int32_t number_;
    std::string title_;
    PageDriver pages_;
    std::string line_;
};

struct ReportChoice {
    std::string report = "ALL ";
    char start_letter = 'N';
};

constexpr Placement report_form_place{.row = 8, .column = 4, .frame = FrameStyle::none};

// A frameless form inside its own double-line box; the key that leaves it is not examined.
void ask_report_choice(App& app, ReportChoice& choice) {
    Form form(app.screen, {.field = 7, .window = 7, .current = 112});
    form.add("@p[0,0]@c[\a]\xC9@[65,\xCD]\xBB");
    for (int row = 1; row <= 5; ++row) {
        const std::string at = "@p[" + std::to_string(row) + ",";
        form.add(at + "0]\xBA");
        form.add(at + "66]\xBA");
    }
    form.add("@p[6,0]\xC8@[65,\xCD]\xBC");
    form.add("@p[2,8]@fd[@[11, ]Print ONE / ALL / NONE accounts : ####]",
             {bind::text(choice.report), "ONE, ALL or NONE"});
    form.add("@p[4,2]@fd[Do you want to start with a certain customer Y/N : #  ]",
             {bind::letter(choice.start_letter), "Y to choose the first customer"});
    form.execute(report_form_place);
}

}  // namespace

// Returns ok only after printing one customer. Running past the last number gives outside_file,
// the normal end of a full run and also the result when first is already beyond it. A failed read
// returns its status at once, after the sheets of the customers before it.
CustomerFileStatus print_history_ledgers(const ReportSources& sources, CustomerFile& customers,
                                         std::int32_t first, AccountingRange range,
                                         const std::string& year, Printer& printer) {
    GatheringPrinter gathered(printer);
    CustomerRecord customer;
    for (std::int32_t number = first; number <= customers.last_number(); ++number) {
        if (sources.progress) sources.progress(number);
        const CustomerFileStatus status = customers.read(number, customer);
        if (status != CustomerFileStatus::ok) return status;
        LedgerPrintout(sources, gathered, customer, number)
            .print(history_account_file_name(sources.data_path, year, number));
        if (range == AccountingRange::one_customer) return CustomerFileStatus::ok;
    }
    return CustomerFileStatus::outside_file;
}

MenuOutcome print_accounting_report(App& app) {
    if (!app.popups.ask_yes_no("Should I print the HISTORY accounting records ?")) {
        return MenuOutcome::stay;
    }
    ReportChoice choice;
    ask_report_choice(app, choice);
    if (same_ignoring_case(choice.report, "NONE")) {
        return MenuOutcome::stay;
    }
    // The run starts at customer 0 unless another is chosen, whatever number earlier work left
    // here.
    app.customers.current_number = 0;
    if (ascii_upper(choice.start_letter) == 'Y') choose_customer(app);
    app.popups.message_box("When you have finished aligning the paper in the printer", {});
    if (open_customer_file(app) != 0) return MenuOutcome::stay;
    // Three characters are compared, so the padded "ONE " matches. Any answer but ONE or NONE,
    // such as "ALL ", runs to the last customer.
    const AccountingRange range =
        same_ignoring_case(std::string_view(choice.report).substr(0, 3), "ONE")
            ? AccountingRange::one_customer
            : AccountingRange::to_the_last;
    const CustomerFileStatus status =
        print_history_ledgers(report_sources(app), app.customers.file, app.customers.current_number,
                              range, app.dates.two_digit_year, app.printer);
    // Reached whatever the status, so a run stopped by a failed read also ends its job and closes
    // the file.
    app.printer.end_job();
    app.popups.remove_notice();
    close_customer_file(app);
    if (status == CustomerFileStatus::wrong_fingerprint) show_message(app.popups, Message::e1011);
    return MenuOutcome::stay;
}

}  // namespace varn

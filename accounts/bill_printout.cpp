/*
 * Lays out one customer's bill and keeps its running balance. print_opening sets the balance,
 * print_entry and print_monthly_charge move it, and print_closing picks its sentence from the
 * result, so they must be called in that order. Lines of varying number are counted on the page
 * driver, whose page-full callback prints the foot of the old page and the head of the next. The
 * texts and the customer record are held by reference and must outlive the bill.
 */
#include "accounts/bill_printout.h"

#include "common/money.h"
#include "common/printer_codes.h"

namespace varn {
namespace {

// The starting counts stand for the fixed heads, which are not counted line by line. They leave 57
// - 22 = 35 counts on the first page and 57 - 14 = 43 on a continuation page.
constexpr int page_full = 57;
constexpr int lines_after_page_line = 22;
constexpr int continuation_lines = 14;

// The tabs in a format string mean nothing by themselves: each relies on the stops last sent to
// the printer, so the stops must be written before the lines that use them.
constexpr std::string_view address_tab_stops = printer_code::horizontal_tab_stops<10, 50, 66>;
constexpr std::string_view column_tab_stops = printer_code::horizontal_tab_stops<10, 46, 56, 68>;
constexpr const char* column_head = "\n DATE\tDESCRIPTION\tCHARGES\t  CREDITS\tBALANCE DUE\r\n";
constexpr const char* page_line = "PAGE NO: %d\t\tINVOICE: %6ld\r\n";

void print_message_lines(PageDriver& pages, const MessageLines& message) {
    // Empty message lines are printed as well, so the block has the same height whatever was
    // entered.
    pages.print("\v     %s\n\r     %s\n\r     %s\n\r     %s\n\r", message[0].c_str(),
                message[1].c_str(), message[2].c_str(), message[3].c_str());
}

void print_column_head(PageDriver& pages) {
    // These stops also serve the balance, entry and charge lines that follow the head.
    pages.write(column_tab_stops);
    pages.print("%s", column_head);
}

// A second street line of blanks only, as the form leaves an untouched one, is no line.
bool prints_street2(const std::string& street2) {
    // Six leading blanks are enough to drop the line, whatever comes after them.
    return !street2.empty() && !street2.starts_with("      ");
}

}  // namespace

void start_continuation_page(PageDriver& pages, std::int32_t invoice, std::int32_t customer_number,
                             const ReportHeading& heading, const MessageLines& message,
                             const std::string& customer_name, const std::string& today) {
    // The message still belongs to the full page, so it goes out before the form feed. The page
    // number is advanced before the page line below prints it.
    print_message_lines(pages, message);
    pages.next_page();
    pages.write("\f");
    pages.write(printer_code::report_horizontal_tab_stops);
    pages.print("\v%s\r\n%s\r\n%s\r\n%s\r\n\n\n", heading[0].c_str(), heading[1].c_str(),
                heading[2].c_str(), heading[3].c_str());
    pages.print("DATE: %s        TO: %s\tCUSTOMER NUMBER: %4ld\r\n\n", today.c_str(),
                customer_name.c_str(), static_cast<long>(customer_number));
    pages.print(page_line, pages.page(), static_cast<long>(invoice));
    print_column_head(pages);
    // Set last, so that the count starts after the whole head.
    pages.set_line_count(continuation_lines);
}

BillPrintout::BillPrintout(Printer& printer, const BillTexts& texts, BillAddressee addressee)
    : texts_(texts),
      addressee_(addressee),
      pages_(printer, {.limit = page_full, .line_count = lines_after_page_line}) {
    // The callback captures this, so the bill must stay where it was built for as long as it
    // prints.
    pages_.on_page_full([this](PageDriver& pages) {
        start_continuation_page(pages, addressee_.invoice, addressee_.number, texts_.heading,
                                texts_.message, addressee_.customer.name, texts_.today);
    });
}

void BillPrintout::print_opening(std::int32_t previous_balance) {
    const CustomerRecord& customer = addressee_.customer;
    print_report_page_head(pages_.printer(), texts_.heading);
    pages_.print("\v\tTO:\tDATE: %s\r\n", texts_.today.c_str());
    pages_.print("\t\t%s\r\n", customer.name.c_str());
    pages_.print("\t\t%s\r\n", customer.street1.c_str());
    if (prints_street2(customer.street2)) pages_.print("\t\t%s\r\n", customer.street2.c_str());
    pages_.print("\t\t%s %s  %s\tCUSTOMER NUMBER: %4ld\r\n", customer.city.c_str(),
                 customer.state.c_str(), customer.zip.c_str(),
                 static_cast<long>(addressee_.number));
    if (!customer.country.empty()) pages_.print("\t\t%s\r\n", customer.country.c_str());
    pages_.print("\v<%s>\r\n", std::string(77, '=').c_str());
    pages_.write(address_tab_stops);
    pages_.print("\n");
    pages_.print(page_line, pages_.page(), static_cast<long>(addressee_.invoice));
    // There may be none to four comments, which a fixed starting count cannot cover, so each
    // printed one is counted.
    for (const std::string* comment :
         {&customer.comment1, &customer.comment2, &customer.comment3, &customer.comment4}) {
        if (comment->empty()) continue;
        pages_.print("\t%s\r\n", comment->c_str());
        pages_.count_line();
    }
    print_column_head(pages_);
    total_ = previous_balance;
    pages_.print("\n\tPrevious Balance\t\t\t%s\r\n", money_text(total_).c_str());
    pages_.count_line();
}

void BillPrintout::print_entry(const AccountEntry& entry) {
    if (entry.paid > 0) {
        total_ = add_to_balance(total_, 0, entry.paid);
        pages_.print("%s %s\t\t%s\t%s\r\n", entry.date.c_str(), entry.description.c_str(),
                     money_text(entry.paid).c_str(), money_text(total_).c_str());
        pages_.count_line();
        pages_.print("\tThank you for your payment\r\n");
        pages_.count_line();
    }
    if (entry.billed != 0) print_counted_charge(entry.date, entry.description, entry.billed);
}

void BillPrintout::print_monthly_charge(std::int32_t charge) {
    print_counted_charge(texts_.today, texts_.charge_text, charge);
}

void BillPrintout::print_counted_charge(const std::string& date, const std::string& description,
                                        std::int32_t charge) {
    // Added before printing, so the line shows the balance including this charge. A negative
    // billed amount comes through here too and lowers it.
    total_ = add_to_balance(total_, charge, 0);
    pages_.print("%s %s\t%s\t\t%s\r\n", date.c_str(), description.c_str(),
                 money_text(charge).c_str(), money_text(total_).c_str());
    pages_.count_line();
}

void BillPrintout::print_closing() {
    const std::string total = money_text(total_);
    if (total_ < 0) {
        // The money text of a credit ends in " CR": the customer reads CREDIT.
        pages_.print("\n\tYou now have a %sEDIT in your account.\n\r", total.c_str());
    } else if (total_ > 0) {
        pages_.print("\n\tThe total payment of %10s is DUE on %s\r\n", total.c_str(),
                     texts_.due_date.c_str());
    } else {
        pages_.print("\n\tYour account is paid in full\r\n");
    }
    if (texts_.message_on) print_message_lines(pages_, texts_.message);
    // Ejects the last page, so whatever is printed next starts on a fresh one.
    pages_.write("\f");
}

}  // namespace varn

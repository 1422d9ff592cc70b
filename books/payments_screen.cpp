/*
 * Takes payments for one customer after another until the choosing ends, then shows those entered
 * as a list with their total. For a customer the balance is read, the form asked, the date and
 * amount tested and a Yes waited for before the payment goes to PaymentsEntered, which gathers the
 * payments of the whole visit. The chosen customer reaches take_payment through App, so choosing
 * and reading must both have succeeded before it runs. Head, rows and total line are built to the
 * same fixed widths.
 */
#include "books/payments_screen.h"

#include "accounts/backups.h"
#include "accounts/ledger_form.h"
#include "books/books_help.h"
#include "common/dates.h"
#include "common/money.h"
#include "common/text.h"
#include "customers/customer_access.h"
#include "customers/customer_selection.h"
#include "program/app.h"
#include "screen/form.h"

namespace varn {
namespace {

constexpr std::size_t note_width = 26;  // "Payment " and the note fill the 35 of a description
constexpr std::size_t listed_name_width = 20;
constexpr Placement payment_place{.row = 7,
                                  .column = 12,
                                  .frame = FrameStyle::form,
                                  .height = 9,
                                  .width = 56,
                                  .title = "Quick payment"};
constexpr PopupPlacement told_place{.width = 50};
constexpr PopupPlacement list_place{
    .row = 3, .column = 4, .height = 18, .width = 72, .attr = 0x1F, .frame = FrameStyle::list};

// Cuts as well as pads, so a column after it stays in place: at width 6 "Smith" gains one blank
// and "Anderson" becomes "Anders".
std::string fitted(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

std::string payments_count(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " payment" : " payments");
}

// An amount in a sentence, without the blanks that right-justify it in a column.
std::string amount(std::int32_t cents) {
    std::string text = money_text(cents);
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

// The payment's date, amount and note, as typed. As every form of the programs, it is left
// with Esc to go on.
void ask_payment(App& app, std::int32_t balance, Payment& payment) {
    Form form(app.screen);
    form.add("@p[1,2]Customer: " + std::to_string(payment.customer) + "  " +
             fitted(payment.name, 30));
    form.add("@p[2,2]Balance before: " + amount(balance));
    form.add("@p[4,2]Date (MM/DD/YY):");
    form.add("@p[4,20]@fd[@[8,#]]", {bind::date(payment.date), "The day the payment came"});
    form.add("@p[5,2]Amount paid:");
    form.add("@p[5,19]@fd2[@[%d,#]]", {ledger_amount_positions, bind::grouped_money(payment.cents),
                                       "The amount of the check or the cash", "(0,)"});
    form.add("@p[6,2]Note:");
    form.add("@p[6,20]@fd[@[26,#]]",
             {bind::text(payment.note), "The check number, or anything to find it by"});
    // The fields are bound to the members of payment, so what was typed is in it once this
    // returns. The balance line is text made beforehand and does not follow the amount being
    // typed.
    form.execute(payment_place);
    trim_trailing_blanks(payment.date);
    trim_trailing_blanks(payment.note);
    if (payment.note.size() > note_width) payment.note.resize(note_width);
}

void tell_entered(Popups& popups, const PaymentsEntered& entered) {
    // Needs a list that is not empty, since back() of an empty one is undefined; take_payment
    // comes here only after enter has returned ok.
    const EnteredPayment& last = entered.list().back();
    popups.notice_until_key("Payment of " + amount(last.payment.cents) + " entered for " +
                                std::to_string(last.payment.customer) +
                                ".\nBalance after it: " + amount(last.entry.due) + "\n" +
                                payments_count(entered.list().size()) + ", " +
                                amount(entered.total()) + " in all.\nPress any key to Continue.",
                            told_place);
}

void tell_not_entered(Popups& popups, LedgerStatus status, std::int32_t customer) {
    // Any status but not_written is worded as a failed read, so a new LedgerStatus would be told
    // that way too.
    const std::string why =
        status == LedgerStatus::not_written ? "could not be written" : "could not be read whole";
    popups.notice_until_key("The account files of customer " + std::to_string(customer) + "\n" +
                                why + ".\nThe payment is NOT entered; they are\nas " +
                                "they were.\nPress any key to Continue.",
                            told_place);
}

// One customer's payment, asked, checked and entered.
void take_payment(App& app, const std::string& history_year, PaymentsEntered& entered) {
    Payment payment{.customer = app.customers.current_number,
                    .name = app.customers.record.name,
                    .date = app.dates.today};
    // Read before the form, which shows this balance, and so that unreadable account files stop
    // the payment before anything is typed.
    const LedgerBalance before = balance_before_payment(app.files, app.configuration.data_path,
                                                        history_year, payment.customer);
    if (before.status != LedgerStatus::ok)
        return tell_not_entered(app.popups, before.status, payment.customer);
    ask_payment(app, before.cents, payment);
    // Leaving the form does not enter anything by itself: an amount of 0.00 or -5.00 ends here,
    // and so does a date such as 02/30/94, which no calendar has.
    if (!is_calendar_date(payment.date) || payment.cents <= 0) {
        app.popups.message_box(
            "A payment needs a real date, MM/DD/YY, and an amount above "
            "zero. Nothing was entered.",
            {.width = 30});
        return;
    }
    if (!app.popups.ask_yes_no("Enter " + amount(payment.cents) + " paid on " + payment.date +
                               " ?"))
        return;
    // Uses the same path, year and customer as the balance read above. A failure is told and the
    // visit goes on with the next choice, as the caller gets no result.
    const LedgerStatus status =
        entered.enter(app.files, app.configuration.data_path, history_year, payment);
    if (status != LedgerStatus::ok) return tell_not_entered(app.popups, status, payment.customer);
    tell_entered(app.popups, entered);
}

}  // namespace

// Must keep the widths of payment_lines: the eight characters of "Number  " stand over a number of
// six and two blanks, and "Date" with its blanks over a date of eight and two.
std::string payment_column_head() {
    return "Number  " + fitted("Name", listed_name_width) + "  Date      " + fitted("Note", 16) +
           right_justify(12, "Paid");
}

// Rows keep the order of entered.list(), and the total line is added even to an empty list.
std::vector<std::string> payment_lines(const PaymentsEntered& entered) {
    std::vector<std::string> lines;
    for (const EnteredPayment& paid : entered.list()) {
        const Payment& payment = paid.payment;
        lines.push_back(right_justify(6, std::to_string(payment.customer)) + "  " +
                        fitted(payment.name, listed_name_width) + "  " + payment.date + "  " +
                        fitted(payment.note, 16) + right_justify(12, money_text(payment.cents)));
    }
    // 56 is the width of a row before its amount, 6 + 2 + 20 + 2 + 8 + 2 + 16, so the total stands
    // under the amounts; a changed column width must be changed here too.
    lines.push_back(fitted("Total of " + payments_count(entered.list().size()), 56) +
                    right_justify(12, money_text(entered.total())));
    return lines;
}

MenuOutcome show_quick_payments(App& app) {
    if (open_customer_file(app) != 0) return MenuOutcome::stay;
    const std::string history_year = opening_balances_year(app);
    PaymentsEntered entered;
    // A result other than 0 from either call ends the whole loop, not just this customer; payments
    // taken before it stay in entered and are still listed.
    while (choose_customer(app) == 0 && read_customer(app) == 0)
        take_payment(app, history_year, entered);
    close_customer_file(app);
    if (entered.list().empty()) return MenuOutcome::stay;
    std::string text = payment_column_head() + "\n";
    for (const std::string& line : payment_lines(entered)) text += line + "\n";
    app.popups.text_window("PAYMENTS ENTERED " + app.dates.today, text, list_place,
                           books_help_chapter, books_payments_entry);
    return MenuOutcome::stay;
}

}  // namespace varn

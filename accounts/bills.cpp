#include "accounts/bills.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "accounts/backups.h"
#include "accounts/bill_printout.h"
#include "accounts/bill_settings.h"
#include "accounts/ledger_form.h"
#include "common/text.h"
#include "customers/customer_access.h"
#include "customers/customer_selection.h"
#include "program/app.h"
#include "program/main_screen.h"
#include "records/bill_archive.h"
#include "records/customer_file.h"
#include "records/invoice_number.h"
#include "records/ledger_files.h"

namespace varn {
namespace {

constexpr PopupPlacement bills_notice_place{.width = 60};
constexpr int progress_row = 18;

// One bill's bytes, sent to the printer whole once its monthly charge is posted, so a bill is
// printed only when posted. The room is kept from bill to bill.
class GatheredBill : public Printer {
  public:
    void write(std::string_view bytes) override { bytes_ += bytes; }
    void end_job() override {}
    void send_to(Printer& printer) {
        printer.write(bytes_);
        bytes_.clear();
    }
    void drop() { bytes_.clear(); }
    std::string_view bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

enum class BillResult {
    done,         // printed, or nothing to print
    end_run,      // the run ends here, with its closing message
    end_at_once,  // the run ends without it
};

struct BillRun {
    App& app;
    BillTexts texts;
    std::vector<AccountEntry> entries{};  // the current account file of the customer in hand
    GatheredBill bill{};
    BillArchive archive;
    // Set once the operator chooses to go on in spite of a number that could not be kept, which
    // silences the question for later bills.
    bool invoice_failure_accepted = false;
};

// "1,234"
std::string grouped(long number) {
    std::string digits = std::to_string(number);
    // Works from the right, so a comma put in does not shift the places still to come: 1234567
    // becomes 1234,567 and then 1,234,567. The signed position ends the loop at once for three
    // digits or fewer.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

void back_up_current_accounts(App& app) {
    app.popups.notice_until_key(
        "Please insert formatted diskette into the diskette drive so that the Current Account "
        "files may be backed up for this month.\nTo continue press Esc(ape).",
        bills_notice_place);
    const std::string command = "BACKUP " + current_account_files(app.configuration.data_path) +
                                " " + app.configuration.diskette_drive + ":";
    app.screen.write_line(command);
    SetNaming naming(app);
    app.commands.run(command);
    naming.named("Current accounts before the bills of " + month_of_today(app));
    app.popups.notice_until_key(
        "Please label the diskettes with today's date and the title \"Current Account "
        "Backup\".  These diskettes may be used the next time you print invoices.\nTo continue "
        "press Esc(ape).",
        bills_notice_place);
    draw_main_screen(app.screen);
}

// The next invoice number, or none when INVOCNUM.DAT cannot keep it and the operator stops
// the run rather than print bills that may repeat a number. Asked once a run.
std::optional<std::int32_t> take_invoice_number(BillRun& run) {
    App& app = run.app;
    const std::string& file_name = app.configuration_texts.invoice_number_file_name;
    const InvoiceNumber invoice = next_invoice_number(app.files, file_name);
    if (invoice.status == InvoiceNumberStatus::ok || run.invoice_failure_accepted)
        return invoice.number;
    // Yes gives no number, which ends the run; no goes on with the number that was returned along
    // with the failure.
    if (app.popups.ask_yes_no("The invoice number could not be kept in " + file_name +
                              ": the next bills may get the same number. Stop printing bills "
                              "now?"))
        return std::nullopt;
    run.invoice_failure_accepted = true;
    return invoice.number;
}

void tell_not_posted(Popups& popups, const std::string& file_name) {
    popups.notice_until_key("The monthly charge could not be added to\n" + file_name +
                                "\nThis bill is not printed and the run ends here; the bills "
                                "before it are printed and posted.\nPress any key to Continue.",
                            bills_notice_place);
}

void tell_not_kept(Popups& popups, const std::string& file_name) {
    popups.notice_until_key("This bill could not be kept in\n" + file_name +
                                "\nIt is not printed or posted and the run ends here; the bills "
                                "before it are printed and posted.\nPress any key to Continue.",
                            bills_notice_place);
}

void tell_printer_failed(Popups& popups) {
    popups.notice_until_key(
        "The printer could not take every bill of this run. The monthly charges of the bills "
        "are posted: printing the bills again does not post them twice.\nPress any key to "
        "Continue.",
        bills_notice_place);
}

bool is_active(const CustomerRecord& customer) {
    return same_ignoring_case(customer.active, "Y");
}

// Month and year of two MM/DD/YY texts.
bool same_month(std::string_view date, std::string_view today) {
    return date.size() >= 8 && date.substr(0, 2) == today.substr(0, 2) &&
           date.substr(6, 2) == today.substr(6, 2);
}

// This month's own charge: the description this run posts, dated in the current month. Any
// other description beginning with "Monthly", or last month's charge left in the file by a
// month end not run, is not it.
bool is_this_months_charge(const AccountEntry& entry, const BillTexts& texts) {
    return entry.description == texts.charge_text.substr(0, entry_description_width) &&
           same_month(entry.date, texts.today);
}

bool holds_this_months_charge(const std::vector<AccountEntry>& entries, const BillTexts& texts) {
    return std::ranges::any_of(
        entries, [&](const AccountEntry& entry) { return is_this_months_charge(entry, texts); });
}

// Whether the monthly charge is to be posted on the current customer's bill: not when the
// current account file holds it, nor when the month end has already moved it into this year's
// history (a bill printed again after the month end). None when the history cannot be read to
// tell.
std::optional<bool> monthly_charge_due(BillRun& run, const std::string& history) {
    const CustomerRecord& customer = run.app.customers.record;
    if (customer.monthly_charge <= 0 || !is_active(customer) ||
        holds_this_months_charge(run.entries, run.texts))
        return false;
    bool in_history = false;
    const LedgerStatus status = for_each_entry(run.app.files, history, [&](const AccountEntry& e) {
        in_history = in_history || is_this_months_charge(e, run.texts);
    });
    if (in_history) return false;
    if (!nothing_left_unread(status)) return std::nullopt;
    return true;
}

// Loads the current account file into run.entries; its status.
LedgerStatus load_current_account(BillRun& run, const std::string& file_name) {
    run.entries.clear();
    return for_each_entry(run.app.files, file_name,
                          [&](const AccountEntry& entry) { run.entries.push_back(entry); });
}

// A ledger that cannot be read ends the run; one too large to be a ledger is damaged, and its
// customer is passed over so that the others get their bills.
BillResult not_read(BillRun& run, const std::string& file_name, LedgerStatus status) {
    tell_unreadable(run.app.popups, file_name, status);
    return status == LedgerStatus::too_large ? BillResult::done : BillResult::end_run;
}

// Bills the current customer: the previous balance from this year's history, the entries of
// the current account file, the monthly charge posted when it is due and not there yet.
BillResult bill_customer(BillRun& run) {
    App& app = run.app;
    if (read_customer(app) != 0) return BillResult::end_at_once;
    const CustomerRecord& customer = app.customers.record;
    const std::int32_t number = app.customers.current_number;
    const std::string& data_path = app.configuration.data_path;

    const std::string history =
        history_account_file_name(data_path, app.dates.two_digit_year, number);
    const LedgerBalance previous = last_balance(app.files, history);
    if (!nothing_left_unread(previous.status)) return not_read(run, history, previous.status);
    const std::string current = current_account_file_name(data_path, number);
    const LedgerStatus loaded = load_current_account(run, current);
    if (!nothing_left_unread(loaded)) return not_read(run, current, loaded);
    std::int32_t current_balance = 0;
    for (const AccountEntry& entry : run.entries)
        current_balance = balance_after(current_balance, entry);
    if (!is_active(customer) && previous.cents == 0 && current_balance == 0)
        return BillResult::done;
    const std::optional<bool> charge_due = monthly_charge_due(run, history);
    if (!charge_due) return not_read(run, history, LedgerStatus::unreadable);

    const std::optional<std::int32_t> invoice = take_invoice_number(run);
    if (!invoice) return BillResult::end_run;
    BillPrintout bill(run.bill, run.texts,
                      {.number = number, .customer = customer, .invoice = *invoice});
    bill.print_opening(previous.cents);
    for (const AccountEntry& entry : run.entries) bill.print_entry(entry);
    if (*charge_due) bill.print_monthly_charge(customer.monthly_charge);
    bill.print_closing();
    // Kept as issued, then posted, then printed: a bill reaches the printer only once both
    // are on the disk, and one whose charge cannot be posted is taken out of the register.
    if (run.archive.keep(run.bill.bytes(), {.invoice = *invoice,
                                            .customer = number,
                                            .date = run.texts.today,
                                            .total = bill.total(),
                                            .sort_name = customer.sort_name}) !=
        ArchiveStatus::ok) {
        run.bill.drop();
        tell_not_kept(app.popups, bill_register_name(data_path));
        return BillResult::end_run;
    }
    if (*charge_due) {
        const AccountEntry charge{
            .date = run.texts.today,
            .description = run.texts.charge_text.substr(0, entry_description_width),
            .billed = customer.monthly_charge,
            .due = bill.total()};
        if (append_entry(app.files, current, charge) != LedgerStatus::ok) {
            run.archive.take_back();
            run.bill.drop();
            tell_not_posted(app.popups, current);
            return BillResult::end_run;
        }
    }
    run.bill.send_to(app.printer);
    return BillResult::done;
}

void show_progress(TextScreen& screen, long done, long of) {
    const std::string text = "Printing bill " + grouped(done) + " of " + grouped(of);
    // Padded with blanks to the full row, so a shorter text leaves nothing of a longer one behind.
    // The text must not be longer than the row, or the subtraction would go below zero.
    screen.put_text(progress_row, 0, text + std::string(screen_columns - text.size(), ' '), 7);
}

// Esc typed while the bills print asks whether to stop; between two bills, so every bill
// printed is posted and numbered.
bool operator_stops(App& app) {
    const std::optional<int> key = app.screen.key_if_typed();
    // With no key waiting the optional is empty and compares unequal to Esc, so the question is
    // not asked.
    return key == key::esc && app.popups.ask_yes_no(
                                  "Stop printing bills? The bills printed so far are posted and "
                                  "numbered.");
}

// Bills from the first customer on; the result of the bill that ended the run.
BillResult bill_customers(BillRun& run, std::int32_t first, bool one) {
    App& app = run.app;
    // For a single bill the last number equals the first and the loop runs once.
    const std::int32_t last = one ? first : app.customers.last_number;
    // Remembered so that only a printer that fails during the run is told, not one that was
    // already failing before it.
    const bool printer_was_ok = app.printer.ok();
    for (std::int32_t number = first; number <= last; ++number) {
        // Counts customer numbers, including those that get no bill: from 10 to 14, number 12
        // shows 3 of 5.
        show_progress(app.screen, number - first + 1, last - first + 1);
        app.customers.current_number = number;
        const BillResult result = bill_customer(run);
        if (result != BillResult::done) return result;
        // Returning end_run here keeps print_bills from telling the same failure again, as it
        // tells only after done.
        if (printer_was_ok && !app.printer.ok()) {
            tell_printer_failed(app.popups);
            return BillResult::end_run;
        }
        // Not asked after the last customer, when nothing is left to stop. Stopping returns done,
        // so the closing message still appears.
        if (number < last && operator_stops(app)) break;
    }
    return BillResult::done;
}

// Taken once for the whole run; the message and perhaps the due date are changed afterwards by the
// forms.
BillTexts bill_texts(App& app) {
    return {.heading = app.configuration_texts.heading,
            .today = app.dates.today,
            .due_date = due_date_text(app.dates, app.configuration.due_day),
            .charge_text = charge_text(app.configuration.service_message,
                                       app.configuration.before_after, app.dates.month_index)};
}

}  // namespace

MenuOutcome print_bills(App& app) {
    back_up_current_accounts(app);
    BillRun run{.app = app,
                .texts = bill_texts(app),
                .archive = BillArchive(app.files, app.configuration.data_path,
                                       archive_month_of_date(app.dates.today))};
    if (app.popups.ask_yes_no("Do you wish to add a message this month ?")) {
        ask_message(app.screen, run.texts.message);
        run.texts.message_on = true;
    }
    BillChoice choice;
    ask_bill_options(app.screen, choice, run.texts.due_date);
    if (choice.none()) return MenuOutcome::stay;
    if (open_customer_file(app) != 0) return MenuOutcome::stay;
    std::int32_t first = 0;
    if (choice.starts_with_chosen_customer()) {
        if (choose_customer(app) != 0) {
            close_customer_file(app);
            return MenuOutcome::stay;
        }
        first = app.customers.current_number;
    }
    app.popups.message_box("When you have finished aligning the paper in the printer.", {});

    const bool printer_was_ok = app.printer.ok();
    const BillResult result = bill_customers(run, first, choice.one());
    close_customer_file(app);
    app.printer.end_job();
    if (printer_was_ok && !app.printer.ok() && result == BillResult::done)
        tell_printer_failed(app.popups);
    draw_main_screen(app.screen);
    if (result == BillResult::end_at_once) return MenuOutcome::stay;
    app.popups.message_box(
        "Check invoices now.\nIf everything looks good then you are ready to run the Month End "
        "program.",
        {});
    return MenuOutcome::stay;
}

}  // namespace varn

/*
 * Lets the operator edit the current account files of one customer after another and saves each
 * with its balances and sales tax worked out afresh. For each customer chosen, the last balance of
 * the history file opens the ledger, the form changes the working set in place, and the save
 * carries a running balance from that opening through every entry written. An unreadable history
 * or current file ends the visit before the form is shown.
 */
#include "accounts/current_month.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "accounts/ledger_form.h"
#include "customers/customer_access.h"
#include "customers/customer_selection.h"
#include "program/app.h"
#include "records/customer_file.h"

namespace varn {
namespace {

constexpr std::size_t empty_lines_ending_a_ledger = 10;
constexpr PopupPlacement current_notice_place{.width = 50};

void tell_more_than_shown(Popups& popups, std::size_t entries) {
    popups.notice_until_key("This ledger holds " + std::to_string(entries) +
                                " entries; the form shows\nthe first 100. The others are kept "
                                "after them\nwhen the ledger is saved.\nPress any key to "
                                "Continue.",
                            current_notice_place);
}

void tell_not_saved(Popups& popups, const std::string& file_name) {
    popups.notice_until_key("The account file\n" + file_name +
                                "\ncould not be saved. It is kept as it was before,\nwithout "
                                "the changes just made.\nPress any key to Continue.",
                            current_notice_place);
}

// An empty flag counts as taxable, as does one that begins with anything but N or n; only the
// first character is looked at.
bool is_taxable(std::string_view flag) {
    return flag.empty() || (flag[0] != 'N' && flag[0] != 'n');
}

// The entry's due after the running balance: a note leaves the balance and stores 0.
void settle_due(AccountEntry& entry, std::int32_t& running) {
    if (has_no_amounts(entry)) {
        entry.due = 0;
        return;
    }
    running = add_to_balance(running, entry.billed, entry.paid);
    entry.due = running;
}

// One customer: the opening balance from the history year, the ledger shown, then saved.
void visit_current_month(App& app, LedgerWorkingSet& ledger) {
    const std::string& data_path = app.configuration.data_path;
    const std::int32_t number = app.customers.current_number;
    const std::string history = history_account_file_name(data_path, app.history_year, number);
    const LedgerBalance opening = last_balance(app.files, history);
    if (!nothing_left_unread(opening.status))
        return tell_unreadable(app.popups, history, opening.status);

    const std::string current = current_account_file_name(data_path, number);
    const LedgerStatus loaded =
        load_ledger(app.files, current, LedgerMode::current_month, opening.cents, ledger);
    // Going on after a partial read would let the save below replace the file with only the
    // entries that were loaded.
    if (!nothing_left_unread(loaded)) return tell_unreadable(app.popups, current, loaded);
    if (!ledger.beyond.empty()) tell_more_than_shown(app.popups, ledger.entries);

    show_ledger(app.screen, ledger, number, app.customers.record, LedgerUse::editing);
    if (save_current_account_file(app.files, current, ledger, opening.cents,
                                  app.configuration.sales_tax_rate) != LedgerStatus::ok) {
        tell_not_saved(app.popups, current);
    }
}

}  // namespace

// For a positive amount, adding 0.5 and cutting off the fraction rounds to the nearest cent: 1999
// at a rate of 0.06 gives 119.94, then 120.44, then 120.
std::int32_t sales_tax(std::int32_t billed, float rate) {
    const double tax = static_cast<double>(billed) * static_cast<double>(rate) + 0.5;
    // Has to come before the clamp, which does not catch a NaN, and casting one to an integer is
    // undefined. Nothing billed at an infinite rate would produce it.
    if (std::isnan(tax)) return 0;
    // A rate no business has must still give an amount of the files, never an undefined one.
    constexpr double least = std::numeric_limits<std::int32_t>::min();
    constexpr double most = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(tax, least, most));
}

LedgerStatus save_current_account_file(FileServices& files, const std::string& file_name,
                                       const LedgerWorkingSet& ledger, std::int32_t opening_balance,
                                       float rate) {
    LedgerRewrite rewrite(files, file_name);
    std::int32_t running = opening_balance;
    std::size_t empty_run = 0;
    AccountEntry entry;
    for (const AccountEntry& line : ledger.lines) {
        if (is_empty_line(line.date)) {
            // Shorter gaps are skipped and so close up in the saved file. The tenth empty line in
            // a row ends the form's part; any filled line, even a tax entry, starts the count
            // again.
            if (++empty_run == empty_lines_ending_a_ledger) break;
            continue;
        }
        empty_run = 0;
        // Without this, each save would add another tax line beside the one already loaded.
        if (is_tax_entry(line)) continue;  // recomputed from the flags below
        entry = line;
        entry.fingerprint = account_entry_fingerprint;
        entry.tax_flag = is_taxable(line.tax_flag) ? "Y" : "N";
        settle_due(entry, running);
        rewrite.write(entry);
        // The tax line directly follows its entry and has its own due: 5000 billed at 0.06 adds a
        // line of 300, and the next entry's balance starts after it.
        if (entry.tax_flag == "Y") {
            const std::int32_t tax = sales_tax(line.billed, rate);
            running = add_to_balance(running, tax, 0);
            rewrite.write({.date = line.date,
                           .description = std::string(tax_description),
                           .billed = tax,
                           .due = running});
        }
    }
    // Entries past the form keep everything but their due, which continues the running balance.
    // Their tax lines are neither dropped nor recomputed.
    for (const AccountEntry& kept : ledger.beyond) {
        entry = kept;
        settle_due(entry, running);
        rewrite.write(entry);
    }
    return rewrite.commit();
}

MenuOutcome update_current_month_accounts(App& app) {
    if (open_customer_file(app) != 0) return MenuOutcome::stay;
    // One working set serves every customer in turn, so load_ledger must leave nothing of the
    // previous one in it. The loop ends when no customer is chosen or the record cannot be read.
    LedgerWorkingSet ledger;
    while (choose_customer(app) == 0 && read_customer(app) == 0) visit_current_month(app, ledger);
    close_customer_file(app);
    return MenuOutcome::stay;
}

}  // namespace varn

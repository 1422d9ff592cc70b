/*
 * Asks for a year once, then loads and shows one customer's history ledger after another until
 * choosing or reading a customer returns something other than 0. The visits share one working set,
 * loaded afresh for each customer and not written back here. The chosen customer's number and
 * record travel in app.customers, where view_history_of_customer picks them up.
 */
#include "accounts/history_view.h"

#include <string>

#include "accounts/ledger_form.h"
#include "customers/customer_access.h"
#include "customers/customer_selection.h"
#include "program/app.h"
#include "program/failure.h"
#include "records/customer_file.h"
#include "records/ledger_files.h"
#include "screen/form.h"

namespace varn {

void ask_history_year(App& app, std::string& year) {
    constexpr Placement year_place{.row = 6, .column = 29, .frame = FrameStyle::double_line};
    Form form(app.screen);
    form.add("@p[0,0]Please");
    form.add("@p[1,0]enter");
    form.add("@p[2,0]the two");
    form.add("@p[3,0]digit");
    form.add("@p[4,0]year");
    form.add("@p[5,0]of the");
    form.add("@p[6,0]account");
    form.add("@p[7,0]files");
    form.add("@p[8,0]you");
    form.add("@p[9,0]wish");
    form.add("@p[10,0]to");
    form.add("@p[11,0]look at");
    form.add("@p[13,1]@fd[ ## ]", {bind::text(year), "Like 88 for 1988"});
    form.execute(year_place);
}

namespace {

void view_history_of_customer(App& app, const std::string& year, LedgerWorkingSet& ledger) {
    const std::int32_t number = app.customers.current_number;
    const std::string name = history_account_file_name(app.configuration.data_path, year, number);
    const LedgerStatus status = load_ledger(app.files, name, LedgerMode::history, 0, ledger);
    // A customer without a file for that year gets a plain message. The next test keeps a ledger
    // read only in part from being shown as if it were whole.
    if (status == LedgerStatus::missing) return show_message(app.popups, Message::w1000);
    if (!nothing_left_unread(status)) return tell_unreadable(app.popups, name, status);
    show_ledger(app.screen, ledger, number, app.customers.record, LedgerUse::viewing);
}

}  // namespace

MenuOutcome view_history_accounts(App& app) {
    std::string year = app.dates.two_digit_year;
    ask_history_year(app, year);
    if (open_customer_file(app) != 0) return MenuOutcome::stay;
    LedgerWorkingSet ledger;
    // The record is read only after a successful choice; both ways out of the loop reach the close
    // below.
    while (choose_customer(app) == 0 && read_customer(app) == 0) {
        view_history_of_customer(app, year, ledger);
    }
    close_customer_file(app);
    return MenuOutcome::stay;
}

}  // namespace varn

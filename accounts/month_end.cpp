/*
 * Runs the month-end close from the menu, and at start-up settles one that was cut off, turning
 * the results into progress notices and messages. MonthEndClose and settle_month_end do the work
 * on the account files; the code here hands them the years and the last customer number. Both
 * entry points stop at the not_settled message when the earlier run's files could not be put back.
 * After a settled close, the summary is told first and the backup follows.
 */
#include "accounts/month_end.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "accounts/backups.h"
#include "customers/customer_access.h"
#include "program/app.h"
#include "records/month_end_close.h"

namespace varn {
namespace {

constexpr PopupPlacement message_placement{.width = 60};

constexpr std::string_view not_settled =
    "The last End of month update was cut off, and the files it was working on could not be put "
    "back as they were. Nothing was closed. Check the data folder and its journal MONTHEND.JNL, "
    "then run the End of month update again.\n";

// The numbers named in a message; beyond them only how many more.
constexpr std::size_t customers_named = 12;

// Drawing at most this often keeps a long run from waiting for the terminal.
constexpr auto progress_pace = std::chrono::milliseconds(40);

// "Checking File  000042.CUR", on row 18, the first customer at column 5, the next at 45.
void show_progress(Popups& popups, std::int32_t customer) {
    // The usual text is 14 + 1 + 6 + 4 = 25 characters, the width of the notice. Even the longest
    // 32-bit number, 11 characters with its sign, makes 30 and the closing zero, which fits in 32.
    char line[32];
    std::snprintf(line, sizeof line, "%s %06ld%s", "Checking File ", static_cast<long>(customer),
                  ".CUR");
    // Even numbers go left and odd ones right; a notice 25 wide from column 5 ends before column
    // 45.
    const int column = customer % 2 == 0 ? 5 : 45;
    popups.notice(line, {.row = 18, .column = column, .height = 1, .width = 25});
}

std::string numbers_of(const std::vector<std::int32_t>& customers) {
    std::string text;
    for (std::size_t i = 0; i < customers.size() && i < customers_named; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%06ld ", static_cast<long>(customers[i]));
        text += number;
    }
    // Fourteen customers give twelve numbers and "and 2 more"; exactly twelve give no tail. The
    // test also keeps the unsigned subtraction from wrapping.
    if (customers.size() > customers_named) {
        text += "and " + std::to_string(customers.size() - customers_named) + " more";
    }
    return text;
}

CloseYears close_years(const App& app) {
    // Both the close and the start-up settling get their years here, so they work from the same
    // rule; december counts only when it is exactly 1.
    return {.year = app.dates.two_digit_year,
            .next_year = app.dates.next_two_digit_year,
            .december = app.december == 1};
}

void tell_journal_damaged(App& app) {
    app.popups.message_box(
        "The journal MONTHEND.JNL of the last End of month update was damaged. Each customer was "
        "settled from the account files themselves, so no entry is copied twice; the journal is "
        "kept as MONTHEND.BAD in the data folder.\n",
        message_placement);
}

// Each finding has its own message and several may follow one another; with the lists empty and
// the flags unset, nothing is shown.
void tell_summary(App& app, const CloseSummary& summary) {
    if (summary.journal_damaged) tell_journal_damaged(app);
    if (!summary.not_closed.empty()) {
        app.popups.message_box(
            "These customers were not closed: their entries could not all be copied to the "
            "history, so their current account files are kept as they were.\n" +
                numbers_of(summary.not_closed) +
                "\nRun the End of month update again once the fault is put right.\n",
            message_placement);
    }
    if (!summary.damaged.empty()) {
        app.popups.message_box(
            "These customers were passed over: an account file of theirs is larger than any "
            "ledger and taken as damaged, so it is left as it is.\n" +
                numbers_of(summary.damaged) +
                "\nRestore their files from a backup, then run the End of month update again.\n",
            message_placement);
    }
    // Unlike the two lists above, these customers' month is closed; only the balance for next
    // year's history is outstanding.
    if (!summary.not_carried.empty()) {
        app.popups.message_box(
            "These customers were closed, but their balance could not be "
            "carried into the " +
                app.dates.next_two_digit_year + " history:\n" + numbers_of(summary.not_carried) +
                "\nRun the End of month update again to carry it.\n",
            message_placement);
    }
    if (summary.journal_kept) {
        app.popups.message_box(
            "The month end could not remove its journal MONTHEND.JNL from the "
            "data folder. Run the End of month update again.\n",
            message_placement);
    }
}

}  // namespace

bool month_end_update(App& app) {
    // The customers to close are those of the file as it is now; a file that cannot be opened
    // is told, and nothing is closed.
    if (open_customer_file(app) != 0) return false;
    close_customer_file(app);
    MonthEndClose close(app.files, app.commands, app.configuration.data_path, close_years(app));
    CloseSummary summary;
    {
        // Lives only in this block, so pacing ends before any message box is drawn. At 40
        // milliseconds the screen is drawn at most 25 times a second, however many customers pass.
        PacedRefresh paced(app.screen, progress_pace);
        summary = close.run(app.customers.last_number,
                            [&app](std::int32_t n) { show_progress(app.popups, n); });
        app.popups.remove_notice();
    }
    // Leaves before the summary and the backup, so no backup is made of a month that was not
    // closed.
    if (!summary.settled) {
        app.popups.message_box(not_settled, message_placement);
        return false;
    }
    tell_summary(app, summary);
    // Reached even when some customers were not closed: the summary only tells of them and does
    // not hold back the backup.
    return month_end_backup(app);
}

void settle_cut_off_month_end(App& app) {
    const std::string& data_path = app.configuration.data_path;
    // The journal's presence is the only sign of a cut-off run; without it start-up goes on with
    // no message.
    if (!app.files.exists(month_end_journal_name(data_path))) return;
    // The customer file is not opened here, so last_number must already be set when this is
    // called.
    const SettleOutcome settling =
        settle_month_end(app.files, data_path, close_years(app), app.customers.last_number);
    if (!settling.settled) {
        app.popups.message_box(not_settled, message_placement);
        return;
    }
    // A damaged journal can still be settled, so this message comes in addition to the advice to
    // run the update again, not instead of it.
    if (settling.journal_damaged) tell_journal_damaged(app);
    app.popups.message_box(
        "The last End of month update did not finish. Run it again from the Month/Year end menu: "
        "it closes the customers not closed yet and copies no entry twice.\n",
        message_placement);
}

}  // namespace varn

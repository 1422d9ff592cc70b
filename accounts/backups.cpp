/*
 * Runs the month-end and year-end backups as DOS commands built from the configured data path and
 * drive, with the operator's answers deciding how far each goes. month_end_backup copies the data
 * folder, offers a restore to check it, and in December goes on to year_end_backup, which copies
 * the history files and leaves a marker file. opening_balances_year looks for that marker to
 * choose the history year. settle_cut_off_restore stands apart: it turns the state of an
 * interrupted restore into a result and a text.
 */
#include "accounts/backups.h"

#include <cctype>
#include <memory>

#include "platform/backup.h"
#include "program/app.h"
#include "program/failure.h"
#include "program/main_screen.h"
#include "records/ledger_files.h"
#include "records/set_restore.h"

namespace varn {
namespace {

constexpr PopupPlacement advice_placement{.width = 60};

constexpr std::string_view restore_question =
    "Do you want to restore the files to insure that the backup was successful?";

// The operator sees each command before it runs, as it was typed at the DOS prompt.
void show_and_run(App& app, const std::string& command) {
    app.screen.write_line(command);
    app.commands.run(command);
}

std::string drive_of(const App& app) {
    return app.configuration.diskette_drive + ":";
}

// Shows and runs a BACKUP and names its set. One that fails is told, as its own messages are behind
// the next question; its set is not in the catalogue then, and the restore that checks it is not
// run: it would put an older set over the data.
bool show_and_back_up(App& app, const std::string& command, std::string_view retry,
                      std::string_view label) {
    app.screen.write_line(command);
    // Must be built before the command runs: its constructor notes the newest set already on the
    // drive, and built later it would take the new set for the old one.
    SetNaming naming(app);
    if (!run_command_or_tell(app.commands, app.popups, command,
                             "The backup to drive " + drive_of(app) +
                                 " did not finish, so no backup was made and nothing is "
                                 "restored. Its messages are behind this notice. Put it right "
                                 "(room on the diskettes, the files there), then run " +
                                 std::string(retry) + " again.\nPress any key to Continue.")) {
        return false;
    }
    naming.named(label);
    return true;
}

// The marker holds today's date text and its NUL: 9 bytes, no line end. Old markers go first,
// so at most one is there. A marker that cannot be written is not told: both histories end with
// the same balance until the year turns.
void write_year_end_marker(App& app) {
    const std::string& data_path = app.configuration.data_path;
    // The deletion has to come before the write, since the new marker, for instance 93month.end,
    // matches *.end too and would go with the old ones.
    app.commands.run("DEL " + data_path + "*.end");
    std::string content = app.dates.today;
    content.push_back('\0');
    replace_file(app.files, year_end_marker_name(data_path, app.dates.two_digit_year), content);
}

}  // namespace

// With no drive configured the letter is A. The cast to unsigned char is needed because toupper is
// undefined for most negative values. newest_ is computed from drive_, so drive_ must stay
// declared before it in the class: members are initialized in declaration order.
SetNaming::SetNaming(App& app)
    : app_(app),
      drive_(static_cast<char>(std::toupper(static_cast<unsigned char>(
          app.configuration.diskette_drive.empty() ? 'A' : app.configuration.diskette_drive[0])))),
      newest_(newest_backup_set(app.files, drive_)) {}

// A name that cannot be written leaves the set as it is, whole but unnamed.
void SetNaming::named(std::string_view label) {
    const long made = newest_backup_set(app_.files, drive_);
    // Only a higher number than the constructor noted counts as this backup's set: after a 4, a 5
    // is named, while another 4 means no new set, and the older one keeps its name.
    if (made > newest_) name_backup_set(app_.files, drive_, made, app_.dates.today, label);
}

// When nothing was due, the default result says finished with an empty text. A failed settling
// leaves the switch and is reported with finished set to false.
RestoreSettling settle_cut_off_restore(App& app) {
    const std::string& data_path = app.configuration.data_path;
    switch (settle_restore(app.files, data_path)) {
        case SettleStatus::nothing_due:
            return {};
        case SettleStatus::finished:
            return {true,
                    "The restore of a backup set that was cut off has been finished: the data "
                    "folder holds the set now."};
        case SettleStatus::failed:
            break;
    }
    return {false, "A restore of a backup set into " + data_path +
                       " was cut off and cannot be finished now: the backup drive, or its set, "
                       "cannot be read. Put the backup folder back in its place and start "
                       "again; until then nothing may work on the half-restored files (" +
                       restore_journal_name(data_path) + " tells which set)."};
}

// Relies on today's text being MM/DD/YY: the first three characters of 03/15/93 are "03/", and the
// year 93 completes "03/93".
std::string month_of_today(const App& app) {
    return app.dates.today.substr(0, 3) + app.dates.two_digit_year;
}

std::string year_end_marker_name(std::string_view data_path, std::string_view year) {
    return std::string(data_path) + std::string(year) + "month.end";
}

// Only the marker's presence counts; its content is not read. In 1993 the name sought is
// 93month.end, and finding it gives 94. Once the date is in 1994 the name sought is 94month.end,
// and without that file the answer is still 94.
std::string opening_balances_year(App& app) {
    const std::string marker =
        year_end_marker_name(app.configuration.data_path, app.dates.two_digit_year);
    if (std::unique_ptr<File> file = app.files.open(marker, OpenMode::read)) {
        file->close();
        return app.dates.next_two_digit_year;
    }
    return app.dates.two_digit_year;
}

// An ordinary month returns false even when its backup went well, so false must not be read as a
// failure. Every early return also skips the year-end backup in December.
bool month_end_backup(App& app) {
    // month_index counts from 0, so March is 2 and becomes 3, an odd month. The same parity picks
    // the question here and the label of the set below, so the two must change together.
    const int month = app.dates.month_index + 1;
    if (month < 1 || month > 12) {
        show_message(app.popups, Message::e1003);
        return false;
    }
    const std::string_view question =
        month % 2 == 1
            ? "Do you have the Month End formatted ODD MONTH diskettes ready for the backup ?"
            : "Do you have the Month End formatted EVEN MONTH diskettes ready for the backup ?";
    if (!app.popups.ask_yes_no(question)) {
        app.popups.notice_until_key(
            "When you have the Month End diskettes ready, run the month end backup program (see "
            "MONTH/YEAR END menu)\n                Press any key to continue.",
            advice_placement);
        draw_main_screen(app.screen);
        return false;
    }
    app.popups.notice_until_key(
        "The backup of ALL CUSTOMER DATA files must be performed.\nThis must be done so that if a "
        "hardware failure occurs you may restore the files and recover the data back to THIS "
        "POINT IN TIME.\nYou will need several formatted diskettes for this task. \nTo continue "
        "press Esc(ape).",
        advice_placement);
    const std::string& data_path = app.configuration.data_path;
    if (!show_and_back_up(app, "BACKUP " + data_path + "*.* " + drive_of(app),
                          "the MONTH END BACKUP",
                          "Month end " + month_of_today(app) +
                              (month % 2 == 1 ? ", ODD MONTH set" : ", EVEN MONTH set"))) {
        draw_main_screen(app.screen);
        return false;
    }
    // Declining the restore does not stop the run: the year-end step can still follow. After a
    // restore it is the operator's answer that decides whether to go on.
    if (app.popups.ask_yes_no(restore_question)) {
        show_and_run(app, "restore " + drive_of(app) + " " + data_path + "*.*");
        if (!app.popups.ask_yes_no("Did the restore run successfully?")) {
            show_message(app.popups, Message::e1020);
            draw_main_screen(app.screen);
            return false;
        }
    }
    // Outside December the && keeps year_end_backup from being called. The redraw after it also
    // serves the paths on which that function returns without drawing the main screen.
    const bool year_ended = app.december == 1 && year_end_backup(app);
    draw_main_screen(app.screen);
    return year_ended;
}

bool year_end_backup(App& app) {
    app.popups.notice_until_key(
        "The backup of the History Account files must be performed. This must be done so that if "
        "a hardware failure occurs you may restore the files and recover the data.\n You will "
        "need several formatted diskettes for this task. \nTo continue press Esc(ape).",
        advice_placement);
    if (!app.popups.ask_yes_no(
            "Do you have the formatted diskettes ready for the YEAR-END BACKUP?")) {
        app.popups.message_box(
            "When you have the Year end diskettes ready,  run the program called "
            "Year End Backup (See MONTH/YEAR END Menu).\n To continue.",
            advice_placement);
        return false;
    }
    const std::string& data_path = app.configuration.data_path;
    if (!show_and_back_up(app,
                          "BACKUP " + history_files_of_year(data_path, app.dates.two_digit_year) +
                              " " + drive_of(app) + " ",
                          "the YEAR END BACKUP",
                          "Year end " + app.dates.four_digit_year + ", the history files")) {
        draw_main_screen(app.screen);
        return false;
    }
    if (app.popups.ask_yes_no(restore_question)) {
        show_and_run(app, "restore " + drive_of(app) + " " + all_history_files(data_path) + " ");
        if (!app.popups.ask_yes_no("Did restore run successfully?")) {
            show_message(app.popups, Message::e1004);
            return false;
        }
    }
    // Comes after the backup and the restore check, so a failure in either leaves
    // opening_balances_year on this year's history. Without the December flag the function still
    // returns true but writes no marker.
    if (app.december == 1) write_year_end_marker(app);
    draw_main_screen(app.screen);
    app.popups.message_box("After placing the " + app.dates.four_digit_year +
                               " diskettes into a safe place for TAX purposes\n",
                           advice_placement);
    return true;
}

}  // namespace varn

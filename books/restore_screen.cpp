/*
 * Lets the user pick a backup set, see what restoring it would change, and confirm before the data
 * folder is touched. The sets are read once, then a loop runs from choice to comparison to plan to
 * question; a set that cannot be read, changes nothing or is declined leads back to the list. One
 * attempted restore ends the loop whatever its outcome, and that outcome decides between staying
 * in the menu and ending the program. The plan serves the display and the closing advice, while
 * the restore itself is given the set.
 */
#include "books/restore_screen.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "books/books_help.h"
#include "common/page_driver.h"
#include "platform/dos_names.h"
#include "program/app.h"
#include "records/set_restore.h"

namespace varn {
namespace {

constexpr PopupPlacement sets_place{
    .row = 3, .column = 3, .height = 16, .width = 72, .attr = 0x1F, .frame = FrameStyle::list};
constexpr PopupPlacement plan_place{
    .row = 2, .column = 4, .height = 19, .width = 72, .attr = 0x1F, .frame = FrameStyle::list};
constexpr PopupPlacement told_place{.width = 56};

std::string drive_and_set(const BackupSet& set) {
    return "set " + std::to_string(set.number) + " of " + set.drive + ':';
}

// Falls back from the label to the pattern, then to the folder of the first file; that last step
// needs a set with at least one file.
std::string what_it_holds(const BackupSet& set) {
    if (!set.label.empty()) return set.label;
    if (!set.pattern.empty()) return "Unnamed backup of " + set.pattern;
    return "Unnamed backup of " + set.files.front().folder;
}

// A set without a date shows "?" in the date column, which is padded to eight characters so the
// count of files keeps its place.
std::string set_line(const BackupSet& set) {
    return format_text("%c:%8ld  %-8s%7zu  %s", set.drive, set.number,
                       set.date.empty() ? "?" : set.date.c_str(), set.files.size(),
                       what_it_holds(set).c_str());
}

// The sets of both drives, newest first on each; false when a catalogue cannot be read.
bool all_sets(App& app, std::vector<BackupSet>& sets) {
    for (const char drive : {'A', 'B'}) {
        // A drive that has no folder assigned is passed over without a message, so one drive alone
        // is enough.
        if (app.files.names().drive_folder(drive).empty()) continue;
        std::vector<BackupSet> on_drive;
        if (!read_backup_sets(app.files, drive, on_drive)) {
            app.popups.message_box(
                std::string("The backup catalogue of drive ") + drive + ": cannot be read.",
                told_place);
            // Ends the whole listing, even if the other drive's sets were read; the user has been
            // told here, so the caller adds no message of its own.
            return false;
        }
        // The catalogue's order is turned round for each drive by itself: sets 1, 2, 3 on A: and
        // 1, 2 on B: are listed as A: 3, 2, 1, then B: 2, 1.
        sets.insert(sets.end(), on_drive.rbegin(), on_drive.rend());
    }
    return true;
}

// The pointer leads into the caller's vector, which must not be changed while the pointer is in
// use. Null means that nothing was chosen.
const BackupSet* choose_set(App& app, const std::vector<BackupSet>& sets) {
    std::vector<std::string> texts;
    for (const BackupSet& set : sets) texts.push_back(set_line(set));
    // These are views into texts, which must therefore stay alive and unchanged until pick_list
    // has returned.
    const std::vector<std::string_view> choices(texts.begin(), texts.end());
    const int chosen = app.popups.pick_list("  Drive  Set  Date      Files  What it holds", choices,
                                            sets_place, books_help_chapter, books_restore_entry);
    // pick_list counts from 1 and keeps 0 for no choice, so choice 1 is sets[0].
    return chosen == 0 ? nullptr : &sets[static_cast<std::size_t>(chosen - 1)];
}

std::string plan_text(const BackupSet& set, const RestorePlan& plan) {
    long counts[3] = {0, 0, 0};
    // The enum's value is used as an index here and in words below: 0 added, 1 replaced, 2
    // removed. A new or reordered kind of change must be carried into both arrays and the counts
    // line.
    for (const PlannedChange& change : plan.changes) ++counts[static_cast<int>(change.change)];
    std::string text = what_it_holds(set) + ", made " + (set.date.empty() ? "?" : set.date) + "\n" +
                       format_text("%ld added, %ld replaced, %ld removed, %ld as they are\n\n",
                                   counts[0], counts[1], counts[2], plan.unchanged);
    constexpr std::string_view words[] = {"added     ", "replaced  ", "removed   "};
    for (const PlannedChange& change : plan.changes) {
        text += std::string(words[static_cast<int>(change.change)]) + change.name + "\n";
    }
    return text;
}

// A kept number of 0 stands for an empty folder, for which no set was made. The drive named is
// that of the set being restored.
std::string kept_words(const BackupSet& set, long kept) {
    if (kept == 0) return "The data folder was empty: there was nothing to keep.";
    return "The data folder as it was is kept as set " + std::to_string(kept) + " of " + set.drive +
           ": (restore it to undo this).";
}

// The sorted index lies beside the programs, outside the data folder, so a customer file
// restored needs it made again.
std::string index_words(const RestorePlan& plan) {
    // The kind of change is not looked at: a customer file added, replaced or removed brings the
    // advice alike.
    const bool customers = std::any_of(
        plan.changes.begin(), plan.changes.end(),
        [](const PlannedChange& change) { return same_text(change.name, "CUSTOMER.DAT"); });
    return customers ? "\nThen run Index build for customer file in the billing program." : "";
}

// What the restore came to; true when the program may go on.
bool tell_outcome(App& app, const BackupSet& set, const RestorePlan& plan,
                  const RestoreOutcome& outcome) {
    // Every status but not_finished returns from inside the switch; that one breaks out to the
    // message at the end and gives false.
    const std::string which = drive_and_set(set);
    switch (outcome.status) {
        case RestoreStatus::restored:
            app.popups.message_box("The data folder holds " + which + " now.\n" +
                                       kept_words(set, outcome.kept_set) + index_words(plan),
                                   told_place);
            return true;
        case RestoreStatus::copy_damaged:
            app.popups.message_box("A copy of " + which +
                                       " is missing or damaged: nothing was restored, and the "
                                       "data folder is as it was.",
                                   told_place);
            return true;
        case RestoreStatus::not_kept:
            app.popups.message_box(
                std::string("The data folder could not be kept as a new set on ") + set.drive +
                    ": (room on the drive?), so nothing was restored.",
                told_place);
            return true;
        case RestoreStatus::not_begun:
            // Unlike the two cases above, this one names the kept set, since the folder had been
            // kept by the time the restore failed to begin.
            app.popups.message_box(
                "The restore could not be begun: the data folder is as it "
                "was.\n" +
                    kept_words(set, outcome.kept_set),
                told_place);
            return true;
        case RestoreStatus::not_finished:
            break;
    }
    app.popups.message_box("The restore of " + which +
                               " could not be finished now. VARNBOOKS ends: its next start, or "
                               "the billing program's, finishes the restore first.\n" +
                               kept_words(set, outcome.kept_set),
                           told_place);
    return false;
}

}  // namespace

MenuOutcome show_restore(App& app) {
    std::vector<BackupSet> sets;
    // A failed read has already been told by all_sets, so an empty list below means that no drive
    // has a set.
    if (!all_sets(app, sets)) return MenuOutcome::stay;
    if (sets.empty()) {
        app.popups.message_box("There is no backup set on drive A: or B:.", told_place);
        return MenuOutcome::stay;
    }
    const std::string& data_path = app.configuration.data_path;
    while (const BackupSet* set = choose_set(app, sets)) {
        app.popups.notice("Comparing the set with the data folder ...", {.width = 46});
        // Puts the notice on the screen before the long work starts; without it the user might see
        // nothing until the comparison is over.
        app.screen.refresh();
        const RestorePlan plan = plan_restore(app.files, *set, data_path);
        app.popups.remove_notice();
        // Tested before the changes are looked at, because an empty list in an unreadable plan
        // would otherwise be told as a folder that already matches.
        if (!plan.readable) {
            app.popups.message_box("The data folder, or a copy of " + drive_and_set(*set) +
                                       ", cannot be read: nothing can be restored from it.",
                                   told_place);
            continue;
        }
        if (plan.changes.empty()) {
            app.popups.message_box("The data folder holds " + drive_and_set(*set) + " already.",
                                   told_place);
            continue;
        }
        app.popups.text_window(
            "RESTORING " + upper_case(drive_and_set(*set)) + " INTO " + data_path,
            plan_text(*set, plan), plan_place, books_help_chapter, books_restore_entry);
        // Up to this question the folder has only been read, so any answer but Yes returns to the
        // list with nothing to undo.
        if (!app.popups.ask_yes_no("Restore " + drive_and_set(*set) +
                                   "? The data folder is kept as a new set first.")) {
            continue;
        }
        app.popups.notice("Keeping the data folder, then restoring ...", {.width = 46});
        app.screen.refresh();
        const RestoreOutcome outcome =
            restore_backup_set(app.files, *set, data_path, app.dates.today);
        app.popups.remove_notice();
        // Does not go round to the list again: it was read before the folder was kept as a new set
        // and would not show that set.
        return tell_outcome(app, *set, plan, outcome) ? MenuOutcome::stay
                                                      : MenuOutcome::end_program;
    }
    return MenuOutcome::stay;
}

}  // namespace varn

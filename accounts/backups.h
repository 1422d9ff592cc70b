#pragma once
// The month-end and year-end diskette backups of the Month/Year end menu: the program builds the
// BACKUP and RESTORE commands, shows and runs them, and asks the operator how they went. In
// December the year-end backup leaves the year-end marker, from which the next start takes
// the opening balances out of next year's history.
#include <string>
#include <string_view>

namespace varn {

struct App;

// data path + two-digit year + "month.end" (C:\$$DATA\93month.end).
std::string year_end_marker_name(std::string_view data_path, std::string_view year);

// The year of the history files the opening balances come from: next year's once this year's
// year-end backup has left its marker, this year's before.
std::string opening_balances_year(App& app);

// Each is true when it took the year-end backup to its end, after which the accounting
// report for the tax year is printed; the menu action that ran it prints it.
bool month_end_backup(App& app);
bool year_end_backup(App& app);

// Names the set a BACKUP to the diskette drive made, so that a restore can tell what it holds:
// made before the backup runs, named() after it, when the drive has a newer set.
class SetNaming {
  public:
    explicit SetNaming(App& app);
    void named(std::string_view label);

  private:
    App& app_;
    char drive_;
    long newest_;
};

// Finishes a restore of the data folder that was cut off, before anything reads the folder.
// What the owner is told: empty when no restore was due.
struct RestoreSettling {
    bool finished = true;  // false: the folder is half restored, and nothing may work on it
    std::string told;
};
RestoreSettling settle_cut_off_restore(App& app);

// "03/93": the month of today's date.
std::string month_of_today(const App& app);

}  // namespace varn

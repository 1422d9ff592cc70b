#pragma once
// BACKUP and RESTORE on a diskette drive, whose folder stands for its diskettes. Every BACKUP
// adds a set: copies of its files in a folder of their own (SET0001, SET0002, ...) and, once all
// are written, one line per file in the drive's catalogue BACKUP.CAT, naming the set, the file's
// size, the folder it came from and its name, and a line of what it was given to back up. The
// program that ran it may then name the set with a line of its date and what it holds. Sets never
// replace one another, so the invoice, month-end and year-end backups all stay on the drive.
// RESTORE copies back the files of the newest set that holds a file matching its pattern, each to
// where it came from.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace varn {

class FileServices;

using Report = std::function<void(std::string_view)>;

// "BACKUP files drive:", as "C:\$$DATA\*.* A:". 0 when every matching file was backed up; what
// happens is told line by line to report.
int backup_command(FileServices& files, std::string_view arguments, const Report& report);

// "RESTORE drive: files", as "A: C:\$$DATA\*.*". 0 when every file of the set was put back.
int restore_command(FileServices& files, std::string_view arguments, const Report& report);

struct BackupCopy {
    std::string folder;  // where it came from, in full: "C:\$$DATA\"
    std::string name;    // as it was there: "000017.CUR"
    std::size_t size = 0;
};

// One set as the drive's catalogue tells of it.
struct BackupSet {
    char drive = 0;
    long number = 0;
    // What BACKUP was given, in full ("C:\$$DATA\*.*"); empty for a set of a catalogue that did
    // not yet keep it.
    std::string pattern;
    // MM/DD/YY and what it holds, as the program that made it named it; empty when unnamed.
    std::string date;
    std::string label;
    std::vector<BackupCopy> files;

    // Where the copy of a file of the set stands: "A:\SET0004\000017.CUR".
    std::string copy_name(const BackupCopy& copy) const;
};

// The sets of the drive, oldest first: none when it has no catalogue; false when the
// catalogue is there but cannot be read.
bool read_backup_sets(FileServices& files, char drive, std::vector<BackupSet>& sets);

// The number of the drive's newest set, 0 when there is none or the catalogue cannot be read.
long newest_backup_set(FileServices& files, char drive);

// Names a set of the drive; tabs and line ends of the texts become blanks. 0, or -1 when the
// catalogue could not be rewritten (the set stays as it was, unnamed).
int name_backup_set(FileServices& files, char drive, long number, std::string_view date,
                    std::string_view label);

}  // namespace varn

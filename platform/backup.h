#pragma once
// BACKUP and RESTORE on a diskette drive, whose folder stands for its diskettes. Every BACKUP
// adds a set: copies of its files in a folder of their own (SET0001, SET0002, ...) and, once all
// are written, one line per file in the drive's catalogue BACKUP.CAT, naming the set, the file's
// size, the folder it came from and its name. Sets never replace one another, so the invoice,
// month-end and year-end backups all stay on the drive. RESTORE copies back the files of the
// newest set that holds a file matching its pattern, each to where it came from.
#include <functional>
#include <string_view>

namespace varn {

class FileServices;

using Report = std::function<void(std::string_view)>;

// "BACKUP files drive:", as "C:\$$DATA\*.* A:". 0 when every matching file was backed up; what
// happens is told line by line to report.
int backup_command(FileServices& files, std::string_view arguments, const Report& report);

// "RESTORE drive: files", as "A: C:\$$DATA\*.*". 0 when every file of the set was put back.
int restore_command(FileServices& files, std::string_view arguments, const Report& report);

}  // namespace varn

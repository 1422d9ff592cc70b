/*
 * Both commands check their drive word, make the file pattern absolute and then work from the
 * drive's catalogue, which is read whole and parsed into records. BACKUP takes a set number above
 * those in the catalogue, copies the files into that set's folder, syncs them and last replaces
 * the catalogue with its own lines added. RESTORE keeps the records that match folder and
 * wildcard, finds the highest set among them and copies back that set's files. Messages go to
 * report, and the commands return 0 for success and 1 for failure.
 */
#include "platform/backup.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/dos_names.h"
#include "platform/file_services.h"

namespace varn {
namespace {

constexpr std::string_view blanks = " \t";
constexpr std::string_view catalogue_leaf = "BACKUP.CAT";

// One line of the catalogue: "set<TAB>size<TAB>folder<TAB>name".
struct Record {
    long set = 0;
    std::size_t size = 0;
    std::string folder;  // absolute, ending in its separator: "C:\$$DATA\"
    std::string name;
};

// The drive of a word "A:" when it is a known one, or 0.
char drive_of(FileServices& files, std::string_view word) {
    const char drive = drive_letter(word);
    return drive != 0 && !files.names().drive_folder(drive).empty() ? drive : 0;
}

// The braces matter: they list the characters of the string, giving "A:\" for drive A. In
// parentheses, a first argument of type char would be taken as a repeat count.
std::string drive_root(char drive) {
    return {drive, ':', '\\'};
}

// Four digits are the least width, not a limit: set 7 gives "SET0007" and set 12345 gives
// "SET12345". The buffer has room for the longest long.
std::string set_folder(char drive, long set) {
    char name[24];
    std::snprintf(name, sizeof name, "SET%04ld", set);
    return drive_root(drive) + name;
}

// The number must fill the whole field: "12x", " 12" and an empty field are all refused, as is a
// value too large for the type.
template <typename Number>
bool read_number(std::string_view text, Number& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

// A line that lacks one of its three tabs, has a bad number or has no name is passed over, and the
// lines after it are still read. The last line needs no line feed. The name is whatever follows
// the third tab.
std::vector<Record> parse_catalogue(std::string_view text) {
    std::vector<Record> records;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
        std::string_view fields[3];
        bool complete = true;
        for (std::string_view& field : fields) {
            const std::size_t tab = line.find('\t');
            complete = complete && tab != std::string_view::npos;
            if (!complete) break;
            field = line.substr(0, tab);
            line.remove_prefix(tab + 1);
        }
        Record record;
        if (complete && read_number(fields[0], record.set) && read_number(fields[1], record.size) &&
            !line.empty()) {
            record.folder = fields[2];
            record.name = line;
            records.push_back(std::move(record));
        }
    }
    return records;
}

// The counterpart of parse_catalogue: the order of the fields and the tabs between them must
// change in both together.
std::string catalogue_line(const Record& record) {
    return std::to_string(record.set) + '\t' + std::to_string(record.size) + '\t' + record.folder +
           '\t' + record.name + '\n';
}

// The absolute folder and the wildcard of a file pattern; a bare folder stands for "*.*".
std::pair<std::string, std::string> pattern_parts(FileServices& files, std::string_view pattern) {
    // Only a name that ends in a separator or a drive colon has an empty last component.
    // "C:\$$DATA\" therefore means all its files, while "C:\$$DATA" looks for an entry called
    // $$DATA in the root.
    auto [folder, leaf] = split_folder(pattern);
    return {files.names().absolute_folder(folder), leaf.empty() ? "*.*" : leaf};
}

// The catalogue as it stands; false when it exists but cannot be read.
bool read_catalogue(FileServices& files, char drive, std::string& text) {
    const FileStatus status =
        read_file(files, drive_root(drive) + std::string(catalogue_leaf), text);
    // A drive without a catalogue simply has no sets yet. Other failures must stop the caller,
    // since a BACKUP that took them for an empty catalogue would replace the old lines with its
    // own alone.
    if (status == FileStatus::not_found) text.clear();
    return status == FileStatus::ok || status == FileStatus::not_found;
}

// A copy in a set that no catalogue names yet: written plainly, one disk sync covering them all.
bool write_copy(FileServices& files, const std::string& name, const std::string& bytes) {
    std::unique_ptr<File> file = files.open(name, OpenMode::create);
    if (file == nullptr) return false;
    const bool written = file->write(bytes.data(), bytes.size()) == static_cast<long>(bytes.size());
    // The close comes first in the condition so that it is also done after a short write; a
    // failure of either makes the copy fail.
    return file->close() == 0 && written;
}

int backup_files(FileServices& files, std::string_view pattern, char drive, const Report& report) {
    const auto [folder, leaf] = pattern_parts(files, pattern);
    std::vector<std::string> names;
    for (const DirectoryEntry& entry : files.list(folder + leaf)) {
        if (!entry.is_directory) names.push_back(entry.name);
    }
    if (names.empty()) {
        report("Warning! No files were found to back up");
        return 1;
    }
    std::string catalogue;
    if (!read_catalogue(files, drive, catalogue)) {
        report("Cannot read the backup catalogue on drive " + std::string{drive, ':'});
        return 1;
    }
    long set = 1;
    // One above the highest number, not the count of sets: a catalogue with sets 1, 2 and 4 gives
    // 5, and an empty one gives 1.
    for (const Record& record : parse_catalogue(catalogue)) set = std::max(set, record.set + 1);
    const std::string copies = set_folder(drive, set);
    // The folder may be there already: a backup that broke off leaves its folder but no catalogue
    // lines, so the next one gets the same number and uses that folder again.
    if (!files.exists(copies) && files.make_directory(copies) != 0) {
        report("Cannot write to drive " + std::string{drive, ':'});
        return 1;
    }
    report("*** Backing up files to drive " + std::string{drive, ':'} + " ***");
    // Without this, the first new line would be joined to an unfinished last one and both would be
    // misread. New lines are added to the text as it was read, so lines the parser passes over are
    // kept.
    if (!catalogue.empty() && catalogue.back() != '\n') catalogue += '\n';
    for (const std::string& name : names) {
        std::string bytes;
        if (read_file(files, folder + name, bytes) != FileStatus::ok) {
            report("Cannot read " + folder + name);
            return 1;
        }
        if (!write_copy(files, copies + '\\' + name, bytes)) {
            report("Cannot write " + folder + name + " to drive " + std::string{drive, ':'});
            return 1;
        }
        report(folder + name);
        // This grows only the text in memory. A failure on a later file returns before the
        // catalogue is replaced, so a set is never listed in part.
        catalogue += catalogue_line({set, bytes.size(), folder, name});
    }
    // The set counts only once the catalogue names it, so a broken backup leaves the sets
    // before it as they were. Its copies are on the disk before the catalogue names them.
    if (files.sync_disk(copies) != 0 ||
        replace_file(files, drive_root(drive) + std::string(catalogue_leaf), catalogue) != 0) {
        report("Cannot write the backup catalogue on drive " + std::string{drive, ':'});
        return 1;
    }
    return 0;
}

int restore_files(FileServices& files, char drive, std::string_view pattern, const Report& report) {
    const auto [folder, leaf] = pattern_parts(files, pattern);
    std::string catalogue;
    if (!read_catalogue(files, drive, catalogue)) {
        report("Cannot read the backup catalogue on drive " + std::string{drive, ':'});
        return 1;
    }
    std::vector<Record> matching;
    for (Record& record : parse_catalogue(catalogue)) {
        if (same_text(record.folder, folder) && matches_wildcard(leaf, record.name)) {
            matching.push_back(std::move(record));
        }
    }
    long newest = 0;
    // Only matching records count. If set 3 holds A.CUR and set 5 only B.CUR, restoring A.CUR
    // takes set 3, although set 5 is newer.
    for (const Record& record : matching) newest = std::max(newest, record.set);
    if (newest == 0) {
        report("Warning! No files were found to restore");
        return 1;
    }
    report("*** Restoring files from drive " + std::string{drive, ':'} + " ***");
    int result = 0;
    for (const Record& record : matching) {
        if (record.set != newest) continue;
        const std::string original = record.folder + record.name;
        // A lost folder is made again under the name it was backed up from.
        if (!files.exists(record.folder)) files.make_directory(record.folder);
        std::string bytes;
        // The size noted at backup time shows up a copy that was cut short. A file that fails is
        // reported and makes the result 1, but the files after it are still restored.
        if (read_file(files, set_folder(drive, newest) + '\\' + record.name, bytes) !=
                FileStatus::ok ||
            bytes.size() != record.size) {
            report(original + " not restored: its backup copy is damaged");
            result = 1;
        } else if (replace_file(files, original, bytes) != 0) {
            report(original + " not restored: it cannot be written");
            result = 1;
        } else {
            report(original);
        }
    }
    return result;
}

// Splits "first rest" at the first run of blanks.
std::pair<std::string_view, std::string_view> first_word(std::string_view text) {
    text = trimmed(text);
    const std::size_t cut = text.find_first_of(blanks);
    // With a single word the rest is empty, which restore_command reports as a missing parameter.
    if (cut == std::string_view::npos) return {text, {}};
    return {text.substr(0, cut), trimmed(text.substr(cut))};
}

}  // namespace

int backup_command(FileServices& files, std::string_view arguments, const Report& report) {
    arguments = trimmed(arguments);
    // The drive is the last word, so the cut is at the last blank and a pattern may hold blanks
    // itself. After trimming, a blank that is found has text on both sides, so neither part is
    // empty.
    const std::size_t cut = arguments.find_last_of(blanks);
    if (cut == std::string_view::npos) {
        report("Invalid number of parameters");
        return 1;
    }
    const char drive = drive_of(files, arguments.substr(cut + 1));
    if (drive == 0) {
        report(invalid_drive);
        return 1;
    }
    return backup_files(files, trimmed(arguments.substr(0, cut)), drive, report);
}

int restore_command(FileServices& files, std::string_view arguments, const Report& report) {
    const auto [drive_word, pattern] = first_word(arguments);
    if (pattern.empty()) {
        report("Invalid number of parameters");
        return 1;
    }
    const char drive = drive_of(files, drive_word);
    if (drive == 0) {
        report(invalid_drive);
        return 1;
    }
    return restore_files(files, drive, pattern, report);
}

}  // namespace varn

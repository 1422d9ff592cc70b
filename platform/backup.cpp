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
constexpr std::string_view set_tag = "SET";
constexpr std::string_view name_tag = "NAME";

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

std::string catalogue_name(char drive) {
    return drive_root(drive) + std::string(catalogue_leaf);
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

// The text split at its tabs into at most `most` fields, the last taking the rest.
std::vector<std::string_view> fields_of(std::string_view line, std::size_t most) {
    std::vector<std::string_view> fields;
    while (fields.size() + 1 < most) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) break;
        fields.push_back(line.substr(0, tab));
        line.remove_prefix(tab + 1);
    }
    fields.push_back(line);
    return fields;
}

BackupSet& set_numbered(std::vector<BackupSet>& sets, char drive, long number) {
    auto at = std::lower_bound(sets.begin(), sets.end(), number,
                               [](const BackupSet& set, long n) { return set.number < n; });
    if (at == sets.end() || at->number != number) {
        BackupSet set;
        set.drive = drive;
        set.number = number;
        at = sets.insert(at, std::move(set));
    }
    return *at;
}

// A copy's name is one file of its folder: a catalogue that came on a stick from elsewhere must
// not lead a restore out of the set or the data folder.
bool plain_leaf(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("\\/:\0", 4)) == std::string_view::npos;
}

// The catalogue holds three kinds of line, each beginning with its set's number:
// "set<TAB>size<TAB>folder<TAB>name" for a file, "set<TAB>SET<TAB>pattern" for what the backup
// was given, "set<TAB>NAME<TAB>date<TAB>label" for the name its program gave it. A line of no
// kind is passed over, as an older catalogue reader passes over the last two.
std::vector<BackupSet> parse_catalogue(std::string_view text, char drive) {
    std::vector<BackupSet> sets;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        const std::vector<std::string_view> fields = fields_of(text.substr(0, lf), 4);
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
        long number = 0;
        if (fields.size() < 3 || !read_number(fields[0], number) || number <= 0) continue;
        BackupCopy copy;
        if (fields[1] == set_tag) {
            if (fields.size() == 3) set_numbered(sets, drive, number).pattern = fields[2];
        } else if (fields[1] == name_tag) {
            if (fields.size() == 4) {
                BackupSet& set = set_numbered(sets, drive, number);
                set.date = fields[2];
                set.label = fields[3];
            }
        } else if (fields.size() == 4 && read_number(fields[1], copy.size) &&
                   plain_leaf(fields[3])) {
            copy.folder = fields[2];
            copy.name = fields[3];
            set_numbered(sets, drive, number).files.push_back(std::move(copy));
        }
    }
    // A set counts by its files: a pattern or a name alone is none.
    std::erase_if(sets, [](const BackupSet& set) { return set.files.empty(); });
    return sets;
}

std::string copy_line(long set, const BackupCopy& copy) {
    return std::to_string(set) + '\t' + std::to_string(copy.size) + '\t' + copy.folder + '\t' +
           copy.name + '\n';
}

std::string one_line(std::string_view text) {
    std::string line(text);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return line;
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
    const FileStatus status = read_file(files, catalogue_name(drive), text);
    if (status == FileStatus::not_found) text.clear();
    return status == FileStatus::ok || status == FileStatus::not_found;
}

void end_line(std::string& catalogue) {
    if (!catalogue.empty() && catalogue.back() != '\n') catalogue += '\n';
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
    for (const BackupSet& old : parse_catalogue(catalogue, drive))
        set = std::max(set, old.number + 1);
    const std::string copies = set_folder(drive, set);
    if (!files.exists(copies) && files.make_directory(copies) != 0) {
        report("Cannot write to drive " + std::string{drive, ':'});
        return 1;
    }
    report("*** Backing up files to drive " + std::string{drive, ':'} + " ***");
    end_line(catalogue);
    catalogue += std::to_string(set) + '\t' + std::string(set_tag) + '\t' + folder + leaf + '\n';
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
        catalogue += copy_line(set, {folder, name, bytes.size()});
    }
    // The set counts only once the catalogue names it, so a broken backup leaves the sets
    // before it as they were. Its copies are on the disk before the catalogue names them.
    if (files.sync_disk(copies) != 0 ||
        replace_file(files, catalogue_name(drive), catalogue) != 0) {
        report("Cannot write the backup catalogue on drive " + std::string{drive, ':'});
        return 1;
    }
    return 0;
}

int restore_files(FileServices& files, char drive, std::string_view pattern, const Report& report) {
    const auto [folder, leaf] = pattern_parts(files, pattern);
    std::vector<BackupSet> sets;
    if (!read_backup_sets(files, drive, sets)) {
        report("Cannot read the backup catalogue on drive " + std::string{drive, ':'});
        return 1;
    }
    const auto matches = [&folder = folder, &leaf = leaf](const BackupCopy& copy) {
        return same_text(copy.folder, folder) && matches_wildcard(leaf, copy.name);
    };
    const auto newest = std::find_if(sets.rbegin(), sets.rend(), [&](const BackupSet& set) {
        return std::any_of(set.files.begin(), set.files.end(), matches);
    });
    if (newest == sets.rend()) {
        report("Warning! No files were found to restore");
        return 1;
    }
    report("*** Restoring files from drive " + std::string{drive, ':'} + " ***");
    int result = 0;
    for (const BackupCopy& copy : newest->files) {
        if (!matches(copy)) continue;
        const std::string original = copy.folder + copy.name;
        // A lost folder is made again under the name it was backed up from.
        if (!files.exists(copy.folder)) files.make_directory(copy.folder);
        std::string bytes;
        if (read_file(files, newest->copy_name(copy), bytes) != FileStatus::ok ||
            bytes.size() != copy.size) {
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

std::string BackupSet::copy_name(const BackupCopy& copy) const {
    return set_folder(drive, number) + '\\' + copy.name;
}

bool read_backup_sets(FileServices& files, char drive, std::vector<BackupSet>& sets) {
    std::string catalogue;
    if (!read_catalogue(files, drive, catalogue)) return false;
    sets = parse_catalogue(catalogue, drive);
    return true;
}

long newest_backup_set(FileServices& files, char drive) {
    std::vector<BackupSet> sets;
    return read_backup_sets(files, drive, sets) && !sets.empty() ? sets.back().number : 0;
}

int name_backup_set(FileServices& files, char drive, long number, std::string_view date,
                    std::string_view label) {
    std::string catalogue;
    if (!read_catalogue(files, drive, catalogue)) return -1;
    end_line(catalogue);
    catalogue += std::to_string(number) + '\t' + std::string(name_tag) + '\t' + one_line(date) +
                 '\t' + one_line(label) + '\n';
    return replace_file(files, catalogue_name(drive), catalogue);
}

}  // namespace varn

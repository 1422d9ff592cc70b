#include "records/set_restore.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>

#include "platform/dos_names.h"

namespace varn {
namespace {

constexpr std::string_view journal_tag = "RESTORE";

// What the set's backup was given, as a wildcard of the folder: "*.*", "93??????.HIS"; empty
// for a set that did not keep it, whose restore then touches its own files alone.
std::string scope_of(const BackupSet& set) {
    if (set.pattern.empty()) return {};
    const std::string leaf = split_folder(set.pattern).second;
    return leaf.empty() ? "*.*" : leaf;
}

// The set's copies by the upper-case name, as DOS names compare.
std::map<std::string, const BackupCopy*> copies_by_name(const BackupSet& set) {
    std::map<std::string, const BackupCopy*> copies;
    for (const BackupCopy& copy : set.files) copies[upper_case(copy.name)] = &copy;
    return copies;
}

// The folder's files within the scope, the journal left out, in the order of their names;
// false when the folder cannot be read.
bool files_in_scope(FileServices& files, const std::string& data_path, const std::string& scope,
                    std::vector<std::string>& names) {
    names.clear();
    if (scope.empty()) return true;
    const std::string journal = upper_case(split_folder(restore_journal_name(data_path)).second);
    const bool read = files.visit(data_path + scope, [&](const DirectoryEntry& entry) {
        if (!entry.is_directory && upper_case(entry.name) != journal) names.push_back(entry.name);
    });
    std::sort(names.begin(), names.end());
    return read;
}

bool copy_is_whole(FileServices& files, const BackupSet& set, const BackupCopy& copy) {
    std::unique_ptr<File> file = files.open(set.copy_name(copy), OpenMode::read);
    if (file == nullptr) return false;
    const long size = file->size();
    file->close();
    return size >= 0 && static_cast<std::size_t>(size) == copy.size;
}

// The whole bytes of a file, written plainly: the journal makes a cut-off write good again.
bool write_plainly(FileServices& files, const std::string& name, const std::string& bytes) {
    std::unique_ptr<File> file = files.open(name, OpenMode::create);
    if (file == nullptr) return false;
    const bool written = file->write(bytes.data(), bytes.size()) == static_cast<long>(bytes.size());
    return file->close() == 0 && written;
}

// Makes the folder the set's form, whatever of it is done already; then the journal goes.
bool make_set_form(FileServices& files, const BackupSet& set, const std::string& data_path,
                   const std::string& scope) {
    for (const BackupCopy& copy : set.files) {
        std::string bytes;
        if (read_file(files, set.copy_name(copy), bytes) != FileStatus::ok ||
            bytes.size() != copy.size || !write_plainly(files, data_path + copy.name, bytes)) {
            return false;
        }
    }
    const auto copies = copies_by_name(set);
    std::vector<std::string> names;
    if (!files_in_scope(files, data_path, scope, names)) return false;
    for (const std::string& name : names) {
        if (!copies.contains(upper_case(name)) && files.remove(data_path + name) != 0) return false;
    }
    const std::string journal = restore_journal_name(data_path);
    return files.sync_disk(data_path) == 0 && files.remove(journal) == 0 &&
           files.sync_directory(journal) == 0;
}

std::string journal_text(const BackupSet& set, const std::string& scope) {
    return std::string(journal_tag) + '\t' + set.drive + '\t' + std::to_string(set.number) + '\t' +
           scope + '\n';
}

// The set a journal names, and the scope it was restored in; false when the journal is not one.
bool read_journal(std::string_view text, char& drive, long& number, std::string& scope) {
    if (text.empty() || text.back() != '\n') return false;
    text.remove_suffix(1);
    std::vector<std::string_view> fields;
    for (std::size_t tab; (tab = text.find('\t')) != std::string_view::npos;) {
        fields.push_back(text.substr(0, tab));
        text.remove_prefix(tab + 1);
    }
    fields.push_back(text);
    if (fields.size() != 4 || fields[0] != journal_tag || fields[1].size() != 1) return false;
    const auto [end, error] =
        std::from_chars(fields[2].data(), fields[2].data() + fields[2].size(), number);
    drive = fields[1][0];
    scope = fields[3];
    return error == std::errc() && end == fields[2].data() + fields[2].size();
}

// The folder as it is, into a new set of the drive: its number, or 0 when the folder has no
// file to keep; -1 when it could not be kept.
long keep_folder(FileServices& files, char drive, const std::string& data_path,
                 const std::string& label, const std::string& date) {
    std::vector<std::string> names;
    if (!files_in_scope(files, data_path, "*.*", names)) return -1;
    if (names.empty()) return 0;
    const long before = newest_backup_set(files, drive);
    if (backup_command(files, data_path + "*.* " + drive + ':', [](std::string_view) {}) != 0) {
        return -1;
    }
    const long kept = newest_backup_set(files, drive);
    if (kept <= before) return -1;
    // A name that cannot be written leaves the kept set whole, unnamed.
    name_backup_set(files, drive, kept, date, label);
    return kept;
}

}  // namespace

std::string restore_journal_name(const std::string& data_path) {
    return data_path + "RESTORE.JNL";
}

RestorePlan plan_restore(FileServices& files, const BackupSet& set, const std::string& data_path) {
    RestorePlan plan;
    const auto copies = copies_by_name(set);
    std::map<std::string, PlannedChange> changes;  // by the upper-case name
    std::vector<std::string> names;
    plan.readable = files_in_scope(files, data_path, scope_of(set), names);
    for (const std::string& name : names) {
        if (!copies.contains(upper_case(name)))
            changes[upper_case(name)] = {FileChange::removed, name};
    }
    for (const auto& [key, copy] : copies) {
        std::string current;
        const FileStatus status = read_file(files, data_path + copy->name, current);
        if (status == FileStatus::not_found) {
            changes[key] = {FileChange::added, copy->name};
            continue;
        }
        std::string kept;
        if (status != FileStatus::ok ||
            read_file(files, set.copy_name(*copy), kept) != FileStatus::ok) {
            plan.readable = false;
            continue;
        }
        if (kept == current) {
            ++plan.unchanged;
        } else {
            changes[key] = {FileChange::replaced, copy->name};
        }
    }
    for (auto& [key, change] : changes) plan.changes.push_back(std::move(change));
    return plan;
}

RestoreOutcome restore_backup_set(FileServices& files, const BackupSet& set,
                                  const std::string& data_path, const std::string& date) {
    for (const BackupCopy& copy : set.files) {
        if (!copy_is_whole(files, set, copy)) return {RestoreStatus::copy_damaged};
    }
    const long kept = keep_folder(
        files, set.drive, data_path,
        "Kept before restoring set " + std::to_string(set.number) + " of " + set.drive + ':', date);
    if (kept < 0) return {RestoreStatus::not_kept};
    const std::string scope = scope_of(set);
    if (replace_file(files, restore_journal_name(data_path), journal_text(set, scope)) != 0) {
        // A journal that reached its name all the same is due: the next start finishes it.
        return {files.exists(restore_journal_name(data_path)) ? RestoreStatus::not_finished
                                                              : RestoreStatus::not_begun,
                kept};
    }
    if (!make_set_form(files, set, data_path, scope)) return {RestoreStatus::not_finished, kept};
    return {RestoreStatus::restored, kept};
}

SettleStatus settle_restore(FileServices& files, const std::string& data_path) {
    std::string text;
    const FileStatus status = read_file(files, restore_journal_name(data_path), text);
    if (status == FileStatus::not_found) return SettleStatus::nothing_due;
    char drive = 0;
    long number = 0;
    std::string scope;
    std::vector<BackupSet> sets;
    if (status != FileStatus::ok || !read_journal(text, drive, number, scope) ||
        !read_backup_sets(files, drive, sets)) {
        return SettleStatus::failed;
    }
    const auto set = std::find_if(sets.begin(), sets.end(),
                                  [number](const BackupSet& s) { return s.number == number; });
    if (set == sets.end() || !make_set_form(files, *set, data_path, scope)) {
        return SettleStatus::failed;
    }
    return SettleStatus::finished;
}

}  // namespace varn

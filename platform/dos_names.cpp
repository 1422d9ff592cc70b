/*
 * Turns DOS names into host paths, and keeps the current drive and a current directory for each
 * drive. A name goes first through parse, which works out the drive and the path inside it without
 * touching the disk; resolve_case then gives each component the spelling the disk has, and the
 * drive's folder is put in front. A name that starts with "/" is taken as a host path and skips
 * these steps. The folder listings used to find spellings are told of changes through note_change.
 * Wildcard matching at the end stands apart and uses none of this state.
 */
#include "platform/dos_names.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/folder_listings.h"

namespace varn {
namespace {

// Changes ASCII letters only, whatever the locale; other bytes of a name must match exactly.
char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

// Leaves "/" itself alone, since without its slash the root would become an empty name, which
// elsewhere means no such drive.
std::string without_trailing_slash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string join(const std::string& base, const std::string& rest) {
    if (rest.empty()) return base;
    // An empty base adds no slash, so joined gives "DATA/SUB" and not "/DATA/SUB".
    if (base.empty() || base.back() == '/') return base + rest;
    return base + "/" + rest;
}

std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (is_separator(c)) {
            // Empty components are dropped, so leading, doubled and trailing separators make no
            // difference.
            if (!part.empty()) parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}

// Applies the components of path to those in parts; ".." stops at the root.
void walk(std::vector<std::string>& parts, const std::string& path) {
    for (std::string& part : split(path)) {
        if (part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(std::move(part));
    }
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) out = join(out, part);
    return out;
}

bool path_exists(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a link whose target is gone still counts as a name that is
    // taken.
    return ::lstat(path.c_str(), &info) == 0;
}

bool is_directory(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link to a folder can be entered like the folder itself.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The name in folder equal to name without regard to case, the smallest in byte order when
// there are several, so the choice depends neither on the order of the folder nor on the
// spelling asked for; empty when there is none. The upper-case spelling is the smallest of
// all, so when it exists the folder is not read.
std::string find_without_case(FolderListings& listings, const std::string& folder,
                              const std::string& name) {
    std::string upper_name = upper_case(name);
    if (path_exists(join(folder, upper_name))) {
        listings.check(folder);
        return upper_name;
    }
    return listings.find(folder, name);
}

// The components of relative below base as they exist on disk; once one is missing the rest
// cannot exist and stand as written. The exact spelling is not preferred: two spellings of
// one name must reach one file even when the folder holds both.
std::string resolve_case(FolderListings& listings, const std::string& base,
                         const std::string& relative) {
    std::vector<std::string> parts = split(relative);
    std::string folder = base;
    bool present = true;
    for (std::string& part : parts) {
        if (present) {
            std::string found = find_without_case(listings, folder, part);
            if (!found.empty()) {
                part = std::move(found);
            } else {
                present = path_exists(join(folder, part));  // in a folder that cannot be listed
            }
        }
        // Goes on from the spelling just found: if "data" is "Data" on disk, the next component is
        // looked for in "Data".
        folder = join(folder, part);
    }
    return joined(parts);
}

bool has_drive(std::string_view dos_name) {
    return dos_name.size() >= 2 && is_letter(dos_name[0]) && dos_name[1] == ':';
}

// A path inside a drive as DOS writes it: "$$DATA/SUB" gives "\$$DATA\SUB".
std::string dos_form(const std::string& in_drive) {
    std::string text = "\\";
    for (char c : in_drive) text += c == '/' ? '\\' : c;
    return text;
}

}  // namespace

bool same_text(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

std::string upper_case(std::string_view text) {
    std::string upper_text(text);
    for (char& c : upper_text) c = upper(c);
    return upper_text;
}

char drive_letter(std::string_view word) {
    // Only a bare drive counts: "c:" gives 'C', while "C:\" and "C:X" give 0.
    return word.size() == 2 && has_drive(word) ? upper(word[0]) : 0;
}

std::pair<std::string, std::string> split_folder(std::string_view name) {
    // In a host path a backslash is an ordinary character of a name, so only "/" separates there.
    const bool host = !name.empty() && name[0] == '/';
    std::size_t cut = name.find_last_of(host ? "/" : "\\/");
    // Cuts after the colon when there is no separator: "A:FILE" gives "A:" and "FILE". In every
    // case the two parts put together are the name again.
    if (cut == std::string_view::npos && has_drive(name)) cut = 1;
    if (cut == std::string_view::npos) return {"", std::string(name)};
    return {std::string(name.substr(0, cut + 1)), std::string(name.substr(cut + 1))};
}

bool has_wildcard(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

DosNames DosNames::from_environment(const std::string& start_folder) {
    std::map<char, std::string> drives;
    drives['A'] = join(start_folder, "A");
    drives['B'] = join(start_folder, "B");
    drives['C'] = start_folder;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string variable = std::string("VARN_DRIVE_") + letter;
        const char* value = std::getenv(variable.c_str());
        // A variable that is set and not empty replaces the default folder of A, B or C, or adds
        // another drive; an empty one counts as unset.
        if (value != nullptr && *value != '\0') drives[letter] = value;
    }
    return DosNames(start_folder, std::move(drives));
}

DosNames::DosNames(std::string start_folder, std::map<char, std::string> drives)
    : start_folder_(without_trailing_slash(std::move(start_folder))),
      listings_(std::make_shared<FolderListings>()) {
    for (auto& [letter, folder] : drives) {
        // Letters are stored in upper case because drive_folder looks them up so. Given both 'a'
        // and 'A', the folder of 'a' stays, as the map visits it last.
        drives_[upper(letter)] = without_trailing_slash(std::move(folder));
    }
}

DosNames::Parsed DosNames::parse(const std::string& dos_name) const {
    Parsed parsed;
    std::string rest = dos_name;
    if (has_drive(dos_name)) {
        parsed.drive = upper(dos_name[0]);
        rest = dos_name.substr(2);
    } else {
        parsed.drive = current_drive_;
    }
    std::vector<std::string> parts;
    // Without a leading separator the path starts from that drive's own current directory: with C:
    // in DATA, "C:SUB" gives "DATA/SUB" and "C:\SUB" gives "SUB". Whether the drive exists is left
    // to the callers.
    if (rest.empty() || !is_separator(rest[0])) {
        auto current = directories_.find(parsed.drive);
        if (current != directories_.end()) parts = split(current->second);
    }
    walk(parts, rest);
    parsed.in_drive = joined(parts);
    return parsed;
}

char DosNames::drive_of(const std::string& dos_name) const {
    if (!dos_name.empty() && dos_name[0] == '/') return 0;
    return has_drive(dos_name) ? upper(dos_name[0]) : current_drive_;
}

// Gives an empty path when the drive does not exist. The file itself may be missing; its name then
// stands as written, below whatever folders were found.
std::string DosNames::host_path(const std::string& dos_name) const {
    if (!dos_name.empty() && dos_name[0] == '/') return dos_name;
    const Parsed parsed = parse(dos_name);
    const std::string root = drive_folder(parsed.drive);
    if (root.empty()) return {};
    return join(root, resolve_case(*listings_, root, parsed.in_drive));
}

int DosNames::on_existing(const std::string& dos_name,
                          const std::function<int(const std::string& host_path)>& attempt) const {
    // attempt may run twice, so a failed call must leave nothing behind that disturbs the second;
    // it has to return a negative value and set errno, as system calls do.
    if (!dos_name.empty() && dos_name[0] == '/') return attempt(dos_name);
    const Parsed parsed = parse(dos_name);
    const std::string root = drive_folder(parsed.drive);
    if (root.empty()) {
        errno = ENOENT;
        return -1;
    }
    // The upper-case path is tried first because it can spare the lookup of each component. When
    // it exists, it is also the path resolve_case would choose.
    const std::string upper_path = join(root, upper_case(parsed.in_drive));
    // Found so, no listing is checked: the lookup of every change the program makes checks the
    // folder it changes, and a listing is read again when next used if its folder has changed.
    const int result = attempt(upper_path);
    if (result >= 0) return result;
    // The lookup below makes system calls that can change errno, so the reason for the first
    // failure is kept for the case where no other spelling turns up.
    const int error = errno;
    const std::string path = join(root, resolve_case(*listings_, root, parsed.in_drive));
    if (path != upper_path) return attempt(path);
    errno = error;
    return result;
}

void DosNames::note_change(const std::string& host_path) {
    // Splits "/d/DATA/X.DAT" into "/d/DATA" and "X.DAT"; for "/X" the folder is "/", not an empty
    // string. A path that ends in "/" names no entry and is ignored.
    const std::size_t slash = host_path.rfind('/');
    if (slash == std::string::npos) {
        listings_->note_change("", host_path);
    } else if (slash + 1 < host_path.size()) {
        listings_->note_change(slash == 0 ? "/" : host_path.substr(0, slash),
                               host_path.substr(slash + 1));
    }
}

std::string DosNames::drive_folder(char drive) const {
    auto found = drives_.find(upper(drive));
    // An empty string means there is no such drive, and the callers test for it before joining
    // anything to it.
    return found == drives_.end() ? std::string() : found->second;
}

bool DosNames::set_current_drive(char drive) {
    // An unknown drive leaves the current one as it was.
    if (drive_folder(drive).empty()) return false;
    current_drive_ = upper(drive);
    return true;
}

bool DosNames::change_directory(const std::string& dos_path) {
    if (!dos_path.empty() && dos_path[0] == '/') {
        // A host folder inside a drive becomes the current directory of the innermost drive
        // holding it (A: and B: lie inside C:).
        const std::string folder = without_trailing_slash(dos_path) + "/";
        char inside = 0;
        std::size_t longest = 0;
        for (const auto& [letter, root] : drives_) {
            const std::string prefix = root == "/" ? root : root + "/";
            // Both sides end in "/", so "/d/AB" is not taken to be inside "/d/A". With C: at "/d"
            // and A: at "/d/A", the folder "/d/A/SUB/" matches prefixes of 3 and 5 characters; the
            // longer wins, and the call below gets "A:\SUB/".
            if (folder.starts_with(prefix) && prefix.size() > longest) {
                inside = letter;
                longest = prefix.size();
            }
        }
        if (inside == 0) return false;
        // Goes only one level deep, since the new name starts with a drive letter and not with
        // "/".
        return change_directory(std::string{inside, ':', '\\'} + folder.substr(longest));
    }
    const Parsed parsed = parse(dos_path);
    const std::string root = drive_folder(parsed.drive);
    if (root.empty()) return false;
    const std::string resolved = resolve_case(*listings_, root, parsed.in_drive);
    // An empty path is the root of the drive and is accepted without a look at the disk.
    if (!resolved.empty() && !is_directory(join(root, resolved))) return false;
    // Sets the directory of the drive named, which need not be the current drive, and does not
    // switch to it. It is kept in the disk's spelling, relative to the drive's folder.
    directories_[parsed.drive] = resolved;
    return true;
}

std::string DosNames::current_directory(char drive) const {
    auto found = directories_.find(upper(drive));
    // A drive whose directory has not been set is at its root, "\".
    return dos_form(found == directories_.end() ? "" : found->second);
}

std::string DosNames::absolute_folder(const std::string& folder) const {
    if (!folder.empty() && folder[0] == '/') return folder;
    const Parsed parsed = parse(folder);
    // Fixes a relative folder to the drive and directory of this moment, so the result keeps its
    // meaning after a later change of either. Components keep the spelling they were given, as the
    // disk is not consulted.
    std::string absolute = std::string{parsed.drive, ':'} + dos_form(parsed.in_drive);
    // The root already ends in a backslash, "C:\"; other folders get one, so a file name can be
    // appended directly.
    if (absolute.back() != '\\') absolute += '\\';
    return absolute;
}

std::string DosNames::current_folder() const {
    auto found = directories_.find(current_drive_);
    // Needs no lookup, because change_directory stored the spelling found on disk.
    return join(drive_folder(current_drive_), found == directories_.end() ? "" : found->second);
}

namespace {

bool matches_part(const char* pattern, const char* name) {
    // Backtracking over the last "*" is enough for "*" and "?" patterns.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern != '\0' && (*pattern == '?' || upper(*pattern) == upper(*name))) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            // Lets the last "*" take one character more and tries again from there: "A*BC" against
            // "ABXBC" first fails at "X", then fits once the star has taken "BX".
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    // What is left of the pattern must be empty: "AB?" does not match "AB", as "?" needs a
    // character.
    return *pattern == '\0';
}

std::pair<std::string, std::string> base_and_extension(const std::string& name) {
    // The last dot divides, so "A.B.TXT" has the base "A.B"; a name without a dot has an empty
    // extension.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return {name, ""};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

}  // namespace

bool matches_wildcard(const std::string& pattern, const std::string& name) {
    if (name.empty()) return false;
    const auto [pattern_base, pattern_extension] = base_and_extension(pattern);
    const auto [name_base, name_extension] = base_and_extension(name);
    // Base and extension must each match: "*.*" matches "README", as a star accepts the empty
    // extension, but "*" alone does not match "A.TXT".
    return matches_part(pattern_base.c_str(), name_base.c_str()) &&
           matches_part(pattern_extension.c_str(), name_extension.c_str());
}

}  // namespace varn

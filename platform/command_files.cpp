/*
 * Works on DOS names purely as text, and reads whole files for the commands. An absolute folder is
 * built as a list of components: the current directory's first when the name is relative, then the
 * name's own, with dots resolved on the way. Letters are compared through upper, which changes a
 * to z alone and so does not depend on the locale.
 */
#include "platform/command_files.h"

#include <algorithm>
#include <vector>

#include "platform/dos_names.h"

namespace varn {
namespace {

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

bool has_drive(std::string_view name) {
    return name.size() >= 2 && name[1] == ':' && upper(name[0]) >= 'A' && upper(name[0]) <= 'Z';
}

// The components of path applied to parts; ".." stops at the root.
void walk(std::vector<std::string>& parts, std::string_view path) {
    // The loop runs one step past the end so that the last component is handled even without a
    // separator after it. Applied to the parts "$$DATA", the path "..\OLD" leaves just "OLD";
    // doubled separators add nothing.
    std::string part;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !is_separator(path[i])) {
            part += path[i];
            continue;
        }
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
    }
}

}  // namespace

std::pair<std::string, std::string> split_folder(std::string_view name) {
    // The colon counts as an end of the folder part, so "A:X.TXT" gives "A:" and "X.TXT".
    const std::size_t cut = name.find_last_of("\\/:");
    if (cut == std::string_view::npos) return {"", std::string(name)};
    return {std::string(name.substr(0, cut + 1)), std::string(name.substr(cut + 1))};
}

std::string absolute_folder(const DosNames& names, std::string_view folder) {
    if (!folder.empty() && folder[0] == '/') return std::string(folder);
    char drive = names.current_drive();
    if (has_drive(folder)) {
        drive = upper(folder[0]);
        folder.remove_prefix(2);
    }
    std::vector<std::string> parts;
    // A drive without a separator after it is relative to that drive's own current directory: with
    // D: in \WORK, "D:SUB" gives "D:\WORK\SUB\", while "D:\SUB" starts from the root.
    if (folder.empty() || !is_separator(folder[0])) walk(parts, names.current_directory(drive));
    walk(parts, folder);
    std::string absolute = {drive, ':', '\\'};
    for (const std::string& part : parts) absolute += part + '\\';
    return absolute;
}

// The result points into the caller's text and is valid only as long as that text is.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

char drive_letter(std::string_view word) {
    return word.size() == 2 && has_drive(word) ? upper(word[0]) : 0;
}

bool has_wildcard(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

bool same_text(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

FileStatus read_file(FileServices& files, const std::string& dos_name, std::string& bytes) {
    std::unique_ptr<File> file = files.open(dos_name, OpenMode::read);
    if (file == nullptr) return files.status();
    // Read straight into place, sized by the file; a file that grows meanwhile is read on.
    const long size = file->size();
    FileStatus status = FileStatus::ok;
    // Asking for the size may move the position, as MemoryFile does, so reading must start with a
    // seek to the first byte.
    if (size < 0 || file->seek(0, Whence::start) != 0) status = file->status();
    // The extra byte lets the end be found without growing the buffer: for a file of 100 bytes,
    // the first read can take 100 of 101 and the next one gets 0. It also keeps the buffer from
    // being empty, which doubling could never enlarge.
    bytes.assign(static_cast<std::size_t>(std::max(size, 0L)) + 1, '\0');
    std::size_t used = 0;
    while (status == FileStatus::ok) {
        if (used == bytes.size()) bytes.resize(bytes.size() * 2);
        const long got = file->read(bytes.data() + used, bytes.size() - used);
        if (got < 0) status = file->status();
        if (got <= 0) break;
        used += static_cast<std::size_t>(got);
    }
    // Cuts off the unused room; after a failed read, the bytes read before it remain.
    bytes.resize(used);
    file->close();
    return status;
}

}  // namespace varn

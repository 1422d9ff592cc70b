#pragma once
// What the commands share about the names and files they are given.
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_services.h"

namespace varn {

class DosNames;

// A name's folder part (up to and with its last "\", "/" or drive colon) and its last component:
// "C:\$$DATA\*.CUR" gives "C:\$$DATA\" and "*.CUR".
std::pair<std::string, std::string> split_folder(std::string_view name);

// A folder part as an absolute DOS folder ending in "\": "$$DATA\" in the root of C: gives
// "C:\$$DATA\", "" the current directory of the current drive. "." and ".." are resolved. A
// host folder (starting with "/") stays as it is.
std::string absolute_folder(const DosNames& names, std::string_view folder);

bool has_wildcard(std::string_view name);

// The drive letter, in upper case, of a word that names a drive and nothing else ("a:"), or 0.
char drive_letter(std::string_view word);

// The text without the blanks and tabs around it.
std::string_view trimmed(std::string_view text);

// Equal without regard to the case of letters.
bool same_text(std::string_view a, std::string_view b);

// The whole file into bytes; ok, or the status of the failing step.
FileStatus read_file(FileServices& files, const std::string& dos_name, std::string& bytes);

}  // namespace varn

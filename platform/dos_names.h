#pragma once
// DOS names on the host: drive letters stand for host folders (VARN_DRIVE_X), backslashes
// are separators, a name without a drive is relative to the current directory, and a name
// starting with "/" is a host path used as it is. Existing files are found whatever the case
// their name is written in.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace varn {

class FolderListings;

class DosNames {
  public:
    // Drives from VARN_DRIVE_A .. VARN_DRIVE_Z; by default C: is start_folder and A:, B: are
    // the folders A and B inside it. The current drive is C:, its current directory the root.
    static DosNames from_environment(const std::string& start_folder);
    DosNames(std::string start_folder, std::map<char, std::string> drives);

    // Host path of a DOS name. Every component that exists in another case is taken as it
    // exists, the smallest in byte order of its spellings when there are several; the rest
    // stand as written. Empty when the name is on an unknown drive.
    std::string host_path(const std::string& dos_name) const;
    // An operation that needs its file or folder to be there already (an open that makes
    // nothing) on the host path of a DOS name: tried first on the name in upper case, which is
    // what host_path gives whenever it exists, so that a name that is there costs no lookup of
    // its parts; then, when that fails, on host_path unless it is the same. attempt gives -1
    // with errno on failure, as does an unknown drive (ENOENT). The last attempt's result.
    int on_existing(const std::string& dos_name,
                    const std::function<int(const std::string& host_path)>& attempt) const;
    // The program made, renamed or removed the file or folder at host_path (as host_path gave
    // it), so that the next lookups see it without reading its folder again.
    void note_change(const std::string& host_path);

    // The drive letter a DOS name is on (upper case), or 0 for a host path.
    char drive_of(const std::string& dos_name) const;
    // The host folder of drive X (upper or lower case); empty when the drive is unknown.
    std::string drive_folder(char drive) const;
    char current_drive() const { return current_drive_; }
    bool set_current_drive(char drive);  // false for an unknown drive
    // CD: relative, absolute ("\X") or with a drive; false when the folder does not exist.
    // ".." never leads above the drive's root.
    bool change_directory(const std::string& dos_path);
    // The current directory of a drive as DOS shows it: "\" or "\$$DATA\SUB".
    std::string current_directory(char drive) const;
    // The current directory of the current drive as a host folder.
    std::string current_folder() const;
    // A folder part (see split_folder) in full, ending in "\": "$$DATA\" in the root of C:
    // gives "C:\$$DATA\", "" the current directory of the current drive. "." and ".." are
    // resolved; a host folder stays as it is.
    std::string absolute_folder(const std::string& folder) const;
    const std::string& start_folder() const { return start_folder_; }

  private:
    struct Parsed {
        char drive = 0;        // 0 for a host path
        std::string in_drive;  // components joined by "/", without "." and ".."
    };
    Parsed parse(const std::string& dos_name) const;

    std::string start_folder_;
    std::map<char, std::string> drives_;       // upper-case letter -> host folder
    std::map<char, std::string> directories_;  // upper-case letter -> path inside the drive
    char current_drive_ = 'C';
    // Shared by copies: it describes host folders, whatever the drives.
    std::shared_ptr<FolderListings> listings_;
};

// Equal without regard to the case of letters, as DOS compares names.
bool same_text(std::string_view a, std::string_view b);
// The text with its letters in upper case: of all the spellings same_text finds equal, the
// smallest in byte order.
std::string upper_case(std::string_view text);

// The drive letter, in upper case, of a word that names a drive and nothing else ("a:"), or 0.
char drive_letter(std::string_view word);

// A name's folder part, up to and with its last separator or its drive's colon, and its last
// component: "C:\$$DATA\*.CUR" gives "C:\$$DATA\" and "*.CUR", "A:X" gives "A:" and "X". In a
// host path only "/" separates.
std::pair<std::string, std::string> split_folder(std::string_view name);

bool has_wildcard(std::string_view name);

// DOS wildcard match without regard to case: "*" and "?" within the base name and within the
// extension ("*.*" matches every name, "*" names without an extension, "93??????.HIS").
bool matches_wildcard(const std::string& pattern, const std::string& name);

}  // namespace varn

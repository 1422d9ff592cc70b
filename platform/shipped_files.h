#pragma once
// The text files delivered with the programs (the help file, the launcher's documents) are
// looked for in the current directory first, then beside the running program, then in the
// installed data folder.
#include <span>
#include <string>
#include <vector>

namespace varn {

class FileServices;

// Where shipped files are looked for after the current directory: program_folder (skipped
// when empty), then the installed data folder.
std::vector<std::string> shipped_folders(const std::string& program_folder);

// The name to open for a shipped file: the DOS name itself when the current directory holds
// it, else the host path in the first of folders that does, in any case of its name. Empty
// when none holds it as a file.
std::string find_shipped_file(FileServices& files, const std::string& name,
                              std::span<const std::string> folders);

}  // namespace varn

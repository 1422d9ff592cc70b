/*
 * Each place is probed by listing the name as a pattern, and the first with a match that is not a
 * directory wins, so earlier folders hide later ones.
 */
#include "platform/shipped_files.h"

#include "platform/file_services.h"

namespace varn {

namespace {

// The entry of the pattern's one name that is a file, in whatever case it exists.
bool holds_file(FileServices& files, const std::string& pattern, std::string& leaf) {
    for (const DirectoryEntry& entry : files.list(pattern)) {
        if (entry.is_directory) continue;
        leaf = entry.name;
        return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> shipped_folders(const std::string& program_folder) {
    std::vector<std::string> folders;
    if (!program_folder.empty()) folders.push_back(program_folder);
    folders.emplace_back(VARN_DATA_DIR);
    return folders;
}

std::string find_shipped_file(FileServices& files, const std::string& name,
                              std::span<const std::string> folders) {
    std::string leaf;
    if (holds_file(files, name, leaf)) return name;
    for (const std::string& folder : folders) {
        if (!folder.empty() && holds_file(files, folder + "/" + name, leaf)) {
            // The listed spelling goes into the path, not the requested one: asked for HELP.TXT
            // where help.txt lies, it ends in help.txt, which a case-sensitive host can open.
            return folder + "/" + leaf;
        }
    }
    return {};
}

}  // namespace varn

#pragma once
// One program of the system per working folder and per data folder: the billing program and
// the books program on one folder would overwrite or misread each other's records.
#include <optional>
#include <string>

#include "platform/folder_lock.h"

namespace varn {

struct App;

// The locks of one run: the start folder's, taken before anything else, and the data folder's,
// taken as soon as the configuration names it and before any file in it is read. A data folder
// that is the start folder has the one lock.
struct RunLocks {
    explicit RunLocks(const std::string& start_folder) : start(start_folder) {}
    FolderLock start;
    std::optional<FolderLock> data{};
};

// The configured data path without its closing separator (a root keeps it), and its host
// folder.
std::string data_directory(const App& app);
std::string data_folder(App& app);

// Takes the data folder's lock, unless the start folder's lock covers it: false when another
// program works on it, by whatever path it reached it. A folder that cannot be locked at all
// (not there, not readable) is left to the openings to tell.
bool claim_data_folder(App& app, RunLocks& locks);

}  // namespace varn

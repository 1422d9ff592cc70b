#pragma once
// One program of the system per working folder and per data folder: the billing program and
// the books program on one folder would overwrite or misread each other's records. The lock is a
// non-blocking flock on the folder itself, so it creates no file, holds for every path that leads
// to the folder, and goes away with the process however it ends.
#include <optional>
#include <string>

namespace varn {

struct App;

class FolderLock {
  public:
    enum class State { held, busy, failed };

    // Tries once, without waiting.
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }
    // Whether folder is the one locked (the same device and inode, by whatever path).
    bool is_of(const std::string& folder) const;
    // Why the lock could not be had: what the operator is told.
    std::string complaint(const std::string& folder) const;

  private:
    int descriptor_ = -1;
    int error_ = 0;
    State state_ = State::failed;
};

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

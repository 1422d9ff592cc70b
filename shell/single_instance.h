#pragma once
// One copy of the billing program per working folder and per data folder: two copies on one
// folder would overwrite each other's records. The lock is a non-blocking flock on the folder
// itself, so it creates no file, holds for every path that leads to the folder, and goes away
// with the process however it ends.
#include <optional>
#include <string>

namespace varn {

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

}  // namespace varn

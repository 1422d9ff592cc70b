#pragma once
// A lock on a host folder, so that one program at a time works on it: a non-blocking flock on
// the folder itself, so it creates no file, holds for every path that leads to the folder, and
// goes away with the process however it ends.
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

}  // namespace varn

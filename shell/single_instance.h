#pragma once
// One copy of the billing program per working folder: two copies on one folder would overwrite
// each other's records. The lock is a non-blocking flock on the folder itself, so it creates no
// file and goes away with the process however it ends.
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
    // Why the lock could not be had: what the operator is told.
    std::string complaint(const std::string& folder) const;

  private:
    int descriptor_ = -1;
    int error_ = 0;
    State state_ = State::failed;
};

}  // namespace varn

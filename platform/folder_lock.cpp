/*
 * Tries once, in the constructor, for an exclusive flock on a folder and keeps it through the open
 * descriptor until destruction; the state and errno recorded there are what complaint() later
 * words.
 */
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace varn {

FolderLock::FolderLock(const std::string& folder) {
    // Close-on-exec: the programs it starts (UPDATE) must not keep the folder locked.
    descriptor_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor_ < 0) {
        // state_ keeps its initial failed, so complaint() reports this errno.
        error_ = errno;
        return;
    }
    if (::flock(descriptor_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::held;
        return;
    }
    error_ = errno;
    // The descriptor stays open even without the lock, so is_of() can be true while busy.
    state_ = error_ == EWOULDBLOCK ? State::busy : State::failed;
}

bool FolderLock::is_of(const std::string& folder) const {
    struct stat held {};
    struct stat other {};
    // A folder that cannot be examined counts as a different one.
    return descriptor_ >= 0 && ::fstat(descriptor_, &held) == 0 &&
           ::stat(folder.c_str(), &other) == 0 && held.st_dev == other.st_dev &&
           held.st_ino == other.st_ino;
}

FolderLock::~FolderLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

std::string FolderLock::complaint(const std::string& folder) const {
    if (state_ == State::busy) return "VARNBILL is already running in " + folder + ".";
    if (state_ == State::failed) {
        return "VARNBILL cannot lock its folder " + folder + ": " + std::strerror(error_);
    }
    // Empty when the lock is held.
    return {};
}

}  // namespace varn

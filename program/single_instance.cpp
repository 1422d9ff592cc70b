#include "program/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "program/app.h"

namespace varn {

FolderLock::FolderLock(const std::string& folder) {
    // Close-on-exec: the programs it starts (UPDATE) must not keep the folder locked.
    descriptor_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor_ < 0) {
        error_ = errno;
        return;
    }
    if (::flock(descriptor_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::held;
        return;
    }
    error_ = errno;
    state_ = error_ == EWOULDBLOCK ? State::busy : State::failed;
}

bool FolderLock::is_of(const std::string& folder) const {
    struct stat held {};
    struct stat other {};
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
    return {};
}

std::string data_directory(const App& app) {
    const std::string& path = app.configuration.data_path;
    return path.size() > 1 ? path.substr(0, path.size() - 1) : path;
}

std::string data_folder(App& app) {
    return app.names.host_path(data_directory(app));
}

bool claim_data_folder(App& app, RunLocks& locks) {
    const std::string folder = data_folder(app);
    if (locks.start.is_of(folder)) return true;
    locks.data.emplace(folder);
    return locks.data->state() != FolderLock::State::busy;
}

}  // namespace varn

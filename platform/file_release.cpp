#include "platform/file_release.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace varn {
namespace {

constexpr off_t large_file = off_t{1} << 20;

// Closes the handles it is given, one after another; those still waiting when the program ends
// are closed before it does.
class Releaser {
  public:
    Releaser() : thread_([this] { serve(); }) {}
    ~Releaser() {
        {
            const std::lock_guard lock(mutex_);
            ending_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    Releaser(const Releaser&) = delete;
    Releaser& operator=(const Releaser&) = delete;

    void close_later(int fd) {
        {
            const std::lock_guard lock(mutex_);
            waiting_.push_back(fd);
        }
        wake_.notify_one();
    }

  private:
    void serve() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
            std::vector<int> closing;
            closing.swap(waiting_);
            lock.unlock();
            for (const int fd : closing) ::close(fd);
            lock.lock();
            if (ending_ && waiting_.empty()) return;
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<int> waiting_;
    bool ending_ = false;
    std::thread thread_;  // last, so that it starts once the rest is made
};

void close_later(int fd) {
    try {
        static Releaser releaser;
        releaser.close_later(fd);
    } catch (...) {
        ::close(fd);  // no thread or no memory to be had: closed here
    }
}

}  // namespace

int remove_file(const std::string& path) {
    struct stat info {};
    int held = -1;
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= large_file) {
        // Not blocking, should the name have become a pipe's in the meantime.
        held = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    }
    const int result = ::unlink(path.c_str());
    const int error = errno;
    if (held >= 0 && result == 0) close_later(held);
    if (held >= 0 && result != 0) ::close(held);
    errno = error;
    return result;
}

}  // namespace varn

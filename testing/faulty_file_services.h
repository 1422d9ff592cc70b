#pragma once
// File services that fail on purpose, for tests: every operation (open, read, write, seek,
// size, truncate, flush, close, rename, remove, make_directory, list, exists, both syncs) is
// counted from 1, and the chosen one can fail, so a test can show that a fault at any step loses
// nothing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_services.h"

namespace varn {

enum class Fault {
    no_space,     // the operation fails as on a full disk
    io_error,     // the operation fails as on a broken device
    short_write,  // a write writes half its bytes and fails; any other operation fails
    stop,         // the program stops here: this and every later operation fail untouched
};

class FaultyFileServices : public FileServices {
  public:
    // inner does the real work; it must outlive this object and the files it opens.
    explicit FaultyFileServices(FileServices& inner);

    // Fails the operation numbered operation (from 1) with fault; 0 fails none.
    void fail_at(long operation, Fault fault);
    long operations() const;  // operations counted so far
    bool fired() const;       // the operation chosen by the last fail_at has failed
    bool stopped() const;

    std::unique_ptr<File> open(const std::string& dos_name, OpenMode mode) override;
    int rename(const std::string& from, const std::string& to) override;
    int remove(const std::string& dos_name) override;
    int make_directory(const std::string& dos_name) override;
    bool exists(const std::string& dos_name) override;
    std::vector<DirectoryEntry> list(const std::string& dos_pattern) override;
    int sync_directory(const std::string& dos_name) override;
    int sync_disk(const std::string& dos_name) override;
    FileStatus status() const override { return status_; }
    DosNames& names() override { return inner_.names(); }

    struct Schedule;

  private:
    bool faulted();  // counts the operation; true when it must fail
    template <typename Result>
    Result passed(Result result) {
        status_ = inner_.status();
        return result;
    }

    FileServices& inner_;
    std::shared_ptr<Schedule> schedule_;  // shared with the files opened through it
    FileStatus status_ = FileStatus::ok;
};

}  // namespace varn

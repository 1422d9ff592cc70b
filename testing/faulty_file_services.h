#pragma once
// File services that fail on purpose, for tests: every operation (open, read, write, seek,
// size, truncate, flush, close, rename, remove, make_directory, list, exists, both syncs) is
// counted from 1, and the chosen one can fail, so a test can show that a fault at any step loses
// nothing. A power cut also puts the start folder's tree back to what its flushes made lasting,
// at the moment it strikes.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_services.h"

namespace varn {

enum class Fault {
    no_space,        // the operation fails as on a full disk
    io_error,        // the operation fails as on a broken device
    short_write,     // a write writes half its bytes and fails; any other operation fails
    stop,            // the program stops here: this and every later operation fail untouched
    power_cut,       // as stop, and what was not yet flushed is undone on the disk (power_cut.h)
    torn_power_cut,  // as power_cut, but the unflushed writes of a file survive in part
};

class FaultyFileServices : public FileServices {
  public:
    // inner does the real work; it must outlive this object and the files it opens.
    explicit FaultyFileServices(FileServices& inner);

    // Fails the operation numbered operation (from 1) with fault; 0 fails none. For a power
    // cut, what is under the start folder now counts as flushed.
    void fail_at(long operation, Fault fault);
    // Every sync of the disk from now on fails with an I/O error, losing what it was to write
    // when flushes are watched, whatever the count.
    void fail_disk_syncs();
    // From now on, as for a power cut to come: what is under the start folder counts as
    // flushed, and a flush or sync that is made to fail loses the bytes it was to write.
    void watch_flushes();
    // The power goes now: a power cut without waiting for a step.
    void cut_power();
    // Called when a power cut strikes, before anything else happens: what the program had done
    // by then (the bills it had printed) is what a test holds the disk to.
    void on_power_cut(std::function<void()> hook);
    long operations() const;  // operations counted so far
    bool fired() const;       // the operation chosen by the last fail_at has failed
    bool stopped() const;

    std::unique_ptr<File> open(const std::string& dos_name, OpenMode mode) override;
    int rename(const std::string& from, const std::string& to) override;
    int remove(const std::string& dos_name) override;
    int make_directory(const std::string& dos_name) override;
    bool exists(const std::string& dos_name) override;
    std::vector<DirectoryEntry> list(const std::string& dos_pattern) override;
    bool visit(const std::string& dos_pattern,
               const std::function<void(const DirectoryEntry&)>& visit) override;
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

#pragma once
// File services that end the process with SIGKILL just before a chosen operation, as a power
// switch or `kill -9` ends the program between two calls into the system: what it wrote stays in
// the files, what it had not yet written never gets there. Operations are counted as
// FaultyFileServices counts them (every call on the services or on a file opened through them),
// so the counts tell how long a step is.
#include <memory>
#include <string>
#include <vector>

#include "platform/file_services.h"

namespace varn {

class KillingFileServices : public FileServices {
  public:
    // inner does the real work; it must outlive this object and the files it opens.
    explicit KillingFileServices(FileServices& inner);

    // The process kills itself instead of making operation number operation (from 1); 0 never.
    void kill_at(long operation);
    long operations() const;  // operations counted so far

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
    FileStatus status() const override { return inner_.status(); }
    DosNames& names() override { return inner_.names(); }

    struct Count;

  private:
    FileServices& inner_;
    std::shared_ptr<Count> count_;  // shared with the files opened through it
};

}  // namespace varn

/*
 * Passes file operations on to another set of services and ends the process just before a chosen
 * one. The services and the files opened through them share one counter, so the operations are
 * numbered in the order they are made, whichever object makes them. Each operation steps the
 * counter before it calls the inner object, and that order is what keeps the chosen operation from
 * having any effect.
 */
#include "testing/killing_file_services.h"

#include <signal.h>

namespace varn {

struct KillingFileServices::Count {
    long done = 0;
    long kill_at = 0;

    // Counts the operation about to be made, or ends the process before it.
    void next() {
        // With kill_at 3, two operations are made and the process dies before the third. As done
        // is at least 1 here, 0 never matches. SIGKILL cannot be caught, so no destructor or exit
        // handler runs and nothing still buffered in the process is written.
        if (++done == kill_at) ::raise(SIGKILL);
    }
};

namespace {

// Reading the status is not counted, nor is dropping the file without a call to close().
class KillingFile : public File {
  public:
    KillingFile(std::unique_ptr<File> inner, std::shared_ptr<KillingFileServices::Count> count)
        : inner_(std::move(inner)), count_(std::move(count)) {}

    long read(void* buffer, std::size_t count) override {
        count_->next();
        return inner_->read(buffer, count);
    }
    long write(const void* buffer, std::size_t count) override {
        count_->next();
        return inner_->write(buffer, count);
    }
    long seek(long offset, Whence whence) override {
        count_->next();
        return inner_->seek(offset, whence);
    }
    long size() override {
        count_->next();
        return inner_->size();
    }
    int truncate(long length) override {
        count_->next();
        return inner_->truncate(length);
    }
    int flush() override {
        count_->next();
        return inner_->flush();
    }
    int close() override {
        count_->next();
        return inner_->close();
    }
    FileStatus status() const override { return inner_->status(); }

  private:
    std::unique_ptr<File> inner_;
    std::shared_ptr<KillingFileServices::Count> count_;
};

}  // namespace

KillingFileServices::KillingFileServices(FileServices& inner)
    : inner_(inner), count_(std::make_shared<Count>()) {}

// A number at or below the count already reached never strikes. A test that must go on after the
// kill has to do the work in a child process.
void KillingFileServices::kill_at(long operation) {
    count_->kill_at = operation;
}

long KillingFileServices::operations() const {
    return count_->done;
}

std::unique_ptr<File> KillingFileServices::open(const std::string& dos_name, OpenMode mode) {
    // An open that fails has still used up a number.
    count_->next();
    std::unique_ptr<File> file = inner_.open(dos_name, mode);
    if (!file) return nullptr;
    return std::make_unique<KillingFile>(std::move(file), count_);
}

int KillingFileServices::rename(const std::string& from, const std::string& to) {
    count_->next();
    return inner_.rename(from, to);
}

int KillingFileServices::remove(const std::string& dos_name) {
    count_->next();
    return inner_.remove(dos_name);
}

int KillingFileServices::make_directory(const std::string& dos_name) {
    count_->next();
    return inner_.make_directory(dos_name);
}

bool KillingFileServices::exists(const std::string& dos_name) {
    count_->next();
    return inner_.exists(dos_name);
}

std::vector<DirectoryEntry> KillingFileServices::list(const std::string& dos_pattern) {
    count_->next();
    return inner_.list(dos_pattern);
}

bool KillingFileServices::visit(const std::string& dos_pattern,
                                const std::function<void(const DirectoryEntry&)>& visit) {
    // The whole visit is one operation; calls the callback makes on these services take numbers of
    // their own.
    count_->next();
    return inner_.visit(dos_pattern, visit);
}

int KillingFileServices::sync_directory(const std::string& dos_name) {
    count_->next();
    return inner_.sync_directory(dos_name);
}

int KillingFileServices::sync_disk(const std::string& dos_name) {
    count_->next();
    return inner_.sync_disk(dos_name);
}

}  // namespace varn

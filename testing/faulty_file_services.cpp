/*
 * Wraps another set of file services and decides before each operation whether it goes through or
 * fails. The services and the files opened through them share one schedule, so a single count runs
 * over both and a fault set after a file was opened still reaches it. An operation counts itself
 * first, then either returns its failure value and sets a status to match, or passes to the inner
 * object and takes over that object's status. While a power cut model is held, flushes and syncs
 * that succeed are reported to it.
 */
#include "testing/faulty_file_services.h"

#include <optional>

#include "platform/dos_names.h"
#include "testing/power_cut.h"

namespace varn {

struct FaultyFileServices::Schedule {
    long count = 0;
    long fail_at = 0;
    Fault fault = Fault::io_error;
    bool fired = false;
    bool stopped = false;
    bool disk_syncs_fail = false;
    std::unique_ptr<PowerCutModel> power;  // while a power cut is to come
    std::function<void()> power_cut_hook;

    // Counts one operation; the fault it must suffer, if any.
    std::optional<Fault> next() {
        // Counting goes on after a stop, so operations() includes the refused calls. With 12
        // operations counted, fail_at(15) lets two more through and fails the third; 0 never
        // matches, as count is at least 1 here. A fault that does not stop the program hits once,
        // and later calls pass.
        ++count;
        if (stopped) return Fault::stop;
        if (count != fail_at) return std::nullopt;
        fired = true;
        const bool power_cut = fault == Fault::power_cut || fault == Fault::torn_power_cut;
        stopped = fault == Fault::stop || power_cut;
        // The hook must run first, while the disk still stands as the program left it. Dropping
        // the model afterwards keeps later calls from reporting to it or cutting a second time.
        if (power_cut && power != nullptr) {
            if (power_cut_hook) power_cut_hook();
            power->cut(fault == Fault::torn_power_cut);
            power.reset();
        }
        return fault;
    }

    // A flush or sync made to fail while flushes are watched: what it was to write is lost. A
    // program that has stopped writes nothing more, and loses nothing by it.
    void lose_unflushed_bytes() {
        if (power != nullptr && !stopped) power->lose_unflushed_bytes();
    }
};

namespace {

// A short write has a meaning only for a write; for other operations it becomes an I/O error. With
// no default label, a compiler can warn when a new Fault is not placed here.
FileStatus status_of(Fault fault, bool writing) {
    switch (fault) {
        case Fault::no_space:
            return FileStatus::no_space;
        case Fault::short_write:
            return writing ? FileStatus::short_write : FileStatus::io_error;
        case Fault::io_error:
        case Fault::stop:
        case Fault::power_cut:
        case Fault::torn_power_cut:
            return FileStatus::io_error;
    }
    return FileStatus::io_error;
}

// A null inner_ means a failed close has given the handle back; later calls are still counted, but
// fail with an I/O error.
class FaultyFile : public File {
  public:
    FaultyFile(std::unique_ptr<File> inner, std::shared_ptr<FaultyFileServices::Schedule> schedule,
               std::string host_path)
        : inner_(std::move(inner)),
          schedule_(std::move(schedule)),
          host_path_(std::move(host_path)),
          inode_(PowerCutModel::inode_of(host_path_)) {}

    long read(void* buffer, std::size_t count) override {
        if (faulted()) return -1;
        return passed(inner_->read(buffer, count));
    }

    long write(const void* buffer, std::size_t count) override {
        // Asks the schedule directly instead of through faulted(), because the kind of fault
        // decides whether half the bytes are written.
        const std::optional<Fault> fault = schedule_->next();
        if (!inner_) return closed();
        if (!fault) return passed(inner_->write(buffer, count));
        // Half is rounded down, so of 5 bytes 2 are written. The caller still gets -1 and is not
        // told how many arrived.
        if (*fault == Fault::short_write) inner_->write(buffer, count / 2);
        status_ = status_of(*fault, true);
        return -1;
    }

    long seek(long offset, Whence whence) override {
        if (faulted()) return -1;
        return passed(inner_->seek(offset, whence));
    }

    long size() override {
        if (faulted()) return -1;
        return passed(inner_->size());
    }

    int truncate(long length) override {
        if (faulted()) return -1;
        return static_cast<int>(passed(inner_->truncate(length)));
    }

    int flush() override {
        if (faulted()) {
            // After a stop or a power cut this changes nothing, as the schedule is already
            // stopped; the other faults do lose the watched bytes.
            schedule_->lose_unflushed_bytes();
            return -1;
        }
        const int result = static_cast<int>(passed(inner_->flush()));
        if (result == 0 && schedule_->power) schedule_->power->flushed(inode_, host_path_);
        return result;
    }

    int close() override {
        if (faulted()) {
            // A failed close still gives the handle back, as the host's does.
            inner_.reset();
            return -1;
        }
        // inner_ is kept after a good close, because passed() reads the status from it.
        return static_cast<int>(passed(inner_->close()));
    }

    FileStatus status() const override { return status_; }

  private:
    // The schedule is asked before inner_ is looked at, so calls on a closed file count too.
    // closed() returns -1, which makes its comparison true.
    bool faulted() {
        const std::optional<Fault> fault = schedule_->next();
        if (!inner_) return closed() < 0;
        if (fault) status_ = status_of(*fault, false);
        return fault.has_value();
    }
    long closed() {
        status_ = FileStatus::io_error;
        return -1;
    }
    long passed(long result) {
        status_ = inner_->status();
        return result;
    }

    std::unique_ptr<File> inner_;
    std::shared_ptr<FaultyFileServices::Schedule> schedule_;
    std::string host_path_;
    // Must stay declared after host_path_, from which the constructor computes it; the parameter
    // has been moved from by then.
    ino_t inode_ = 0;
    FileStatus status_ = FileStatus::ok;
};

}  // namespace

FaultyFileServices::FaultyFileServices(FileServices& inner)
    : inner_(inner), schedule_(std::make_shared<Schedule>()) {}

// The number is compared with the running count, not counted from this call. A power cut replaces
// any model already held, so flushes are watched afresh, while other faults leave it in place. A
// schedule that has stopped stays stopped.
void FaultyFileServices::fail_at(long operation, Fault fault) {
    schedule_->fail_at = operation;
    schedule_->fault = fault;
    schedule_->fired = false;
    if (fault == Fault::power_cut || fault == Fault::torn_power_cut) {
        schedule_->power = std::make_unique<PowerCutModel>(inner_.names().start_folder());
    }
}

void FaultyFileServices::fail_disk_syncs() {
    schedule_->disk_syncs_fail = true;
}

void FaultyFileServices::watch_flushes() {
    // A model already held is kept, since a new one would not know of the flushes reported so far.
    if (!schedule_->power)
        schedule_->power = std::make_unique<PowerCutModel>(inner_.names().start_folder());
}

void FaultyFileServices::cut_power() {
    // Without a model nothing happens, not even the stop, so watch_flushes() or fail_at() with a
    // power cut must come first.
    if (!schedule_->power) return;
    if (schedule_->power_cut_hook) schedule_->power_cut_hook();
    schedule_->power->cut(false);
    schedule_->power.reset();
    schedule_->stopped = true;
}

void FaultyFileServices::on_power_cut(std::function<void()> hook) {
    schedule_->power_cut_hook = std::move(hook);
}

long FaultyFileServices::operations() const {
    return schedule_->count;
}

bool FaultyFileServices::fired() const {
    return schedule_->fired;
}

bool FaultyFileServices::stopped() const {
    return schedule_->stopped;
}

bool FaultyFileServices::faulted() {
    const std::optional<Fault> fault = schedule_->next();
    if (fault) status_ = status_of(*fault, false);
    return fault.has_value();
}

std::unique_ptr<File> FaultyFileServices::open(const std::string& dos_name, OpenMode mode) {
    if (faulted()) return nullptr;
    std::unique_ptr<File> file = passed(inner_.open(dos_name, mode));
    if (!file) return nullptr;
    return std::make_unique<FaultyFile>(std::move(file), schedule_,
                                        inner_.names().host_path(dos_name));
}

int FaultyFileServices::rename(const std::string& from, const std::string& to) {
    if (faulted()) return -1;
    return passed(inner_.rename(from, to));
}

int FaultyFileServices::remove(const std::string& dos_name) {
    if (faulted()) return -1;
    return passed(inner_.remove(dos_name));
}

int FaultyFileServices::make_directory(const std::string& dos_name) {
    if (faulted()) return -1;
    return passed(inner_.make_directory(dos_name));
}

bool FaultyFileServices::exists(const std::string& dos_name) {
    // A fault gives the same answer as a file that is not there, so a caller must look at status()
    // to learn of it.
    if (faulted()) return false;
    return passed(inner_.exists(dos_name));
}

std::vector<DirectoryEntry> FaultyFileServices::list(const std::string& dos_pattern) {
    if (faulted()) return {};
    return passed(inner_.list(dos_pattern));
}

bool FaultyFileServices::visit(const std::string& dos_pattern,
                               const std::function<void(const DirectoryEntry&)>& visit) {
    // Counts as one operation, however many entries the callback is given.
    if (faulted()) return false;
    return passed(inner_.visit(dos_pattern, visit));
}

int FaultyFileServices::sync_directory(const std::string& dos_name) {
    if (faulted()) return -1;
    const int result = passed(inner_.sync_directory(dos_name));
    if (result == 0 && schedule_->power) {
        schedule_->power->folder_flushed(inner_.names().host_path(dos_name));
    }
    return result;
}

int FaultyFileServices::sync_disk(const std::string& dos_name) {
    // faulted() stands first so that the sync is counted even when disk syncs are all set to fail.
    // Either way the status ends as an I/O error, replacing what a no_space fault had set.
    if (faulted() || schedule_->disk_syncs_fail) {
        status_ = FileStatus::io_error;
        schedule_->lose_unflushed_bytes();
        return -1;
    }
    const int result = passed(inner_.sync_disk(dos_name));
    if (result == 0 && schedule_->power) schedule_->power->disk_flushed();
    return result;
}

}  // namespace varn

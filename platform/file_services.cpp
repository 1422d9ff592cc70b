/*
 * Carries out DOS-named file operations on the host's files and turns errno into a FileStatus.
 * HostFileServices maps each name to a host path through DosNames, makes the system call, reports
 * successful changes back with note_change and records a status; its open hands out a HostFile,
 * which owns one descriptor and keeps its own position. On top of these, GatheredWrites turns
 * small writes into whole blocks, and FileReplacement sends them to a temporary that commit()
 * renames over the old file. Results are read from errno straight after a failing call, so the
 * order of steps matters throughout.
 */
#include "platform/file_services.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <utility>

#include "platform/dos_names.h"

namespace varn {
namespace {

// Folds errno into the few statuses callers tell apart. short_write is not among the results: no
// errno stands for it, and HostFile::write sets it itself.
FileStatus status_of(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return FileStatus::not_found;
        case EACCES:
        case EPERM:
        case EROFS:
        // mkdir on a name already taken ends here, so make_directory on an existing folder gives
        // -1 with denied.
        case EEXIST:
        case EISDIR:
        case ENOTEMPTY:
            return FileStatus::denied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:  // beyond the file-size limit: as full as a full disk
            return FileStatus::no_space;
        default:
            return FileStatus::io_error;
    }
}

// An open descriptor with a position of its own. While position_ is known, reads and writes carry
// it along in pread and pwrite and the handle's own offset may be out of date; once it is unknown,
// only the handle's offset counts, until a seek makes the position known again.
class HostFile : public File {
  public:
    HostFile(int fd, bool appends) : fd_(fd), appends_(appends) {}
    ~HostFile() override {
        if (fd_ >= 0) ::close(fd_);
    }
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    long read(void* buffer, std::size_t count) override {
        if (!is_open()) return -1;
        auto* bytes = static_cast<char*>(buffer);
        std::size_t done = 0;
        // Loops because one system call may give less than asked. With 6 bytes left and count 10,
        // the first pass gets 6, the second gets 0 and ends the loop, and 6 is returned; a caller
        // can therefore take a short count as the end of the file.
        while (done < count) {
            const ssize_t got = read_here(bytes + done, count - done);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return fail();
            if (got == 0) break;
            done += static_cast<std::size_t>(got);
            moved_by(got);
        }
        return succeed(static_cast<long>(done));
    }

    long write(const void* buffer, std::size_t count) override {
        if (!is_open()) return -1;
        const auto* bytes = static_cast<const char*>(buffer);
        std::size_t done = 0;
        while (done < count) {
            const ssize_t put = write_here(bytes + done, count - done);
            if (put < 0 && errno == EINTR) continue;
            // A call that writes nothing without an error leaves no errno to translate, so it is
            // reported as short_write; going round again could loop forever.
            if (put <= 0) {
                status_ = put < 0 ? status_of(errno) : FileStatus::short_write;
                return -1;
            }
            done += static_cast<std::size_t>(put);
            // An append lands at the end wherever position_ stood, so the position is given up
            // here, and the handle's offset, which ::write has moved, takes over.
            moved_by(appends_ ? unknown_position : put);
        }
        return succeed(static_cast<long>(done));
    }

    // A seek to a known place costs no system call: reads and writes go to the position.
    long seek(long offset, Whence whence) override {
        if (!is_open()) return -1;
        // A relative move from a known place becomes an absolute one: at 100, an offset of -30
        // gives 70. At 10 it gives -20, which falls through to lseek; that refuses it, and
        // position_ stays 10.
        if (whence == Whence::current && position_ != unknown_position) {
            offset += position_;
            whence = Whence::start;
        }
        if (whence == Whence::start && offset >= 0) {
            position_ = offset;
            return succeed(offset);
        }
        const int how = whence == Whence::start     ? SEEK_SET
                        : whence == Whence::current ? SEEK_CUR
                                                    : SEEK_END;
        // Reached for a seek from the end, for a relative one from an unknown position, where the
        // handle's offset is the right base, and for a negative target, which fails here.
        const off_t position = ::lseek(fd_, offset, how);
        if (position < 0) return fail();
        position_ = position;
        return succeed(static_cast<long>(position));
    }

    long size() override { return seek(0, Whence::end); }

    // The position is left alone, even when it now lies beyond the new end: a read there gives 0,
    // and a write there leaves a gap that reads as zeros.
    int truncate(long length) override {
        if (!is_open()) return -1;
        if (::ftruncate(fd_, length) != 0) return static_cast<int>(fail());
        return static_cast<int>(succeed(0));
    }

    int flush() override {
        if (!is_open()) return -1;
        if (::fsync(fd_) != 0) return static_cast<int>(fail());
        return static_cast<int>(succeed(0));
    }

    int close() override {
        if (!is_open()) return -1;
        const int result = ::close(fd_);
        // Forgotten before the result is looked at, so that neither a second close() nor the
        // destructor closes a number the system may have given to another file by then.
        fd_ = -1;
        // The handle is gone even when close reports an error.
        if (result != 0 && errno != EINTR) return static_cast<int>(fail());
        return static_cast<int>(succeed(0));
    }

    FileStatus status() const override { return status_; }

  private:
    // Comes first in the operations, so that a call on a closed file sets io_error and makes no
    // system call with -1.
    bool is_open() {
        if (fd_ >= 0) return true;
        status_ = FileStatus::io_error;
        return false;
    }
    // At the position where it is known, else (after an append, or on a pipe) where the handle
    // stands. A failure leaves the position as the bytes done so far moved it.
    ssize_t read_here(char* bytes, std::size_t count) {
        if (position_ != unknown_position) {
            const ssize_t got = ::pread(fd_, bytes, count, position_);
            // ESPIPE means the handle has no positions, as with a pipe. Nothing has been read yet,
            // so the same request can go to ::read, and later calls go there directly.
            if (got >= 0 || errno != ESPIPE) return got;
            position_ = unknown_position;
        }
        return ::read(fd_, bytes, count);
    }
    ssize_t write_here(const char* bytes, std::size_t count) {
        // An appending handle always uses ::write: pwrite would leave the handle's offset where it
        // was, and that offset is what read_here and seek rely on after an append.
        if (position_ != unknown_position && !appends_) {
            const ssize_t put = ::pwrite(fd_, bytes, count, position_);
            if (put >= 0 || errno != ESPIPE) return put;
            position_ = unknown_position;
        }
        return ::write(fd_, bytes, count);
    }
    // Unknown is lasting: adding to it gives unknown again, and only a seek sets a real position.
    void moved_by(long bytes) {
        position_ = position_ == unknown_position || bytes == unknown_position ? unknown_position
                                                                               : position_ + bytes;
    }
    long fail() {
        status_ = status_of(errno);
        return -1;
    }
    long succeed(long result) {
        status_ = FileStatus::ok;
        return result;
    }

    static constexpr long unknown_position = -1;

    int fd_;
    bool appends_;  // every write goes to the end
    // Where reads and writes go, as far as known; the handle's own offset only when unknown.
    long position_ = 0;
    FileStatus status_ = FileStatus::ok;
};

// The O_CREAT bit chosen here also decides how HostFileServices::open finds the path. create and
// work_file share their flags; they differ only in the unlink that open_to_make does first.
int open_flags(OpenMode mode) {
    switch (mode) {
        case OpenMode::read:
            return O_RDONLY;
        case OpenMode::read_write:
            return O_RDWR;
        case OpenMode::create:
        case OpenMode::work_file:
            return O_RDWR | O_CREAT | O_TRUNC;
        case OpenMode::append:
            return O_RDWR | O_CREAT | O_APPEND;
        case OpenMode::write_keep:
            return O_RDWR | O_CREAT;
    }
    return O_RDONLY;
}

// For "/data/a.dat" this gives "/data", for "/a.dat" it gives "/", and for a bare "a.dat" the
// current folder.
std::string parent_folder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Host side of the file services. Operations end in finish, finish_call or finish_open, which set
// the status that status() returns, so even exists() replaces the status of the call before it.
// The DosNames object is only referred to and must outlive this one.
class HostFileServices : public FileServices {
  public:
    explicit HostFileServices(DosNames& names) : names_(names) {}

    std::unique_ptr<File> open(const std::string& dos_name, OpenMode mode) override {
        const int flags = open_flags(mode) | O_CLOEXEC;
        const int fd = (flags & O_CREAT) != 0
                           ? open_to_make(dos_name, flags, mode == OpenMode::work_file)
                           : names_.on_existing(dos_name, [flags](const std::string& path) {
                                 return ::open(path.c_str(), flags);
                             });
        if (fd < 0) return finish_open(status_of(errno));
        struct stat info {};
        // Opening a folder for reading succeeds on the host, so it is caught here, on the open
        // handle, and refused as denied.
        if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
            ::close(fd);
            return finish_open(FileStatus::denied);
        }
        status_ = FileStatus::ok;
        return std::make_unique<HostFile>(fd, (flags & O_APPEND) != 0);
    }

    int rename(const std::string& from, const std::string& to) override {
        const std::string from_path = names_.host_path(from);
        const std::string to_path = names_.host_path(to);
        if (from_path.empty() || to_path.empty()) return finish(FileStatus::not_found);
        // On success both names are noted as changed, the old one here and the new one in the next
        // line. On failure changed() does nothing but pass the result on, so errno still belongs
        // to rename when finish_call reads it.
        const int result = changed(from_path, ::rename(from_path.c_str(), to_path.c_str()));
        return finish_call(changed(to_path, result));
    }

    int remove(const std::string& dos_name) override {
        const std::string path = names_.host_path(dos_name);
        if (path.empty()) return finish(FileStatus::not_found);
        return finish_call(changed(path, ::unlink(path.c_str())));
    }

    int make_directory(const std::string& dos_name) override {
        // Needed first, since mkdir makes only the last folder of a path and would fail in a drive
        // whose own folder is missing.
        make_drive_folder(dos_name);
        const std::string path = names_.host_path(dos_name);
        if (path.empty()) return finish(FileStatus::not_found);
        return finish_call(changed(path, ::mkdir(path.c_str(), 0777)));
    }

    bool exists(const std::string& dos_name) override {
        // A folder counts as existing too. When the answer is no, status() tells a missing name
        // from one that could not be looked up.
        return finish_call(names_.on_existing(dos_name, [](const std::string& path) {
                   struct stat info {};
                   return ::stat(path.c_str(), &info);
               })) == 0;
    }

    std::vector<DirectoryEntry> list(const std::string& dos_pattern) override {
        std::vector<DirectoryEntry> entries;
        // A folder that cannot be read gives an empty list, the same as one without a match; only
        // status() tells them apart.
        visit(dos_pattern, [&](const DirectoryEntry& entry) { entries.push_back(entry); });
        std::sort(entries.begin(), entries.end(),
                  [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
        return entries;
    }

    bool visit(const std::string& dos_pattern,
               const std::function<void(const DirectoryEntry&)>& visit) override {
        const auto [folder, leaf] = split_folder(dos_pattern);
        const std::string path = names_.host_path(folder);
        DIR* dir = path.empty() ? nullptr : ::opendir(path.c_str());
        if (dir == nullptr) {
            finish(path.empty() ? FileStatus::not_found : status_of(errno));
            return false;
        }
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == ".." || !matches_wildcard(leaf, name)) continue;
            struct stat info {};
            // Some file systems do not give the type with the entry; only then is a stat spent on
            // it, which keeps large folders cheap to go through.
            const bool folder_entry =
                entry->d_type == DT_DIR ||
                (entry->d_type == DT_UNKNOWN && ::stat((path + "/" + name).c_str(), &info) == 0 &&
                 S_ISDIR(info.st_mode));
            visit({name, folder_entry});
        }
        ::closedir(dir);
        // Set after the last entry, so operations the callback makes on this same object do not
        // leave their status behind as that of the visit.
        finish(FileStatus::ok);
        return true;
    }

    int sync_directory(const std::string& dos_name) override {
        return sync_folder(dos_name, ::fsync);
    }
    int sync_disk(const std::string& dos_name) override { return sync_folder(dos_name, ::syncfs); }

    FileStatus status() const override { return status_; }
    DosNames& names() override { return names_; }

  private:
    // sync on the folder that holds dos_name.
    int sync_folder(const std::string& dos_name, int (*sync)(int)) {
        const std::string path = names_.host_path(dos_name);
        if (path.empty()) return finish(FileStatus::not_found);
        // The folder is opened, not the file: a rename is recorded in the folder, and for syncfs a
        // handle on anything in that file system will do.
        const int fd = ::open(parent_folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return finish_call(-1);
        const int result = sync(fd);
        // Kept across the close, which may set errno itself, so that finish_call translates the
        // error of the sync.
        const int error = errno;
        ::close(fd);
        errno = error;
        return finish_call(result);
    }

    // An open that may make the file; -1 with errno on failure. A work file is made anew under
    // the spelling it has: truncated and written again, ext4 would write it out when it is
    // closed, which costs more than making it.
    int open_to_make(const std::string& dos_name, int flags, bool anew) {
        make_drive_folder(dos_name);
        const std::string path = names_.host_path(dos_name);
        if (path.empty()) {
            // No system call has failed here, so errno is set by hand; open() then reports
            // not_found rather than whatever an earlier call left.
            errno = ENOENT;
            return -1;
        }
        // The result does not matter: usually a failure means there was no old copy, and otherwise
        // the open that follows uses O_TRUNC on what is there.
        if (anew) ::unlink(path.c_str());
        const int fd = ::open(path.c_str(), flags, 0666);
        if (fd >= 0) names_.note_change(path);
        return fd;
    }

    // A drive's folder (the diskette folders A and B) is made when first written.
    void make_drive_folder(const std::string& dos_name) {
        const char drive = names_.drive_of(dos_name);
        if (drive == 0) return;
        const std::string folder = names_.drive_folder(drive);
        // Fails harmlessly with EEXIST when the folder is there already. If it cannot be made, the
        // call that needed it fails and reports that.
        if (!folder.empty()) ::mkdir(folder.c_str(), 0777);
    }

    // The result of a call that, when it succeeded, made, removed or renamed path.
    int changed(const std::string& path, int result) {
        if (result == 0) names_.note_change(path);
        return result;
    }

    std::unique_ptr<File> finish_open(FileStatus status) {
        status_ = status;
        return nullptr;
    }
    int finish(FileStatus status) {
        status_ = status;
        return status == FileStatus::ok ? 0 : -1;
    }
    int finish_call(int result) { return finish(result == 0 ? FileStatus::ok : status_of(errno)); }

    DosNames& names_;
    FileStatus status_ = FileStatus::ok;
};

// The temporary of a replacement: the same folder, a name no program file has.
std::string temporary_name(const std::string& dos_name) {
    return dos_name + ".$$$";
}

}  // namespace

std::unique_ptr<FileServices> make_host_file_services(DosNames& names) {
    // Holds for the whole process. With the signal ignored, the write returns EFBIG, which
    // status_of turns into no_space.
    std::signal(SIGXFSZ, SIG_IGN);
    return std::make_unique<HostFileServices>(names);
}

void GatheredWrites::write(std::string_view bytes) {
    if (!ok_) return;
    if (bytes.size() < piece_) {
        gathered_.append(bytes);
        if (gathered_.size() < piece_) return;
        // Only whole blocks leave, the rest waits. With a piece of 65536 and 60000 bytes gathered,
        // adding 10000 makes 70000: 65536 are written and 4464 stay.
        const std::size_t whole = gathered_.size() / block * block;
        put(std::string_view(gathered_).substr(0, whole));
        gathered_.erase(0, whole);
        return;
    }
    // Fills the gathered bytes up to a block boundary, so the large piece can then be written from
    // where it lies. With 4464 gathered and 200000 coming, 61072 top up the first block, 131072 go
    // out directly as two blocks and 7856 are kept. The piece is at least one block long, so the
    // top-up always fits in it.
    const std::size_t top_up = (block - gathered_.size() % block) % block;
    gathered_.append(bytes.substr(0, top_up));
    bytes.remove_prefix(top_up);
    put(gathered_);
    const std::size_t whole = bytes.size() / block * block;
    put(bytes.substr(0, whole));
    gathered_.assign(bytes.substr(whole));
}

bool GatheredWrites::flush() {
    put(gathered_);
    gathered_.clear();
    return ok_;
}

void GatheredWrites::put(std::string_view bytes) {
    // Once ok_ is false the file is not touched again, which also covers a null file_, as ok_
    // starts false for it.
    if (ok_ && !bytes.empty()) ok_ = file_->write(bytes.data(), bytes.size()) == long(bytes.size());
}

// The members are set in the order they are declared, and each step uses an earlier one:
// temporary_ comes from name_, file_ is opened under temporary_, and writes_ takes the pointer
// from file_. A failed open leaves file_ null, which good() and commit() report.
FileReplacement::FileReplacement(FileServices& files, std::string dos_name, Durability durability)
    : files_(files),
      name_(std::move(dos_name)),
      temporary_(temporary_name(name_)),
      durability_(durability),
      file_(files.open(temporary_, OpenMode::create)),
      writes_(file_.get()) {}

FileReplacement::~FileReplacement() {
    abandon();
}

void FileReplacement::write(std::string_view bytes) {
    // Also keeps writes_ from being used after commit() or abandon(), when its pointer refers to a
    // file that is gone.
    if (file_ == nullptr) return;
    writes_.write(bytes);
    if (!writes_.good()) abandon();
}

int FileReplacement::commit() {
    if (file_ == nullptr || !writes_.flush()) {
        abandon();
        return -1;
    }
    const bool durable = durability_ == Durability::flushed;
    const bool flushed = !durable || file_->flush() == 0;
    // Closed even when the flush failed, and before the rename, because a close can still report a
    // failed write and the old file must then stay.
    const bool closed = file_->close() == 0;
    file_.reset();
    if (!flushed || !closed || take_name() != 0) {
        files_.remove(temporary_);
        return -1;
    }
    return !durable || files_.sync_directory(name_) == 0 ? 0 : -1;
}

// A work file's old copy is removed first and the new one takes its spelling: renamed over an
// existing file, ext4 starts writing the new one out at once, which costs a work file more than
// making it. Should the removal fail, the rename replaces what is there.
int FileReplacement::take_name() {
    if (durability_ == Durability::flushed) return files_.rename(temporary_, name_);
    // Asked for before the removal, while the old file is still there to give its spelling.
    const std::string spelled = files_.names().host_path(name_);
    // The result is ignored: the first time there is no old copy, and the rename alone decides
    // whether the replacement worked.
    files_.remove(name_);
    return files_.rename(temporary_, spelled.empty() ? name_ : spelled);
}

// May be called any number of times: once file_ is null it does nothing. After a successful
// commit() the destructor therefore leaves the new file alone.
void FileReplacement::abandon() {
    if (file_ == nullptr) return;
    file_->close();
    file_.reset();
    files_.remove(temporary_);
}

int replace_file(FileServices& files, const std::string& dos_name, std::string_view bytes) {
    FileReplacement replacement(files, dos_name);
    // Needs no check: if the temporary could not be made or written, commit() gives -1.
    replacement.write(bytes);
    return replacement.commit();
}

FileStatus read_file(FileServices& files, const std::string& dos_name, std::string& bytes) {
    std::unique_ptr<File> file = files.open(dos_name, OpenMode::read);
    if (file == nullptr) return files.status();
    // Read straight into place, sized by the file; a file that grows meanwhile is read on.
    const long size = file->size();
    FileStatus status = FileStatus::ok;
    // size() leaves the position at the end, so without this seek the first read would find
    // nothing.
    if (size < 0 || file->seek(0, Whence::start) != 0) status = file->status();
    // One byte more than the size lets the end show up without growing the buffer: for 100 bytes
    // the first read asks for 101 and gets 100, and the next asks for 1 and gets 0. An empty file,
    // or a failed size(), still gets a buffer of 1, which doubling can enlarge.
    bytes.assign(static_cast<std::size_t>(std::max(size, 0L)) + 1, '\0');
    std::size_t used = 0;
    while (status == FileStatus::ok) {
        if (used == bytes.size()) bytes.resize(bytes.size() * 2);
        const long got = file->read(bytes.data() + used, bytes.size() - used);
        if (got < 0) status = file->status();
        if (got <= 0) break;
        used += static_cast<std::size_t>(got);
    }
    // Cuts off the spare bytes. After a failed read, bytes holds what the earlier reads brought
    // in, so the status must be checked before it is used.
    bytes.resize(used);
    file->close();
    return status;
}

}  // namespace varn

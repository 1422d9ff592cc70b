#pragma once
// Every file operation of the programs goes through FileServices, as DOS file services did.
// Names are DOS names (see dos_names.h); files are always binary. Failures are results,
// never exceptions.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace varn {

class DosNames;

enum class FileStatus {
    ok,
    not_found,    // the file or a folder on its path does not exist
    denied,       // the host refused access
    no_space,     // the disk is full
    io_error,     // any other failure of the device
    short_write,  // fewer bytes were written than asked
};

enum class OpenMode {
    read,        // existing file, reading only
    read_write,  // existing file, reading and writing, kept as it is
    create,      // create or truncate, reading and writing
    work_file,   // as create, but a file of the name is removed first and made anew
    append,      // create when missing; every write goes to the end
    write_keep,  // create when missing, reading and writing, never truncated
};

enum class Whence { start, current, end };

class File {
  public:
    virtual ~File() = default;
    // Bytes read, fewer than count only at the end of the file (0 there), or -1 on failure.
    virtual long read(void* buffer, std::size_t count) = 0;
    // count, or -1 on failure (see status()); a short write may have written part of the
    // bytes.
    virtual long write(const void* buffer, std::size_t count) = 0;
    // The new position from the start, or -1.
    virtual long seek(long offset, Whence whence) = 0;
    // The size found by seeking to the end (the position is left there), or -1.
    virtual long size() = 0;
    virtual int truncate(long length) = 0;  // 0 or -1
    virtual int flush() = 0;                // 0 or -1; reaches the disk
    virtual int close() = 0;                // 0 or -1; further calls fail
    virtual FileStatus status() const = 0;  // the result of the last operation
};

struct DirectoryEntry {
    std::string name;  // the host name, as it is on disk
    bool is_directory = false;
};

class FileServices {
  public:
    virtual ~FileServices() = default;
    // nullptr on failure; status() then tells why. Opening to write on a drive whose folder is
    // missing makes the folder first; a folder cannot be opened as a file.
    virtual std::unique_ptr<File> open(const std::string& dos_name, OpenMode mode) = 0;
    // Replaces an existing file of the new name, as the safe replacement needs.
    virtual int rename(const std::string& from, const std::string& to) = 0;  // 0 or -1
    virtual int remove(const std::string& dos_name) = 0;                     // a file only; 0 or -1
    virtual int make_directory(const std::string& dos_name) = 0;             // 0 or -1
    virtual bool exists(const std::string& dos_name) = 0;
    // Entries of a folder whose names match a DOS wildcard ("*.*", "93??????.HIS");
    // dos_pattern is a folder plus the wildcard, sorted by name. A plain name lists the one
    // entry of that name, in whatever case it exists.
    virtual std::vector<DirectoryEntry> list(const std::string& dos_pattern) = 0;
    // The same entries, each handed to visit as the folder gives them, in no set order and
    // none kept: a folder of 200,000 ledger files costs no memory for their names. False when
    // the folder cannot be read.
    virtual bool visit(const std::string& dos_pattern,
                       const std::function<void(const DirectoryEntry&)>& visit) = 0;
    // Makes a rename in the folder of dos_name durable.
    virtual int sync_directory(const std::string& dos_name) = 0;
    // Makes every write so far to the disk holding dos_name durable: one call for many files
    // written in a row, where flushing each would cost a wait per file.
    virtual int sync_disk(const std::string& dos_name) = 0;
    virtual FileStatus status() const = 0;  // the result of the last operation
    virtual DosNames& names() = 0;
};

// Host files, through the drive mapping of names. A write beyond the file-size limit (ulimit
// -f) fails as a write with no_space, as on a full disk: making them sets SIGXFSZ, which would
// end the program, to be ignored.
std::unique_ptr<FileServices> make_host_file_services(DosNames& names);

// Writes to an open file gathered into pieces, so that many small writes cost few operations. Every
// write to the file but the last is a whole number of blocks, counted from the first byte written,
// as a write that ends inside a block makes the file system take that block up again with the next
// one; a large piece is written from where it lies, but for the bytes on either side of its whole
// blocks. A block is 64 KiB, not a page: the file system keeps a file's pages in runs of up to that
// size, and writes that end inside them cost about a third more. Once a write fails nothing more is
// written. Without a file (nullptr) nothing is written and good() is false from the start.
class GatheredWrites {
  public:
    explicit GatheredWrites(File* file, std::size_t piece = std::size_t{1} << 16)
        : file_(file), piece_(std::max(piece, block)), ok_(file != nullptr) {}

    void write(std::string_view bytes);
    // Writes what is gathered; good().
    bool flush();
    bool good() const { return ok_; }

    static constexpr std::size_t block = std::size_t{1} << 16;

  private:
    void put(std::string_view bytes);

    File* file_;
    std::size_t piece_;
    bool ok_;
    std::string gathered_;
};

// Whether a replacement is made to survive a crash. A work file, which the program makes again
// whenever it needs it, is not flushed, and its old copy is removed just before the new one is
// renamed into place: a crash, or a rename that fails, may cost it, but it is never left half
// overwritten.
enum class Durability { flushed, work_file };

// A whole file replaced safely, written piece by piece: the bytes go to a temporary file in the
// same folder (the name with ".$$$" added); commit() flushes and closes it, renames it over the
// old name and flushes the folder (a work file: see Durability). Until the rename (for a work
// file, until just before it) the old file stays as it was; a replacement that fails, or is dropped
// without commit(), removes its temporary where it can. Writes are gathered, so many small pieces
// cost few operations.
class FileReplacement {
  public:
    FileReplacement(FileServices& files, std::string dos_name,
                    Durability durability = Durability::flushed);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    void write(std::string_view bytes);
    // False once the temporary could not be made or a write to it failed.
    bool good() const { return file_ != nullptr; }
    // 0, or -1 when any step failed. A failure to flush the folder after the rename leaves the
    // new file in place but still gives -1, since it may not survive a crash. The status of
    // the file services afterwards tells only how the last step went.
    int commit();

  private:
    int take_name();
    void abandon();

    FileServices& files_;
    std::string name_;
    std::string temporary_;
    Durability durability_;
    std::unique_ptr<File> file_;  // nullptr once committed or failed
    GatheredWrites writes_;       // into file_ while there is one
};

// The bytes as the whole new content of the file, through a FileReplacement.
int replace_file(FileServices& files, const std::string& dos_name, std::string_view bytes);

// The whole file into bytes; ok, or the status of the step that failed.
FileStatus read_file(FileServices& files, const std::string& dos_name, std::string& bytes);

}  // namespace varn

#pragma once
// The customer index CUSTINDX.DAT (one 76-byte line per customer, line n at byte n x 76) and its
// copy sorted by sort name, INDXSRTD in the current directory, which the selection by first
// letter reads. The SORT command orders it; the program never sorts itself.
//
// CustomerIndex and IndexLineReader work on files alone and show nothing: they give a status,
// which the actions turn into the numbered messages.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/file_services.h"
#include "records/customer_file.h"
#include "records/index_line.h"

namespace varn {

enum class IndexStatus {
    ok,
    cannot_place,   // the index would not open, or the line has no place in it
    write_failed,   // the line or the new index was not written; what was there stays
    cannot_create,  // the new index cannot be made where the old one is
    cannot_read,    // the file would not open, or a read failed
};

class CustomerIndex {
  public:
    explicit CustomerIndex(FileServices& files) : files_(files) {}

    // The customer's line written at its place in the index (created when missing, never
    // emptied). A write that stops part way is cut again, so that the lines after it keep
    // their step.
    IndexStatus write_line(const std::string& index_name, std::int32_t number,
                           const CustomerRecord& record);

  private:
    FileServices& files_;
};

// CUSTINDX.DAT written anew, by safe replacement: the old index stays as it was unless the
// new one is whole.
class IndexRebuild {
  public:
    // Makes the new index beside the old one; ready() tells whether it could.
    IndexRebuild(FileServices& files, const std::string& index_name);
    bool ready() const { return replacement_ != nullptr && replacement_->good(); }

    struct Rebuilt {
        IndexStatus status = IndexStatus::ok;
        std::int32_t customers = 0;  // lines written: customers 0 to this less one
        CustomerFileStatus stopped_by = CustomerFileStatus::ok;  // ok: the end of the file
    };
    // A line from each customer of the open file up to the first that cannot be read, then
    // the new index in the old one's place.
    Rebuilt run(CustomerFile& customers);

  private:
    std::unique_ptr<FileReplacement> replacement_{};
};

// A file of index lines (INDXSRTD, SORTOUT.DAT) read in pieces into a buffer of its own, so
// that reading allocates nothing, each piece handed on from where the last whole line taken
// ended. A stretch without any line end is dropped but for what could end a line.
class IndexLineReader {
  public:
    explicit IndexLineReader(FileServices& files) : files_(files) {}

    IndexStatus open(const std::string& name);
    // Reads more after the bytes not yet taken; false at the end of the file or on a failed
    // read (status() then tells which).
    bool fill();
    // The bytes read and not yet taken, for next_index_line or add_names_from_index; taking
    // bytes moves past them.
    std::span<const std::uint8_t> pending() const;
    void take(std::size_t count) { begin_ += count; }
    IndexStatus status() const { return status_; }

  private:
    static constexpr std::size_t lines_per_read = 1024;

    FileServices& files_;
    std::unique_ptr<File> file_{};
    // Only the bytes from begin_ to end_ are ever read: left uninitialised, as a lookup is
    // made on every letter typed.
    std::array<std::uint8_t, lines_per_read * index_line_size> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    IndexStatus status_ = IndexStatus::ok;
};

// Hands each whole line of the open reader, in file order, to visit(line), which returns
// false to stop; false when it stopped, true at the end of the file or a failed read. After the
// lines of each piece read, while they are still where they were read, piece_done() returns
// whether to go on.
template <typename Visit, typename PieceDone>
bool for_each_index_line(IndexLineReader& reader, Visit&& visit, PieceDone&& piece_done) {
    while (reader.fill()) {
        const std::span<const std::uint8_t> bytes = reader.pending();
        std::size_t at = 0;
        while (const std::optional<std::span<const std::uint8_t>> line =
                   next_index_line(bytes, at)) {
            if (!visit(*line)) return false;
        }
        if (!piece_done()) return false;
        reader.take(at);
    }
    return true;
}

template <typename Visit>
bool for_each_index_line(IndexLineReader& reader, Visit&& visit) {
    return for_each_index_line(reader, visit, [] { return true; });
}

// The lists of the sort names of INDXSRTD that begin with letter (case ignored), in file
// order, at most max_names_per_letter of them. 0, or -1 when none was found or INDXSRTD cannot
// be read.
int collect_names_by_letter(FileServices& files, char letter, NameLists& lists);

}  // namespace varn

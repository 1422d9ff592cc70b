#pragma once
// CUSTOMER.DAT: a plain array of 512-byte customer records, customer n at byte n x 512. Records
// are only appended or rewritten in place.
//
// CustomerFile works on the file alone and shows nothing, so a run over every customer can
// use it in a loop; each operation gives a status.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_services.h"
#include "records/customer_record.h"

namespace varn {

// Customer numbers go up to six digits: the account files carry them so.
inline constexpr std::int32_t largest_customer_number = 999'999;

enum class CustomerFileStatus {
    ok,
    not_open,           // no file is open
    cannot_open,        // the file could be neither opened nor created
    size_unknown,       // the size of the file could not be had
    outside_file,       // no record of that number in the file
    unreadable,         // the record could not be read whole
    wrong_fingerprint,  // the record was read but bears the wrong fingerprint
    write_failed,       // the record was not stored; the file holds what it held
};

enum class CustomerAccess {
    update,   // reading and rewriting, created when missing
    adding,   // every write goes to the end, created when missing
    reading,  // an existing file, never written nor created
};

class CustomerFile {
  public:
    explicit CustomerFile(FileServices& files) : files_(files) {}

    // Closes a file left open, opens name and takes the last customer number from its size.
    // The file is closed again when that fails.
    CustomerFileStatus open(const std::string& name, CustomerAccess access);
    // Customer number into record. A wrong fingerprint leaves the bytes read in record.
    CustomerFileStatus read(std::int32_t number, CustomerRecord& record);
    // The same, for a pass over the file in number order: the records are read many at a time
    // and the next ones given from what was read. A write or a new opening drops them.
    CustomerFileStatus read_in_pass(std::int32_t number, CustomerRecord& record);
    // The record, its fingerprint set, over customer number, which must lie inside the file.
    CustomerFileStatus rewrite(std::int32_t number, CustomerRecord& record);
    // The record, its fingerprint set, as a new record at the end of the file. The incomplete
    // tail of an interrupted write is cut first, and a failed write is cut again, so records
    // always stay whole at their places. The last customer number becomes the new record's.
    CustomerFileStatus append(CustomerRecord& record);
    // The last customer number from the size of the open file, rounded down to whole
    // records; left as it was when the size cannot be had.
    CustomerFileStatus recompute_last_number();
    void close();

    bool is_open() const { return file_ != nullptr; }
    // The highest customer number in the file as last measured, -1 for an empty file; kept
    // after closing.
    std::int32_t last_number() const { return last_number_; }

  private:
    void drop_read_ahead() { ahead_count_ = 0; }

    FileServices& files_;
    std::unique_ptr<File> file_{};
    std::int32_t last_number_ = -1;
    // The records of a pass read ahead: ahead_count_ of them from number ahead_first_ on.
    std::vector<std::uint8_t> ahead_{};
    std::int32_t ahead_first_ = 0;
    std::int32_t ahead_count_ = 0;
};

}  // namespace varn

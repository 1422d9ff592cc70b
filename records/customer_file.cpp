/*
 * Reads, rewrites and adds fixed-size customer records in one file that stays open between calls.
 * A customer's number times the record size gives the byte offset; the fingerprint is set on the
 * way out and checked on the way in. Until open succeeds, the record operations give not_open.
 * Single reads go to the file, while a pass in number order takes its records from a block read
 * ahead, which writing and closing must drop so that it never outlives the bytes it was copied
 * from.
 */
#include "records/customer_file.h"

#include <algorithm>
#include <limits>

namespace varn {
namespace {

// Signed, like the sizes and counts that File returns, so that a result of -1 compares as less
// than a record instead of becoming a huge unsigned number.
constexpr long record_size = static_cast<long>(customer_record_size);
constexpr std::int32_t records_read_ahead = 128;

long record_offset(std::int32_t number) {
    // Widened before multiplying. The largest customer number, 999,999, gives 511,999,488, which
    // fits even a long of 32 bits.
    return static_cast<long>(number) * record_size;
}

CustomerFileStatus decoded(const CustomerImage& image, CustomerRecord& record) {
    decode_customer(image, record);
    return has_valid_fingerprint(record) ? CustomerFileStatus::ok
                                         : CustomerFileStatus::wrong_fingerprint;
}

// Writes the record at the file's position, then makes it reach the disk.
bool write_record(File& file, CustomerRecord& record) {
    record.fingerprint = customer_fingerprint;
    const CustomerImage image = encode_customer(record);
    // The flush runs only after a whole write, and its failure counts as a failed write too.
    return file.write(image.data(), image.size()) == record_size && file.flush() == 0;
}

}  // namespace

CustomerFileStatus CustomerFile::open(const std::string& name, CustomerAccess access) {
    close();
    const OpenMode mode = access == CustomerAccess::adding    ? OpenMode::append
                          : access == CustomerAccess::reading ? OpenMode::read
                                                              : OpenMode::write_keep;
    file_ = files_.open(name, mode);
    // last_number_ still holds the value of the file opened before, so a caller must go by the
    // status.
    if (!file_) return CustomerFileStatus::cannot_open;
    const CustomerFileStatus status = recompute_last_number();
    if (status != CustomerFileStatus::ok) close();
    return status;
}

CustomerFileStatus CustomerFile::read(std::int32_t number, CustomerRecord& record) {
    if (!file_) return CustomerFileStatus::not_open;
    if (number < 0) return CustomerFileStatus::outside_file;
    const long offset = record_offset(number);
    if (file_->seek(offset, Whence::start) != offset) return CustomerFileStatus::unreadable;
    CustomerImage image;
    const long got = file_->read(image.data(), image.size());
    // Nothing read means that the offset is at or past the end; a part of a record or a negative
    // count is a failed read instead.
    if (got == 0) return CustomerFileStatus::outside_file;
    if (got != record_size) return CustomerFileStatus::unreadable;
    return decoded(image, record);
}

CustomerFileStatus CustomerFile::read_in_pass(std::int32_t number, CustomerRecord& record) {
    if (!file_) return CustomerFileStatus::not_open;
    if (number < 0) return CustomerFileStatus::outside_file;
    // With 128 records held from number 256 on, 256 to 383 are served from memory. After a drop
    // the count is 0, so either the first or the second test is true and the block is read anew.
    if (number < ahead_first_ || number - ahead_first_ >= ahead_count_) {
        drop_read_ahead();
        ahead_.resize(records_read_ahead * customer_record_size);
        const long offset = record_offset(number);
        const long got = file_->seek(offset, Whence::start) == offset
                             ? file_->read(ahead_.data(), ahead_.size())
                             : -1;
        // The end of the file, and a block that cannot be read, are as a single read finds them.
        if (got < record_size) return read(number, record);
        ahead_first_ = number;
        // Only whole records count: 1,300 bytes give 2, and the 276 left over are met again when
        // the third record is asked for.
        ahead_count_ = static_cast<std::int32_t>(got / record_size);
    }
    CustomerImage image;
    const auto first = ahead_.begin() + record_offset(number - ahead_first_);
    std::copy(first, first + record_size, image.begin());
    return decoded(image, record);
}

CustomerFileStatus CustomerFile::rewrite(std::int32_t number, CustomerRecord& record) {
    if (!file_) return CustomerFileStatus::not_open;
    drop_read_ahead();
    if (number < 0) return CustomerFileStatus::outside_file;
    // Only a record that is there is rewritten: writing past the end would leave a gap of
    // records without fingerprint.
    const long offset = record_offset(number);
    const long size = file_->size();
    if (size < 0) return CustomerFileStatus::size_unknown;
    // In a file of 1,300 bytes number 1 ends at 1,024 and is accepted; number 2 would end at 1,536
    // and is refused.
    if (offset + record_size > size) return CustomerFileStatus::outside_file;
    if (file_->seek(offset, Whence::start) != offset || !write_record(*file_, record)) {
        return CustomerFileStatus::write_failed;
    }
    return CustomerFileStatus::ok;
}

CustomerFileStatus CustomerFile::append(CustomerRecord& record) {
    if (!file_) return CustomerFileStatus::not_open;
    drop_read_ahead();
    const long size = file_->size();
    if (size < 0) return CustomerFileStatus::size_unknown;
    // 1,300 bytes are cut to 1,024, so that the new record starts at a multiple of 512. There is
    // no seek before the write: the file must have been opened as adding, whose writes go to the
    // end.
    const long whole = size - size % record_size;
    if (whole != size && file_->truncate(whole) != 0) return CustomerFileStatus::write_failed;
    if (!write_record(*file_, record)) {
        // A record reported as not stored must not be there, nor half of it.
        file_->truncate(whole);
        return CustomerFileStatus::write_failed;
    }
    // The count of records before the new one is also its number, since numbers start at 0: 1,024
    // bytes before it make it number 2.
    last_number_ = static_cast<std::int32_t>(
        std::min<long>(whole / record_size, std::numeric_limits<std::int32_t>::max()));
    return CustomerFileStatus::ok;
}

CustomerFileStatus CustomerFile::recompute_last_number() {
    const long size = file_ ? file_->size() : -1;
    if (size < 0) return file_ ? CustomerFileStatus::size_unknown : CustomerFileStatus::not_open;
    const long records =
        std::min<long>(size / record_size, std::numeric_limits<std::int32_t>::max());
    // 1,300 bytes hold 2 whole records, so the last number is 1; an empty file gives -1.
    last_number_ = static_cast<std::int32_t>(records - 1);
    return CustomerFileStatus::ok;
}

void CustomerFile::close() {
    drop_read_ahead();
    if (!file_) return;
    file_->close();
    file_.reset();
}

}  // namespace varn

/*
 * Stores each bill's bytes in a month archive with a checksummed line in a register, and reads
 * both back. BillArchive writes the archive bytes first and then the line that names them,
 * tracking both file ends itself so that a failed or withdrawn bill can be cut off again. Its
 * first keep opens the files and trims what an interrupted run left at their ends. RegisterReader
 * walks the lines in blocks; read_kept_bill takes a line's month, offset and length to fetch the
 * bytes and compares them with the line's hash.
 */
#include "records/bill_archive.h"

#include <charconv>
#include <cstdio>

namespace varn {
namespace {

// 112 - 9 = 103: the eight hex digits of the check and the LF are left out of what is hashed.
constexpr std::size_t checked_width = register_line_size - 9;  // up to the line's own check
constexpr std::size_t read_block = 64 * 1024;

struct Field {
    std::size_t at;
    std::size_t width;
};
constexpr Field invoice_field{0, 9};
constexpr Field customer_field{10, 6};
constexpr Field date_field{17, 8};
constexpr Field total_field{26, 11};
constexpr Field month_field{38, 4};
constexpr Field offset_field{43, 10};
constexpr Field length_field{54, 8};
constexpr Field bytes_check_field{63, 8};
constexpr Field name_field{72, register_name_width};
constexpr Field line_check_field{103, 8};

std::string_view field(std::string_view line, Field f) {
    return line.substr(f.at, f.width);
}

bool all_digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The number must fill the whole text; trailing characters or a value too large for Number give
// none.
template <typename Number>
std::optional<Number> number_of(std::string_view text, int base = 10) {
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

std::string hex8(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
    return text;
}

// Writes all the bytes where the file's end is, flushed; the folder synced too when the file
// was empty, so a file made here keeps its name. On a failure the file is cut back to end.
bool append_flushed(FileServices& files, File& file, const std::string& name, long end,
                    std::string_view bytes) {
    // A short write counts as a failure, and the chain stops at the first step that fails.
    const bool done = file.write(bytes.data(), bytes.size()) == static_cast<long>(bytes.size()) &&
                      file.flush() == 0 && (end > 0 || files.sync_directory(name) == 0);
    if (!done) file.truncate(end);
    return done;
}

}  // namespace

std::uint32_t bill_bytes_check(std::string_view bytes) {
    std::uint32_t hash = 2166136261u;
    // The cast keeps bytes from 0x80 up from being sign-extended, which would give another hash
    // where char is signed. No bytes at all give the starting value.
    for (const char c : bytes) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return hash;
}

std::string register_line(const KeptBill& bill) {
    std::string name = bill.sort_name.substr(0, register_name_width);
    for (char& c : name) {
        // A NUL would end the name early in the %s below and a LF would split the line. The cast
        // leaves bytes from 0x80 up alone.
        if (static_cast<std::uint8_t>(c) < 0x20 || c == 0x7f) c = ' ';
    }
    char text[register_line_size + 16];
    // Fixed widths put each field at the offset the parser reads. %-8.8s both pads and cuts, and
    // %+011ld writes the sign and ten digits, so -4500 becomes -0000004500. The blank after the
    // name is byte 102, the last one hashed.
    std::snprintf(text, sizeof text, "%09ld %06ld %-8.8s %+011ld %-4.4s %010ld %08ld %s %-30s ",
                  static_cast<long>(bill.invoice), static_cast<long>(bill.customer),
                  bill.date.c_str(), static_cast<long>(bill.total), bill.month.c_str(), bill.offset,
                  bill.length, hex8(bill.bytes_check).c_str(), name.c_str());
    std::string line(text, checked_width);
    // Hashed before anything is added, so the check covers just the first 103 bytes, as the parser
    // expects.
    line += hex8(bill_bytes_check(line));
    line += '\n';
    return line;
}

std::optional<KeptBill> parse_register_line(std::string_view line) {
    // The exact size makes every fixed field offset below valid.
    if (line.size() != register_line_size || line.back() != '\n') return std::nullopt;
    const std::optional<std::uint32_t> check =
        number_of<std::uint32_t>(field(line, line_check_field), 16);
    if (!check || *check != bill_bytes_check(line.substr(0, checked_width))) return std::nullopt;
    // from_chars would accept a minus sign in the signed fields, so digits are demanded first. The
    // month stays text but becomes part of a file name.
    for (const Field f : {invoice_field, customer_field, month_field, offset_field, length_field}) {
        if (!all_digits(field(line, f))) return std::nullopt;
    }
    std::string_view total = field(line, total_field);
    const bool negative = total.front() == '-';
    if (total.front() != '+' && !negative) return std::nullopt;
    total.remove_prefix(1);
    // Read as 64 bits because the sign was taken off: -2147483648 has the magnitude 2147483648,
    // which does not fit in 32 signed bits.
    const auto cents = number_of<std::int64_t>(total);
    const auto bytes_check = number_of<std::uint32_t>(field(line, bytes_check_field), 16);
    if (!all_digits(total) || !cents || !bytes_check) return std::nullopt;
    KeptBill bill{.invoice = *number_of<std::int32_t>(field(line, invoice_field)),
                  .customer = *number_of<std::int32_t>(field(line, customer_field)),
                  .date = std::string(field(line, date_field)),
                  .total = static_cast<std::int32_t>(negative ? -*cents : *cents),
                  .month = std::string(field(line, month_field)),
                  .offset = *number_of<long>(field(line, offset_field)),
                  .length = *number_of<long>(field(line, length_field)),
                  .bytes_check = *bytes_check,
                  .sort_name = std::string(field(line, name_field))};
    // For a name of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so the whole text
    // is erased.
    bill.sort_name.erase(bill.sort_name.find_last_not_of(' ') + 1);
    return bill;
}

std::string archive_month_of_date(std::string_view date) {
    // The length test comes first, since substr throws when it starts beyond the end.
    if (date.size() < 8 || !all_digits(date.substr(0, 2)) || !all_digits(date.substr(6, 2)))
        return {};
    // Year before month: "03/15/93" gives "93" + "03".
    return std::string(date.substr(6, 2)) + std::string(date.substr(0, 2));
}

std::string archive_month_of_month(std::string_view month) {
    if (month.size() != 5 || month[2] != '/' || !all_digits(month.substr(0, 2)) ||
        !all_digits(month.substr(3, 2)))
        return {};
    const int number = *number_of<int>(month.substr(0, 2));
    // "13/93" has the right form but is no month, so it gives an empty text.
    if (number < 1 || number > 12) return {};
    return std::string(month.substr(3, 2)) + std::string(month.substr(0, 2));
}

std::string bill_archive_name(std::string_view data_path, std::string_view month) {
    // Nothing is put between the parts, so data_path must already end in its separator.
    return std::string(data_path) + "BILLS" + std::string(month) + ".ARC";
}

std::string bill_register_name(std::string_view data_path) {
    return std::string(data_path) + "BILLS.REG";
}

BillArchive::BillArchive(FileServices& files, std::string data_path, std::string month)
    : files_(files), data_path_(std::move(data_path)), month_(std::move(month)) {}

BillArchive::~BillArchive() {
    close();
}

// The register's torn last line is cut off. When its last whole line is of this month, the
// archive is cut back to where that bill ends: bytes after it are of a bill that was never
// registered (the power went between the two writes, or the bill was taken back), and no line
// may ever point at them.
bool BillArchive::open() {
    // Set before anything can fail: a failed opening is not tried again, and each later keep
    // returns not_written.
    opened_ = true;
    const std::string register_name = bill_register_name(data_path_);
    register_ = files_.open(register_name, OpenMode::append);
    if (register_ == nullptr) return false;
    const long register_size = register_->size();
    // Rounds down to whole lines: a size of 250 leaves 250 % 112 = 26 torn bytes, so the end
    // becomes 224.
    register_end_ = register_size - register_size % static_cast<long>(register_line_size);
    if (register_size < 0 || (register_end_ != register_size && register_->truncate(register_end_)))
        return false;
    std::optional<KeptBill> last;
    if (register_end_ > 0) {
        // The last line is read through a second handle, as register_ is open for appending.
        std::unique_ptr<File> reading = files_.open(register_name, OpenMode::read);
        std::string line(register_line_size, '\0');
        if (reading == nullptr ||
            reading->seek(register_end_ - static_cast<long>(register_line_size), Whence::start) <
                0 ||
            reading->read(line.data(), line.size()) != static_cast<long>(line.size())) {
            return false;
        }
        reading->close();
        // A damaged last line leaves this empty, and the archive is then not cut, because its last
        // bill's end is unknown.
        last = parse_register_line(line);
    }
    archive_ = files_.open(bill_archive_name(data_path_, month_), OpenMode::append);
    if (archive_ == nullptr) return false;
    archive_end_ = archive_->size();
    if (archive_end_ < 0) return false;
    // Without any line nothing in the archive is a bill. After another month's line this
    // month's bytes could be named by an earlier line, of a clock set back: they stay.
    const long named_end = register_end_ == 0              ? 0
                           : last && last->month == month_ ? last->offset + last->length
                                                           : archive_end_;
    if (named_end < archive_end_) {
        archive_end_ = named_end;
        if (archive_->truncate(archive_end_) != 0) return false;
    }
    return true;
}

void BillArchive::close() {
    if (archive_) archive_->close();
    if (register_) register_->close();
    archive_.reset();
    register_.reset();
}

ArchiveStatus BillArchive::keep(std::string_view bytes, const KeptBill& bill) {
    // close() drops whichever file did open, so the null test below catches every failed opening,
    // now and on later calls.
    if (!opened_ && !open()) close();
    if (archive_ == nullptr || register_ == nullptr) return ArchiveStatus::not_written;
    KeptBill kept = bill;
    kept.month = month_;
    // The bill starts at the present end: after a first bill of 300 bytes, the second gets offset
    // 300.
    kept.offset = archive_end_;
    kept.length = static_cast<long>(bytes.size());
    kept.bytes_check = bill_bytes_check(bytes);
    if (!append_flushed(files_, *archive_, bill_archive_name(data_path_, month_), archive_end_,
                        bytes)) {
        return ArchiveStatus::not_written;
    }
    if (!append_flushed(files_, *register_, bill_register_name(data_path_), register_end_,
                        register_line(kept))) {
        // The bytes went in but their line did not, so they are taken out again.
        archive_->truncate(archive_end_);
        return ArchiveStatus::not_written;
    }
    // The ends move only after both writes succeeded; after a failure they still mark the state
    // before this bill.
    archive_end_ += kept.length;
    register_end_ += static_cast<long>(register_line_size);
    last_length_ = kept.length;
    return ArchiveStatus::ok;
}

// The line goes first: bytes no line points at are only room, cut at the next run's start.
ArchiveStatus BillArchive::take_back() {
    // last_length_ is -1 before the first keep and after a take_back, so only the latest bill can
    // be withdrawn, and only once.
    if (last_length_ < 0 || archive_ == nullptr || register_ == nullptr)
        return ArchiveStatus::not_written;
    const long line_start = register_end_ - static_cast<long>(register_line_size);
    if (register_->truncate(line_start) != 0 || register_->flush() != 0)
        return ArchiveStatus::not_written;
    register_end_ = line_start;
    archive_end_ -= last_length_;
    last_length_ = -1;
    archive_->truncate(archive_end_);
    return ArchiveStatus::ok;
}

RegisterReader::RegisterReader(FileServices& files, std::string_view data_path)
    : file_(files.open(bill_register_name(data_path), OpenMode::read)) {
    // With no file, next() returns false at once, so only status() tells a missing register from
    // an empty one.
    if (file_ == nullptr) {
        status_ = files.status() == FileStatus::not_found ? ArchiveStatus::missing
                                                          : ArchiveStatus::unreadable;
    }
}

bool RegisterReader::next() {
    // Refills when less than one line is left. A block of 65536 bytes holds 585 lines and 16 bytes
    // over; those 16 move to the front and the next block is read in behind them.
    if (block_.size() - used_ < register_line_size && file_ != nullptr) {
        block_.erase(0, used_);
        used_ = 0;
        const std::size_t had = block_.size();
        block_.resize(had + read_block);
        const long got = file_->read(block_.data() + had, read_block);
        // A failed read counts as no bytes, so the buffer keeps just what was carried over.
        block_.resize(had + static_cast<std::size_t>(std::max(got, 0L)));
        if (got < 0) status_ = ArchiveStatus::unreadable;
        // A read shorter than the block is taken as the end of the file; lines already buffered
        // are still given out.
        if (got < static_cast<long>(read_block)) {
            file_->close();
            file_.reset();
        }
    }
    const std::size_t left = block_.size() - used_;
    if (left == 0) return false;
    // A tail shorter than a line is still counted and passed on, but the parser refuses it: 250
    // bytes give two full-size lines and a third without a bill.
    const std::size_t take = std::min(left, register_line_size);
    bill_ = parse_register_line(std::string_view(block_).substr(used_, take));
    used_ += take;
    ++line_;
    return true;
}

ArchiveStatus read_kept_bill(FileServices& files, std::string_view data_path, const KeptBill& bill,
                             std::string& bytes) {
    bytes.clear();
    std::unique_ptr<File> file =
        files.open(bill_archive_name(data_path, bill.month), OpenMode::read);
    if (file == nullptr) {
        return files.status() == FileStatus::not_found ? ArchiveStatus::missing
                                                       : ArchiveStatus::unreadable;
    }
    bytes.resize(static_cast<std::size_t>(bill.length));
    long got = 0;
    // The seek must land exactly on the offset, or other bytes would be read as the bill.
    if (file->seek(bill.offset, Whence::start) != bill.offset) {
        file->close();
        return ArchiveStatus::unreadable;
    }
    // One read may return less than was asked for, so reading goes on until the length is reached
    // or the file ends.
    while (got < bill.length) {
        const long n = file->read(bytes.data() + got, bytes.size() - static_cast<std::size_t>(got));
        if (n < 0) {
            file->close();
            return ArchiveStatus::unreadable;
        }
        if (n == 0) break;
        got += n;
    }
    file->close();
    bytes.resize(static_cast<std::size_t>(got));
    // Too few bytes or a different hash both give not_whole. The bytes read stay in the caller's
    // string, so the status must be checked before they are used.
    if (got != bill.length || bill_bytes_check(bytes) != bill.bytes_check)
        return ArchiveStatus::not_whole;
    return ArchiveStatus::ok;
}

}  // namespace varn

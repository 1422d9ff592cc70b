#pragma once
// The bills kept as issued, in the data directory: each bill's printer bytes, exactly as they
// went to the printer, appended bill after bill to the archive of its month (data path +
// "BILLS" + two-digit year + two-digit month + ".ARC": C:\DATA\BILLS9303.ARC), and one line for
// each in the register BILLS.REG (data path + "BILLS.REG"), in the order the bills were issued.
//
// A register line is 112 bytes of text, fields separated by one blank, ending in LF:
//
//   offset width field
//        0     9 invoice number, nine digits with leading zeros
//       10     6 customer number, six digits
//       17     8 date of the bill, MM/DD/YY
//       26    11 bill total in cents, sign and ten digits (+0000004500)
//       38     4 the archive's month, YYMM
//       43    10 where the bill's bytes start in the archive, ten digits
//       54     8 how many bytes the bill has, eight digits
//       63     8 FNV-1a 32 of the bill's bytes, eight lower-case hex digits
//       72    30 the customer's sort name, blank-padded (control bytes as blanks)
//      103     8 FNV-1a 32 of the line's bytes 0 to 102, eight lower-case hex digits
//      111     1 LF
//
// A line is whole or not there: one cut short, or whose own check does not match, is no line.
// A bill's bytes and then its line are flushed (and the folder synced when a file is made)
// before the bill goes to the printer, so every line names whole bytes of its archive.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_services.h"

namespace varn {

inline constexpr std::size_t register_line_size = 112;
inline constexpr std::size_t register_name_width = 30;

struct KeptBill {
    std::int32_t invoice = 0;
    std::int32_t customer = 0;
    std::string date{};      // "03/15/93"
    std::int32_t total = 0;  // cents
    std::string month{};     // "9303": which archive holds the bytes
    long offset = 0;
    long length = 0;
    std::uint32_t bytes_check = 0;
    std::string sort_name{};  // trailing blanks trimmed

    bool operator==(const KeptBill&) const = default;
};

// FNV-1a 32 of the bytes.
std::uint32_t bill_bytes_check(std::string_view bytes);

// The line of a kept bill (register_line_size bytes), and the bill of a line: none when the
// line is not whole or its check does not match.
std::string register_line(const KeptBill& bill);
std::optional<KeptBill> parse_register_line(std::string_view line);

// "9303" of a date text "03/15/93", and of a month typed "03/93"; empty when it is none.
std::string archive_month_of_date(std::string_view date);
std::string archive_month_of_month(std::string_view month);

std::string bill_archive_name(std::string_view data_path, std::string_view month);
std::string bill_register_name(std::string_view data_path);

enum class ArchiveStatus {
    ok,
    missing,      // no register, or no archive where a line points
    unreadable,   // a file is there but could not be read
    not_whole,    // the archive does not hold the line's bytes as they were kept
    not_written,  // a write failed; what was written of it was cut off again
};

// The writer of one bills run: the register and the month's archive, opened at the first bill
// and kept open to the end of the run.
class BillArchive {
  public:
    BillArchive(FileServices& files, std::string data_path, std::string month);
    ~BillArchive();
    BillArchive(const BillArchive&) = delete;
    BillArchive& operator=(const BillArchive&) = delete;

    // Appends the bill's bytes to the archive, then its line to the register, each flushed:
    // ok, or not_written with nothing of it left in either file. The bill's invoice, customer,
    // date, total and sort name are taken; the month, offset, length and check are set here.
    ArchiveStatus keep(std::string_view bytes, const KeptBill& bill);
    // Cuts the bill kept last out of the register and the archive again, flushed: it was not
    // issued after all. ok, or not_written when its line may still be there.
    ArchiveStatus take_back();

  private:
    bool open();
    void close();

    FileServices& files_;
    std::string data_path_;
    std::string month_;
    std::unique_ptr<File> archive_;
    std::unique_ptr<File> register_;
    long archive_end_ = 0;   // where the next bill's bytes go
    long register_end_ = 0;  // where the next line goes
    long last_length_ = -1;  // of the bill kept last, -1 when there is none to take back
    bool opened_ = false;
};

// Every line of the register in order: visit(const KeptBill* bill, long line), the bill nullptr
// for a line that is not whole (a last line cut short included), line from 1. ok, missing or
// unreadable.
class RegisterReader {
  public:
    RegisterReader(FileServices& files, std::string_view data_path);
    RegisterReader(const RegisterReader&) = delete;
    RegisterReader& operator=(const RegisterReader&) = delete;

    // The next line, or false at the end; bill() is then the line's bill or none.
    bool next();
    const std::optional<KeptBill>& bill() const { return bill_; }
    long line() const { return line_; }
    ArchiveStatus status() const { return status_; }

  private:
    std::unique_ptr<File> file_;
    std::string block_;
    std::size_t used_ = 0;
    std::optional<KeptBill> bill_;
    long line_ = 0;
    ArchiveStatus status_ = ArchiveStatus::ok;
};

template <typename Visit>
ArchiveStatus for_each_kept_bill(FileServices& files, std::string_view data_path, Visit&& visit) {
    RegisterReader reader(files, data_path);
    while (reader.next()) visit(reader.bill() ? &*reader.bill() : nullptr, reader.line());
    return reader.status();
}

// The bytes of a kept bill from its archive: ok only when they are there whole and match the
// line's check.
ArchiveStatus read_kept_bill(FileServices& files, std::string_view data_path, const KeptBill& bill,
                             std::string& bytes);

}  // namespace varn

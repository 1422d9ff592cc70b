#pragma once
// The workbook for the accountant: sheets of rows, texts and money (as numbers in a currency
// format) and dates, written by the spreadsheet library to a host file, a row at a time, so that
// its memory does not grow with the rows. Each sheet takes its rows in order, and rows may go to
// several sheets in turn, so that one pass over the books fills them all.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/clock.h"

namespace varn {

struct Cents {
    std::int32_t value = 0;
};
// A text is NUL-terminated, as the library takes it; an empty one is an empty cell.
using SheetCell = std::variant<const char*, std::int64_t, Cents, Date>;

class Workbook {
  public:
    // Made at host_path; good() tells whether it could be.
    explicit Workbook(const std::string& host_path);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // The sheets are in the workbook in the order they are added.
    using Sheet = std::size_t;
    // A new sheet, its first row the header in bold. Rows beyond what a sheet can hold go on to
    // a sheet of the same head named "entries 2", "entries 3", ..., added then.
    Sheet add_sheet(const char* name, std::span<const std::string_view> header);
    void add_row(Sheet sheet, std::initializer_list<SheetCell> cells);
    // Writes the file whole; false when any step failed.
    bool close();
    bool good() const { return good_; }

  private:
    struct Library;
    std::unique_ptr<Library> library_;
    bool good_ = false;
};

}  // namespace varn

#pragma once
// The workbook for the accountant: sheets of rows, texts and money (as numbers in a currency
// format) and dates, written by the spreadsheet library to a host file, a row at a time, so that
// its memory does not grow with the rows.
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
using SheetCell = std::variant<std::string_view, std::int64_t, Cents, Date>;

class Workbook {
  public:
    // Made at host_path; good() tells whether it could be.
    explicit Workbook(const std::string& host_path);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // A new sheet, which the rows after go to; its first row bold. Rows beyond what a sheet can
    // hold go on to a sheet of the same head named "entries 2", "entries 3", ...
    void add_sheet(const char* name, std::span<const std::string_view> header);
    void add_row(std::initializer_list<SheetCell> cells);
    // Writes the file whole; false when any step failed.
    bool close();
    bool good() const { return good_; }

  private:
    void start_sheet();

    struct Library;
    std::unique_ptr<Library> library_;
    bool good_ = false;
};

}  // namespace varn

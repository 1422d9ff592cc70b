#pragma once
// The workbook for the accountant: sheets of rows, texts and money (as numbers in a currency
// format) and dates, written as an Office Open XML spreadsheet (a zip of XML parts) through the
// file services, a row at a time, so that its memory does not grow with the rows. Each sheet
// takes its rows in order, and rows may go to several sheets in turn, so that one pass over the
// books fills them all.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "books/sheet_xml.h"
#include "platform/file_services.h"

namespace varn {

// The rows one sheet of the format holds.
inline constexpr std::size_t sheet_rows = 1048576;
// The bytes of XML (about a thousand rows) gathered before they are deflated.
inline constexpr std::size_t sheet_piece = std::size_t{1} << 18;

class Workbook {
  public:
    // Written to a temporary beside dos_name, renamed into place by close(); good() tells
    // whether it could be started. A sheet holds up to rows rows, its header among them; its
    // rows are deflated each time about piece bytes of their XML are gathered.
    Workbook(FileServices& files, std::string dos_name, std::size_t rows = sheet_rows,
             std::size_t piece = sheet_piece);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // The sheets are in the workbook in the order they are added.
    using Sheet = std::size_t;
    // A new sheet, its first row the header in bold. Rows beyond what a sheet can hold go on to
    // a sheet of the same head named "entries 2", "entries 3", ..., added then.
    Sheet add_sheet(std::string_view name, std::span<const std::string_view> header);
    void add_row(Sheet sheet, std::initializer_list<SheetCell> cells);
    // Writes the file whole and renames it into place; false when any step failed, and then
    // nothing is left of it.
    bool close();
    bool good() const;

  private:
    struct Writer;
    std::unique_ptr<Writer> writer_;
};

}  // namespace varn

#pragma once
// The XML of one worksheet of an Office Open XML workbook as its rows come: texts inline (no
// table of shared strings to keep), money and dates as numbers in the formats of the workbook's
// styles. The bytes are gathered in memory for the caller to take away; room is made for a whole
// row at once, which is then written with plain stores.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/clock.h"

namespace varn {

struct Cents {
    std::int32_t value = 0;
};
// Texts are UTF-8; an empty one is an empty cell.
using SheetCell = std::variant<std::string_view, std::int64_t, Cents, Date>;

// The declaration each XML part of the workbook begins with, and the namespace of its
// spreadsheet parts.
inline constexpr std::string_view xml_declaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
inline constexpr std::string_view spreadsheet_space =
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// The formats of the workbook's styles.xml, in the order of its cellXfs.
enum class SheetStyle { plain, bold, money, date };
extern const std::string_view workbook_styles;

class SheetXml {
  public:
    // The head of the worksheet, its first columns this wide.
    void start(std::size_t columns);
    // Row number (from 1); texts in style (plain or bold), the rest in their own formats.
    void row(std::size_t number, std::span<const SheetCell> cells,
             SheetStyle texts = SheetStyle::plain);
    void end();

    std::string_view bytes() const { return {bytes_.data(), used_}; }
    // The bytes taken away, their room kept for the next.
    void clear() { used_ = 0; }

  private:
    char* room(std::size_t most);

    std::string bytes_;
    std::size_t used_ = 0;
};

// The text as XML character data or attribute value.
std::string xml_text(std::string_view text);

}  // namespace varn

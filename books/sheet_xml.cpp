/*
 * Writes a worksheet's XML straight into a byte buffer through small functions that take a write
 * position and return the one after their output. They do not check for space, so SheetXml first
 * asks room() for the most a piece can need, writes it, and then records the new end in used_. The
 * calls must come as start, the rows, then end. Texts are escaped and stored in their cells, so no
 * table of shared strings is needed.
 */
#include "books/sheet_xml.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "books/book_sources.h"

namespace varn {

// Cells name a style by its position in cellXfs: 0 plain, 1 bold, 2 money, 3 date, which
// style_attribute must match. Formats of one's own are numbered from 164, as lower numbers belong
// to the built-in ones, and spreadsheets expect the first two fills to be none and gray125. A
// count attribute must be changed along with its list.
const std::string_view workbook_styles =
    "<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"$#,##0.00;-$#,##0.00\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"yyyy-mm-dd\"/></numFmts>"
    "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
    "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
    "</cellStyleXfs><cellXfs count=\"4\">"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
    "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
    "applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
    "applyNumberFormat=\"1\"/></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>";

namespace {

// Adds no ending zero and does not look at the space left; the caller must have reserved it.
char* put(char* out, std::string_view bytes) {
    std::memcpy(out, bytes.data(), bytes.size());
    return out + bytes.size();
}

char* put_number(char* out, std::int64_t number) {
    // Twenty characters hold the longest 64-bit number, the lowest one with its minus sign, so the
    // conversion cannot run out of space.
    return std::to_chars(out, out + 20, number).ptr;
}

// "45", "47.7", "-0.05": the shortest decimal of the cents.
char* put_cents(char* out, std::int32_t cents) {
    // Widened first, because the lowest 32-bit amount has no positive counterpart in 32 bits. 4770
    // gives 47, then 7 and no last zero; 4705 gives 47.05; -5 gives the sign, then 0.05.
    std::int64_t size = cents;
    if (size < 0) {
        *out++ = '-';
        size = -size;
    }
    out = put_number(out, size / 100);
    if (size % 100 == 0) return out;
    *out++ = '.';
    *out++ = static_cast<char>('0' + size % 100 / 10);
    if (size % 10 != 0) *out++ = static_cast<char>('0' + size % 10);
    return out;
}

// The characters a text cannot hold as they are: the markup characters, the control characters
// XML 1.0 does not allow, and the underscore, which may start the format's own escape.
constexpr std::array<bool, 256> special = [] {
    std::array<bool, 256> table{};
    // Tab and line feed stay as they are. A carriage return is marked, since an XML reader would
    // turn it into a line feed.
    for (int c = 0; c < 0x20; ++c) table[c] = c != '\t' && c != '\n';
    for (const char c : {'&', '<', '>', '"', '\'', '_'})
        table[static_cast<unsigned char>(c)] = true;
    return table;
}();

bool is_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// A run "_x0041_" in a text stands for a character once read; to stand for itself its
// underscore is written "_x005F_".
bool escape_run(std::string_view text) {
    // The caller has already found the underscore at text[0]; the length is tested first so that
    // the indexes after it are valid.
    return text.size() >= 7 && text[1] == 'x' && is_hex(text[2]) && is_hex(text[3]) &&
           is_hex(text[4]) && is_hex(text[5]) && text[6] == '_';
}

// Takes up to seven bytes for each byte of the text.
constexpr std::size_t widest_escape = 7;

char* put_text(char* out, std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        // Bytes from 0x80 up are not marked either, so the bytes of a UTF-8 character pass through
        // unchanged.
        if (!special[static_cast<unsigned char>(c)]) {
            *out++ = c;
            continue;
        }
        switch (c) {
            case '&':
                out = put(out, "&amp;");
                break;
            case '<':
                out = put(out, "&lt;");
                break;
            case '>':
                out = put(out, "&gt;");
                break;
            case '"':
                out = put(out, "&quot;");
                break;
            case '\'':
                out = put(out, "&apos;");
                break;
            case '_':
                // "_x0041_" comes out as "_x005F_x0041_", which reads back as the text itself. An
                // underscore that begins no such run, as in "a_b", is written plainly.
                out = escape_run(text.substr(at)) ? put(out, "_x005F_") : put(out, "_");
                break;
            default: {
                constexpr std::string_view hex = "0123456789ABCDEF";
                // The byte is below 0x20 here, so two zeros and its two hex digits make the four
                // needed: 0x0D becomes "_x000D_".
                out = put(out, "_x00");
                *out++ = hex[static_cast<unsigned char>(c) >> 4];
                *out++ = hex[static_cast<unsigned char>(c) & 0xF];
                *out++ = '_';
            }
        }
    }
    return out;
}

// "A", "B", ..., "Z", "AA", ...
char* put_column(char* out, std::size_t column) {
    // Columns count from 0 and there is no zero letter, hence the - 1: 26 gives "A" then "A", 701
    // gives "ZZ" and 702 "AAA".
    if (column >= 26) out = put_column(out, column / 26 - 1);
    *out++ = static_cast<char>('A' + column % 26);
    return out;
}

// The spreadsheet's serial day: days since 30 December 1899.
std::int64_t serial_day(const Date& date) {
    // This start makes 1 March 1900 day 61, as spreadsheets count it, and dates from then on agree
    // with theirs.
    return days_between({1899, 12, 30}, date);
}

// Plain needs no attribute, because a cell without one takes style 0.
std::string_view style_attribute(SheetStyle style) {
    switch (style) {
        case SheetStyle::plain:
            return "";
        case SheetStyle::bold:
            return " s=\"1\"";
        case SheetStyle::money:
            return " s=\"2\"";
        case SheetStyle::date:
            return " s=\"3\"";
    }
    return "";
}

// Room for a cell beside its text: its tags, reference, style and a number.
constexpr std::size_t cell_room = 96;

}  // namespace

void SheetXml::start(std::size_t columns) {
    // The declaration and opening tags must fit in these bytes; a longer heading needs a larger
    // number.
    char* out = room(512);
    out = put(out, xml_declaration);
    out = put(out, "<worksheet xmlns=\"");
    out = put(out, spreadsheet_space);
    out = put(out, "\"><cols><col min=\"1\" max=\"");
    // At least 1, since a column range from 1 to 0 would not be valid.
    out = put_number(out, static_cast<std::int64_t>(std::max<std::size_t>(columns, 1)));
    out = put(out, "\" width=\"14\" customWidth=\"1\"/></cols><sheetData>");
    used_ = static_cast<std::size_t>(out - bytes_.data());
}

void SheetXml::row(std::size_t number, std::span<const SheetCell> cells, SheetStyle texts) {
    // The first cell_room covers the row's own tags. The whole row is reserved at once because a
    // second call of room() might move the buffer and leave out pointing at the old one.
    std::size_t most = cell_room;
    for (const SheetCell& cell : cells) {
        const auto* text = std::get_if<std::string_view>(&cell);
        most += cell_room + (text != nullptr ? text->size() * widest_escape : 0);
    }
    char* out = room(most);
    out = put(out, "<row r=\"");
    out = put_number(out, static_cast<std::int64_t>(number));
    out = put(out, "\">");
    // A cell without a reference stands in the column after the cell before it, so only a
    // cell after an empty one, which is left out, names its place.
    std::size_t column = 0;
    bool after_gap = false;
    for (const SheetCell& cell : cells) {
        const auto* text = std::get_if<std::string_view>(&cell);
        if (text != nullptr && text->empty()) {
            // The column is still counted: in row 5 the cells "x", "", "y" give the last one the
            // reference C5. Several empty cells in a row need just one reference after them.
            ++column;
            after_gap = true;
            continue;
        }
        out = put(out, "<c");
        if (after_gap) {
            out = put(out, " r=\"");
            out = put_column(out, column);
            out = put_number(out, static_cast<std::int64_t>(number));
            *out++ = '"';
            after_gap = false;
        }
        ++column;
        if (text != nullptr) {
            // The style handed in applies to texts alone; amounts and dates bring their own and
            // whole numbers stay plain, so a bold row has bold words but not bold numbers.
            out = put(out, style_attribute(texts));
            // Spaces at either end, and line ends, are the text's own.
            const bool spaced = text->front() == ' ' || text->back() == ' ' ||
                                std::any_of(text->begin(), text->end(),
                                            [](char c) { return c == '\t' || c == '\n'; });
            // Without xml:space a reader may drop these blanks. front() and back() above are valid
            // because empty texts were left out earlier.
            out = put(out, spaced ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                                  : " t=\"inlineStr\"><is><t>");
            out = put_text(out, *text);
            out = put(out, "</t></is></c>");
            continue;
        }
        if (const auto* value = std::get_if<std::int64_t>(&cell)) {
            out = put(out, "><v>");
            out = put_number(out, *value);
        } else if (const auto* cents = std::get_if<Cents>(&cell)) {
            out = put(out, style_attribute(SheetStyle::money));
            out = put(out, "><v>");
            out = put_cents(out, cents->value);
        } else {
            out = put(out, style_attribute(SheetStyle::date));
            out = put(out, "><v>");
            out = put_number(out, serial_day(std::get<Date>(cell)));
        }
        out = put(out, "</v></c>");
    }
    out = put(out, "</row>");
    // Until this is set the new bytes do not count as written, and the next piece would start over
    // them.
    used_ = static_cast<std::size_t>(out - bytes_.data());
}

void SheetXml::end() {
    char* out = room(32);
    out = put(out, "</sheetData></worksheet>");
    used_ = static_cast<std::size_t>(out - bytes_.data());
}

char* SheetXml::room(std::size_t most) {
    // The size of bytes_ is the space there is and used_ the part filled. At least doubling keeps
    // the copying small over many rows; growth may move the bytes, so a pointer from an earlier
    // call is no longer valid.
    if (bytes_.size() - used_ < most) bytes_.resize(std::max(used_ + most, 2 * bytes_.size()));
    return bytes_.data() + used_;
}

std::string xml_text(std::string_view text) {
    // Made as large as the longest possible escape of the text, then cut to what was written.
    std::string xml(text.size() * widest_escape, '\0');
    xml.resize(static_cast<std::size_t>(put_text(xml.data(), text) - xml.data()));
    return xml;
}

}  // namespace varn

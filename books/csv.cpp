#include "books/csv.h"

#include <algorithm>

#include "platform/cp437.h"

namespace varn {

std::string utf8_text(std::string_view cp437) {
    std::string text;
    assign_utf8_text(text, cp437);
    return text;
}

void assign_utf8_text(std::string& text, std::string_view cp437) {
    text.clear();
    for (const char c : cp437) {
        if (c == '\0') break;
        const auto byte = static_cast<std::uint8_t>(c);
        // Plain ASCII is itself; control bytes, which no typed text holds, are kept as they are
        // rather than drawn as the PC's glyphs.
        if (byte < 0x80) {
            text += c;
        } else {
            append_cp437_as_utf8(text, byte);
        }
    }
}

std::string decimal_money(std::int32_t cents) {
    const std::int64_t whole = cents;
    const std::int64_t size = whole < 0 ? -whole : whole;
    std::string text = whole < 0 ? "-" : "";
    text += std::to_string(size / 100);
    text += '.';
    text += static_cast<char>('0' + size % 100 / 10);
    text += static_cast<char>('0' + size % 10);
    return text;
}

void append_csv_row(std::string& out, std::initializer_list<std::string_view> fields) {
    bool first = true;
    for (const std::string_view field : fields) {
        if (!first) out += ',';
        first = false;
        // One pass over the field: find_first_of would search the four characters for each
        // of its characters, which an export of a million rows feels.
        const bool plain = std::none_of(field.begin(), field.end(), [](char c) {
            return c == ',' || c == '"' || c == '\r' || c == '\n';
        });
        if (plain) {
            out += field;
            continue;
        }
        out += '"';
        for (const char c : field) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    out += "\r\n";
}

}  // namespace varn

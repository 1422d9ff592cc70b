#pragma once
// Helpers for the short NUL-terminated texts of records and printouts. A text ends at its
// first NUL or at the end of the view, whichever comes first.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace varn {

// Texts of 86 characters or more are refused by every helper here.
constexpr int longest_text = 85;

// The characters before the NUL, or -1 for 86 or more.
std::int16_t text_length(std::string_view text);
// Never reads more than 86 bytes, so a buffer without NUL is safe when it has 86.
std::int16_t text_length(const char* text);

// width - length blanks, then the source. A refused source (text_length -1) gives width blanks;
// a source longer than the width is returned whole, never cut.
std::string right_justify(int width, std::string_view source);

// Position of the first occurrence of needle in haystack, case counting; -1 when there is none
// or either text is empty or refused.
std::int16_t find_text(std::string_view needle, std::string_view haystack);

// Removes the blanks at the end; leading and inner blanks stay.
void trim_trailing_blanks(std::string& text);
// For a fixed field: walks back from its NUL (or its end) turning blanks into NUL.
void trim_trailing_blanks(std::span<char> field);

// Case of the letters A to Z alone: names compare and capitalise the same in every locale.
constexpr char ascii_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The texts are the same but for the case of their ASCII letters.
constexpr bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
    }
    return true;
}

}  // namespace varn

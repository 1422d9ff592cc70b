/*
 * Measures, pads, searches and trims short texts. right_justify and find_text ask text_length
 * first, so a text it refuses with -1 never reaches the padding sum or the search, while the two
 * trims work at any length.
 */
#include "common/text.h"

#include <algorithm>
#include <cstring>

namespace varn {

namespace {

// The text before its NUL.
std::string_view before_nul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

}  // namespace

std::int16_t text_length(std::string_view text) {
    const std::size_t length = before_nul(text).size();
    return length > longest_text ? std::int16_t{-1} : static_cast<std::int16_t>(length);
}

std::int16_t text_length(const char* text) {
    // The bound of 86 is one more than the longest text: a buffer without NUL measures 86 and
    // gives -1, while 85 still passes.
    return text_length(std::string_view(text, strnlen(text, longest_text + 1)));
}

std::string right_justify(int width, std::string_view source) {
    const int length = text_length(source);
    if (length < 0) return std::string(static_cast<std::size_t>(std::max(width, 0)), ' ');
    std::string result(static_cast<std::size_t>(std::max(width - length, 0)), ' ');
    // Cutting at the measured length keeps a NUL and what follows it out of the result.
    result += source.substr(0, static_cast<std::size_t>(length));
    return result;
}

std::int16_t find_text(std::string_view needle, std::string_view haystack) {
    if (text_length(needle) <= 0 || text_length(haystack) <= 0) return -1;
    const std::size_t at = before_nul(haystack).find(before_nul(needle));
    return at == std::string_view::npos ? std::int16_t{-1} : static_cast<std::int16_t>(at);
}

void trim_trailing_blanks(std::string& text) {
    const std::size_t last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
}

void trim_trailing_blanks(std::span<char> field) {
    std::size_t end = std::string_view(field.data(), field.size()).find('\0');
    if (end == std::string_view::npos) end = field.size();
    while (end > 0 && field[end - 1] == ' ') field[--end] = '\0';
}

}  // namespace varn

#pragma once
// Code page 437, the PC's character set: what each byte looks like on the screen, in Unicode.
#include <cstdint>
#include <optional>
#include <string>

namespace varn {

// Bytes 1 to 31 and 127 are the PC's glyphs (1E is ▲, 7F is ⌂), not control characters; byte
// 0 shows as a blank, as it did on the PC.
char32_t cp437_to_unicode(std::uint8_t byte);

// The byte that shows as this character: ASCII stands for itself; none when the PC has no
// such character.
std::optional<std::uint8_t> cp437_from_unicode(char32_t character);

// Appends the character the byte shows as, in UTF-8.
void append_cp437_as_utf8(std::string& text, std::uint8_t byte);

}  // namespace varn

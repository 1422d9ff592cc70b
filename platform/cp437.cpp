/*
 * One table of 256 characters, indexed by byte, serves both directions: a byte is looked up
 * directly, and a character is found by searching the table. The UTF-8 output starts from the same
 * table, so it agrees with cp437_to_unicode.
 */
#include "platform/cp437.h"

#include <array>

namespace varn {

namespace {

// clang-format off
constexpr std::array<char32_t, 256> unicode_of = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',  // 00
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',  // 10
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',  // 20
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',  // 30
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',  // 40
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',  // 50
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',  // 60
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',  // 70
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',  // 80
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',  // 90
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',  // A0
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',  // B0
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',  // C0
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',  // D0
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',  // E0
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',  // F0
};
// clang-format on

}  // namespace

// A byte cannot index past the 256 entries, so no range check is needed.
char32_t cp437_to_unicode(std::uint8_t byte) {
    return unicode_of[byte];
}

std::optional<std::uint8_t> cp437_from_unicode(char32_t character) {
    // Must come before the search: a blank would otherwise be found at byte 0, which the table
    // also shows as a blank, instead of at 20 hex. It also lets control characters through as
    // themselves, so LF gives byte 0A although that byte is shown as a glyph.
    if (character < 0x80) return static_cast<std::uint8_t>(character);
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would not
    // end.
    for (int byte = 0; byte < 0x100; ++byte) {
        if (unicode_of[byte] == character) return static_cast<std::uint8_t>(byte);
    }
    return std::nullopt;
}

void append_cp437_as_utf8(std::string& text, std::uint8_t byte) {
    const char32_t c = unicode_of[byte];
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        // Two bytes carry 5 and 6 bits: byte 80 is Ç, U+00C7, and gives C3 87.
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Three bytes carry 4, 6 and 6 bits: byte DB is █, U+2588, and gives E2 96 88. No entry of
        // the table lies above U+FFFF, so a four-byte form is not needed.
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace varn

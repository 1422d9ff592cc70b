/*
 * Pins the mapping between code page 437 bytes and Unicode in both directions: chosen glyphs
 * first, then sweeps over the byte values, and last the UTF-8 text made from it.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace varn {
namespace {

TEST(Cp437, BytesTheScreensDrawShowAsTheirGlyphs) {
    const struct {
        std::uint8_t byte;
        char32_t shown;
    } cases[] = {
        {0x00, U' '}, {0x01, U'☺'}, {0x10, U'►'}, {0x11, U'◄'},      {0x1E, U'▲'}, {0x1F, U'▼'},
        {0x20, U' '}, {0x41, U'A'}, {0x7E, U'~'}, {0x7F, U'⌂'},      {0x82, U'é'}, {0xB0, U'░'},
        {0xB1, U'▒'}, {0xB2, U'▓'}, {0xB3, U'│'}, {0xBA, U'║'},      {0xBB, U'╗'}, {0xC4, U'─'},
        {0xC8, U'╚'}, {0xC9, U'╔'}, {0xCD, U'═'}, {0xDA, U'┌'},      {0xD9, U'┘'}, {0xDB, U'█'},
        {0xE1, U'ß'}, {0xF8, U'°'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp437_to_unicode(c.byte), c.shown) << std::hex << int{c.byte};
    }
}

TEST(Cp437, NoByteShowsAsAControlCharacter) {
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never end the
    // loop. 0xA0 is allowed, since byte 0xFF shows as that no-break space.
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t shown = cp437_to_unicode(static_cast<std::uint8_t>(byte));
        EXPECT_FALSE(shown < 0x20 || (shown >= 0x7F && shown < 0xA0)) << std::hex << byte;
    }
}

// Every byte but 0 has a glyph of its own, so the way back finds the same byte.
TEST(Cp437, EveryGlyphLeadsBackToItsByte) {
    for (int byte = 1; byte < 256; ++byte) {
        EXPECT_EQ(cp437_from_unicode(cp437_to_unicode(static_cast<std::uint8_t>(byte))), byte)
            << std::hex << byte;
    }
    EXPECT_EQ(cp437_from_unicode(U' '), 0x20);
    EXPECT_EQ(cp437_from_unicode(U'€'), std::nullopt);
    EXPECT_EQ(cp437_from_unicode(U'\u00E8'), 0x8A);
}

TEST(Cp437, GlyphsAreWrittenInUtf8) {
    std::string text;
    // The glyphs differ in UTF-8 length: A takes one byte, é and the no-break space two each, ╔
    // three, 8 bytes in all.
    for (const std::uint8_t byte : {0x41, 0x82, 0xC9, 0xFF}) append_cp437_as_utf8(text, byte);
    EXPECT_EQ(text, "A\u00e9\u2554\u00a0");
}

}  // namespace
}  // namespace varn

/*
 * Checks the conversions between a PC screen and keyboard and a terminal. On the way out, an
 * attribute byte becomes a curses style and a colour pair, and two screen images become the runs
 * of cells to send. On the way in, Utf8Reader turns bytes into characters, key_of_character turns
 * those into key codes, and read_escape handles what follows an Esc. Most tests are tables of
 * inputs with their expected results.
 */
#include "platform/terminal.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/key_codes.h"

namespace varn {
namespace {

// Curses colour numbers: red 1, green 2, yellow 3, blue 4, cyan 6, white 7; +8 is bright.
TEST(CellStyle, PcColoursBecomeCursesColours) {
    // The low four bits of an attribute are the foreground, the next three the background and the
    // top bit blink. PC numbering swaps red and blue against curses: 0x1F is foreground 15 on PC
    // blue 1, which becomes curses 4. With 16 colours a bright foreground keeps its +8; with 8 it
    // becomes bold, so 0x3E gives 3 with bold instead of 11.
    const struct {
        std::uint8_t attribute;
        int colours;
        CellStyle style;
    } cases[] = {
        {0x07, 16, {7, 0, false, false, false}},  {0x70, 16, {0, 7, false, false, false}},
        {0x1F, 16, {15, 4, false, false, false}}, {0x31, 16, {4, 6, false, false, false}},
        {0x3E, 16, {11, 6, false, false, false}}, {0x47, 16, {7, 1, false, false, false}},
        {0x13, 16, {6, 4, false, false, false}},  {0x29, 16, {12, 2, false, false, false}},
        {0xF1, 16, {4, 7, false, false, false}},  // blink ignored
        {0x1F, 8, {7, 4, true, false, false}},    {0x08, 8, {0, 0, true, false, false}},
        {0x3E, 8, {3, 6, true, false, false}},    {0xF1, 8, {4, 7, false, false, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cell_style(c.attribute, c.colours), c.style)
            << std::hex << int{c.attribute} << " in " << std::dec << c.colours << " colours";
    }
}

// Zero colours means a monochrome terminal, where -1 stands for no colour chosen. Any background
// other than black turns into reverse, the intensity bit into bold, and foreground 1 on black into
// underline. 0x1F therefore comes out bold and reversed.
TEST(CellStyle, MonochromeKeepsReverseAndIntensity) {
    const struct {
        std::uint8_t attribute;
        bool bold, reverse, underline;
    } cases[] = {
        {0x07, false, false, false}, {0x02, false, false, false}, {0x0F, true, false, false},
        {0x70, false, true, false},  {0xA0, false, true, false},  {0x01, false, false, true},
        {0x1F, true, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cell_style(c.attribute, 0), (CellStyle{-1, -1, c.bold, c.reverse, c.underline}))
            << std::hex << int{c.attribute};
    }
}

// A set drops duplicates, so a full count of 8 x 16 = 128 proves that no two combinations share a
// pair. Light gray on black has to be pair 0, the one curses reserves for its default colours.
TEST(ColourPair, EveryCombinationHasItsOwnPairAndLightGrayOnBlackIsZero) {
    for (int colours : {8, 16}) {
        std::set<int> pairs;
        for (int background = 0; background < 8; ++background) {
            for (int foreground = 0; foreground < colours; ++foreground) {
                const int pair = colour_pair(foreground, background, colours);
                EXPECT_GE(pair, 0);
                EXPECT_LT(pair, 8 * colours);
                pairs.insert(pair);
            }
        }
        EXPECT_EQ(pairs.size(), 8u * colours);
        EXPECT_EQ(colour_pair(7, 0, colours), 0);
    }
}

// A null earlier image means nothing is known to be on the terminal, so even blank cells are sent,
// as one run of 80 for each of the 25 rows.
TEST(ChangedRuns, FirstShowSendsEveryCell) {
    const ScreenImage image;
    const auto runs = changed_runs(nullptr, image);
    ASSERT_EQ(runs.size(), 25u);
    for (int row = 0; row < screen_rows; ++row) EXPECT_EQ(runs[row], (CellRun{row, 0, 80}));
}

// Runs are row, first column and length. Columns 0 and 1 join into one run although one changed
// its character and the other its attribute. Cells 159 and 160 are neighbours in the array but lie
// in rows 1 and 2, so they stay two runs.
TEST(ChangedRuns, OnlyChangedCellsInRunsThatStayInTheirRow) {
    ScreenImage before;
    before.chars.fill(0xB0);
    before.attrs.fill(0x13);
    EXPECT_TRUE(changed_runs(&before, before).empty());

    ScreenImage after = before;
    after.chars[0] = 'A';              // row 0, column 0: character
    after.attrs[1] = 0x70;             // column 1: attribute only
    after.chars[5] = 'B';              // column 5
    after.chars[1 * 80 + 79] = 'C';    // end of row 1
    after.chars[2 * 80 + 0] = 'D';     // start of row 2
    after.attrs[24 * 80 + 79] = 0x07;  // last cell
    after.cursor_row = 10;             // the cursor is no cell
    EXPECT_EQ(changed_runs(&before, after),
              (std::vector<CellRun>{{0, 0, 2}, {0, 5, 1}, {1, 79, 1}, {2, 0, 1}, {24, 79, 1}}));
}

// Return and line feed both mean Enter, and 8 and 127 both mean Backspace, since terminals differ
// in what they send. Characters beyond ASCII become their code page 437 byte, as é becomes 0x82;
// those without one give no key.
TEST(KeyOfCharacter, ControlsAndCharactersBeyondAscii) {
    const struct {
        char32_t typed;
        std::optional<int> key;
    } cases[] = {
        {13, key::enter},
        {10, key::enter},
        {8, key::backspace},
        {127, key::backspace},
        {9, key::tab},
        {27, key::esc},
        {3, 3},
        {'a', 'a'},
        {' ', key::space},
        {U'é', 0x82},
        {U'░', 0xB0},
        {U'▲', std::nullopt},
        {U'€', std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(key_of_character(c.typed), c.key) << std::hex << std::uint32_t{c.typed};
    }
}

// Feeds the reader byte by byte, as keys arrive. It hands out a character only with its last byte,
// so one still unfinished at the end is left out. The cast keeps bytes above 127 from turning
// negative.
std::u32string characters_of(std::string_view bytes) {
    Utf8Reader reader;
    std::u32string characters;
    for (const char byte : bytes) {
        if (const auto character = reader.take(static_cast<std::uint8_t>(byte)))
            characters += *character;
    }
    return characters;
}

TEST(Utf8Reader, StrayBytesAreDroppedAndTheNextKeyComesAtOnce) {
    const struct {
        // Some literals are split because \x takes in every hex digit that follows: "\xFF" and
        // "abc" written together would be read as one oversized escape.
        std::string_view bytes;
        std::u32string characters;
    } cases[] = {
        {"ab", U"ab"},
        {"\xC3\xA9\xE2\x96\x91\xF0\x9F\x98\x80", U"\u00E9\u2591\U0001F600"},
        {"\xFF"
         "abc",
         U"abc"},
        {"\xC3"
         "abc",
         U"abc"},  // a lead without its continuation
        {"\xE2\x96"
         "a",
         U"a"},                 // cut short after two of three bytes
        {"\xC3\x1B", U"\x1B"},  // Esc after a lone lead is still Esc
        {"\xE9t\xE9", U"t"},    // Latin-1 letters: dropped, the ASCII between kept
        {"\x80\xBF"
         "a",
         U"a"},                     // continuation bytes without a lead
        {"\xC0\x80\xC1\xBF", U""},  // overlong two-byte forms
        {"\xE0\x80\x80"
         "a",
         U"a"},  // overlong three-byte form
        {"\xED\xA0\x80"
         "a",
         U"a"},  // a surrogate
        {"\xF4\x90\x80\x80\xF5\x80"
         "a",
         U"a"},                       // beyond U+10FFFF
        {"\xC3\xC3\xA9", U"\u00E9"},  // a lead after a lead begins afresh
    };
    for (const auto& c : cases) {
        EXPECT_EQ(characters_of(c.bytes), c.characters) << testing::PrintToString(c.bytes);
    }
}

// Without the reset, 0xA9 would complete the é that 0xC3 began. After it, the byte is a stray
// continuation and is dropped.
TEST(Utf8Reader, ResetDropsACharacterBegun) {
    Utf8Reader reader;
    EXPECT_EQ(reader.take(0xC3), std::nullopt);
    reader.reset();
    EXPECT_EQ(reader.take(0xA9), std::nullopt);
    EXPECT_EQ(reader.take('a'), U'a');
}

// The input is what came after the Esc. A plain Esc uses none of it, so those bytes are still read
// as keys; "[1;5Cab" uses five and leaves "ab". No key with five used means that the sequence was
// recognised as a whole and discarded.
TEST(ReadEscape, WhatComesWithAnEsc) {
    const struct {
        std::string_view following;
        std::optional<int> key;
        std::size_t used;
    } cases[] = {
        {"", key::esc, 0},
        {"1", key::f1, 1},
        {"12", key::f1, 1},
        {"x", key::esc, 0},
        {"\x1b", key::esc, 0},
        {"[", key::esc, 0},
        {"O", key::esc, 0},
        {"[1;5D", key::ctrl_left, 5},
        {"[1;5Cab", key::ctrl_right, 5},
        {"Od", key::ctrl_left, 2},
        {"OP", key::f1, 2},
        {"[11~", key::f1, 4},
        {"[A", key::up, 2},
        {"OB", key::down, 2},
        {"[1~", key::home, 3},
        {"[4~", key::end, 3},
        {"[2~", key::insert, 3},
        {"[3~", key::del, 3},
        {"[5~", key::pgup, 3},
        {"[6~", key::pgdn, 3},
        {"[1;2A", std::nullopt, 5},  // a key the program has none for is swallowed whole
        {"[1;5", key::esc, 0},       // cut short: the bytes are keys of their own
    };
    for (const auto& c : cases) {
        const EscapeReading reading = read_escape(c.following);
        EXPECT_EQ(reading.key, c.key) << c.following;
        EXPECT_EQ(reading.used, c.used) << c.following;
    }
}

}  // namespace
}  // namespace varn

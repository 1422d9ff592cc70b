/*
 * Checks the main screen cell by cell and the attribute translation that drawing it sets up. Both
 * tests run for a colour and a monochrome display, and set_monochrome comes before
 * draw_main_screen because the choice decides the attributes written and the table left in the
 * TextScreen.
 */
#include "program/main_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/keys.h"

namespace varn {
namespace {

// Each string is exactly 50 characters long and fills columns 30 to 79 of one row, the first on
// row 20 and the last on row 24.
constexpr const char* legend[] = {
    "  Up/Down cursor keys moves from field to field   ",
    "Left/Right cursor keys moves cursor within a field",
    "    Enter key will activate the selected menu     ",
    "    Esc(ape) key advances to the next screen      ",
    "    Use the PgUp and PgDn keys for scrolling      ",
};

struct Display {
    bool monochrome;
    // These are attributes after translation. They agree with the table in the next test: 0x07
    // requested for the legend, for example, becomes 0x70 in colour and stays 0x07 in monochrome.
    std::uint8_t title, shading, legend;  // as written
};

TEST(MainScreen, CellsOnColourAndMonochromeDisplays) {
    for (const Display& d : {Display{false, 0x31, 0x13, 0x70}, Display{true, 0x70, 0x07, 0x07}}) {
        SCOPED_TRACE(d.monochrome ? "monochrome" : "colour");
        ScriptedKeys keys;
        TextScreen screen(keys);
        screen.set_monochrome(d.monochrome);
        // Text from before must vanish under the shading, which the check of row 10 below would
        // otherwise show.
        screen.put_text(10, 10, "left over", 0x4F);
        draw_main_screen(screen);

        const std::string title = "VARNLOCK PROGRAM Version 1.50 02/02/93.";
        EXPECT_EQ(screen.row_text(0),
                  std::string(21, ' ') + title + std::string(80 - 21 - title.size(), ' '));
        // The title has 39 characters and starts at column 21, so its full stop falls on column
        // 59.
        EXPECT_EQ(screen.cell(0, 59).ch, '.');
        for (int column = 0; column < 80; ++column) EXPECT_EQ(screen.attr(0, column), d.title);

        for (int row = 1; row < 25; ++row) {
            const std::string text = screen.row_text(row);
            const int shaded = row < 20 ? 80 : 30;
            EXPECT_EQ(text.substr(0, shaded), std::string(shaded, '\xB0')) << row;
            EXPECT_EQ(screen.attr(row, 0), d.shading) << row;
            if (row >= 20) {
                EXPECT_EQ(text.substr(30), legend[row - 20]);
                EXPECT_EQ(screen.attr(row, 30), d.legend);
                EXPECT_EQ(screen.attr(row, 79), d.legend);
            }
        }
    }
}

TEST(MainScreen, TranslationTableForTheDisplay) {
    struct Entry {
        std::uint8_t requested, colour, monochrome;
    };
    // In colour 0x07 and 0x70 change places, so swapping again on a second draw would undo it.
    // 0x4E comes through unchanged on both displays.
    const Entry entries[] = {
        {0x31, 0x31, 0x70}, {0x17, 0x17, 0x07}, {0x07, 0x70, 0x07}, {0x70, 0x07, 0x70},
        {0x3E, 0x3E, 0x70}, {0x1F, 0x1F, 0x02}, {0xF1, 0xF1, 0xA0}, {0x71, 0x71, 0x70},
        {0x13, 0x13, 0x07}, {0x47, 0x47, 0x07}, {0x29, 0x29, 0x0F}, {0x4E, 0x4E, 0x4E},
    };
    for (bool monochrome : {false, true}) {
        ScriptedKeys keys;
        TextScreen screen(keys);
        screen.set_monochrome(monochrome);
        // Drawn twice: entries are set, not toggled.
        draw_main_screen(screen);
        draw_main_screen(screen);
        for (const Entry& e : entries) {
            // The attribute is widened to int for the message, as a std::uint8_t would be printed
            // as a character.
            EXPECT_EQ(screen.translate(e.requested), monochrome ? e.monochrome : e.colour)
                << (monochrome ? "monochrome " : "colour ") << int{e.requested};
        }
    }
}

}  // namespace
}  // namespace varn

/*
 * Supplies the title, the key legend and the attribute tables of the main screen, and leaves all
 * drawing to draw_backdrop, which gets both tables at once.
 */
#include "program/main_screen.h"

#include <string_view>

#include "screen/backdrop.h"

namespace varn {

namespace {

constexpr std::string_view title = "VARNLOCK PROGRAM Version 1.50 02/02/93";

// Each line is padded with blanks to 50 characters, so a changed text needs its padding changed
// too.
constexpr std::string_view legend[] = {
    "  Up/Down cursor keys moves from field to field   ",
    "Left/Right cursor keys moves cursor within a field",
    "    Enter key will activate the selected menu     ",
    "    Esc(ape) key advances to the next screen      ",
    "    Use the PgUp and PgDn keys for scrolling      ",
};

// Meant for a single pass: 0x1F becomes 0x02, which is itself an entry and would become 0x70 in a
// second one.
constexpr Translation monochrome_table[] = {
    {0x1F, 0x02}, {0xF1, 0xA0}, {0x71, 0x70}, {0x02, 0x70}, {0x20, 0x07},
    {0x03, 0x70}, {0x30, 0x07}, {0x13, 0x07}, {0x31, 0x70}, {0x15, 0x0F},
    {0x17, 0x07}, {0x29, 0x0F}, {0x35, 0x70}, {0x3E, 0x70}, {0x47, 0x07},
};
// Normal and reverse video exchanged.
constexpr Translation colour_table[] = {{0x07, 0x70}, {0x70, 0x07}};

}  // namespace

void draw_main_screen(TextScreen& screen) {
    draw_backdrop(screen, {.title = title,
                           .monochrome_table = monochrome_table,
                           .colour_table = colour_table,
                           .legend = legend});
}

}  // namespace varn

/*
 * Paints the text backdrop that the menus and dialogs open over: a title row, a patterned
 * background and the key legend. draw_main_screen blanks the screen, sets how requested attributes
 * are written on the display at hand, then builds the picture as one borderless form in the top
 * left corner and shows it. No state is kept here between calls, so callers repeat it whenever
 * something has covered the screen.
 */
#include "shell/main_screen.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "screen/form.h"

namespace varn {

namespace {

constexpr std::string_view title = "VARNLOCK PROGRAM Version 1.50 02/02/93";

constexpr std::string_view legend[] = {
    "  Up/Down cursor keys moves from field to field   ",
    "Left/Right cursor keys moves cursor within a field",
    "    Enter key will activate the selected menu     ",
    "    Esc(ape) key advances to the next screen      ",
    "    Use the PgUp and PgDn keys for scrolling      ",
};

// Requested attribute -> attribute written. Entries are set, not toggled, so drawing again
// leaves the table as it is.
constexpr std::pair<std::uint8_t, std::uint8_t> monochrome_table[] = {
    {0x1F, 0x02}, {0xF1, 0xA0}, {0x71, 0x70}, {0x02, 0x70}, {0x20, 0x07},
    {0x03, 0x70}, {0x30, 0x07}, {0x13, 0x07}, {0x31, 0x70}, {0x15, 0x0F},
    {0x17, 0x07}, {0x29, 0x0F}, {0x35, 0x70}, {0x3E, 0x70}, {0x47, 0x07},
};
// Normal and reverse video exchanged.
constexpr std::pair<std::uint8_t, std::uint8_t> colour_table[] = {{0x07, 0x70}, {0x70, 0x07}};

void set_translation_table(TextScreen& screen) {
    if (screen.monochrome()) {
        for (auto [requested, written] : monochrome_table)
            screen.set_translation(requested, written);
    } else {
        for (auto [requested, written] : colour_table) screen.set_translation(requested, written);
    }
}

void add_backdrop(Form& form) {
    form.add("@c[1]@[%d, ]", {screen_columns});  // "1" is attribute 0x31
    // Centres the title: on an 80-column screen its 38 characters start at 40 - 19 = column 21.
    const int title_column = screen_columns / 2 - static_cast<int>(title.size()) / 2;
    form.add("@p[%d]%s.@c[\x13]\n", {title_column, title});
    // Starts at 1 because the title line already takes the first row.
    for (int row = 1; row < screen_rows; ++row) form.add("@[%d,\xB0]\n", {screen_columns});
    form.add("@p[ 20,30]@c[\a]%s\n", {legend[0]});
    for (std::size_t i = 1; i < std::size(legend); ++i) form.add("@p[30]@c[\a]%s\n", {legend[i]});
}

}  // namespace

void draw_main_screen(TextScreen& screen) {
    screen.fill(0, 0, screen_rows, screen_columns, ' ', 7);
    // Set before the form is drawn, so that the form's attributes go through the table.
    set_translation_table(screen);

    Form form(screen);
    add_backdrop(form);
    form.window().set_frame(FrameStyle::none);
    form.window().place(0, 0);
    form.show();
    // The drawing stays on the screen when the form goes.
    form.window().discard();
}

}  // namespace varn

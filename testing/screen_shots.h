#pragma once
// What the screen tests of pop-ups, menus and help look at: a patterned screen to prove that a
// window put back every cell it covered, and the watched keys that show what the window showed
// while it waited.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "screen/text_screen.h"
#include "testing/watched_keys.h"

namespace varn::testing {

// Every cell a different character and attribute from its neighbours.
inline void draw_pattern(TextScreen& screen) {
    for (int r = 0; r < screen_rows; ++r)
        for (int c = 0; c < screen_columns; ++c) {
            int i = r * screen_columns + c;
            screen.restore(r, c,
                           Cell{static_cast<std::uint8_t>(33 + i % 94),
                                static_cast<std::uint8_t>(i * 7 % 256)});
        }
}

inline bool same_cells(const ScreenImage& a, const ScreenImage& b) {
    return a.chars == b.chars && a.attrs == b.attrs;
}

inline std::string text_at(const ScreenImage& image, int row, int column, int length) {
    std::string text;
    for (int c = column; c < column + length; ++c)
        text += static_cast<char>(image.chars[row * screen_columns + c]);
    return text;
}

inline std::uint8_t attr_at(const ScreenImage& image, int row, int column) {
    return image.attrs[row * screen_columns + column];
}

// A test over the patterned screen, its keys watched, and the pattern's image to compare with.
class PatternedScreenTest : public ::testing::Test {
  protected:
    PatternedScreenTest() {
        keys.watch(screen);
        draw_pattern(screen);
        before = screen.image();
    }

    WatchedKeys keys;
    TextScreen screen{keys};
    ScreenImage before;
};

}  // namespace varn::testing

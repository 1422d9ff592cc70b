#pragma once
// The screen as the text a person sees, for tests that check a layout whole: every cell's code
// page 437 byte drawn as its Unicode character (box lines, shades, arrows), one line per row.
// The blanks that end a row, and the blank rows that end the text, are no part of it, so an
// expectation is written as the screen looks and a tmux capture of the real program compares
// the same way.
//
//   expect_screen(keys.shots[0], R"(
//   ╔══════════════════╗
//   ║Insert UPDATE disk║
//   ...)", {.row = 10, .column = 30, .height = 5, .width = 20});
#include <source_location>
#include <string>
#include <string_view>

#include "platform/terminal.h"
#include "screen/text_screen.h"

namespace varn::testing {

// A rectangle of the screen, the whole screen unless told otherwise.
struct ScreenRegion {
    int row = 0;
    int column = 0;
    int height = screen_rows;
    int width = screen_columns;
};

std::string screen_text(const ScreenImage& image, ScreenRegion region = {});

// Compares the region with expected (a first line break, as a raw string starts with, is
// dropped); a difference fails the test where this is called, showing the rows that differ.
void expect_screen(const ScreenImage& image, std::string_view expected, ScreenRegion region = {},
                   std::source_location where = std::source_location::current());
void expect_screen(const TextScreen& screen, std::string_view expected, ScreenRegion region = {},
                   std::source_location where = std::source_location::current());

// The same against tests/data/screens/<name>.txt, the file an end-to-end run compares its
// capture with.
void expect_screen_file(const ScreenImage& image, const std::string& name,
                        std::source_location where = std::source_location::current());

}  // namespace varn::testing

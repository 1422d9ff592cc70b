/*
 * Checks the helpers that turn a screen image into text and compare it with an expected drawing.
 * One small box, drawn afresh for each test, serves both the matching and the failing comparisons.
 */
#include "testing/screen_text.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "screen/keys.h"
#include "screen/text_screen.h"

namespace varn {
namespace {

using testing::expect_screen;
using testing::screen_text;

class ScreenTextTest : public ::testing::Test {
  protected:
    ScreenTextTest() {
        screen.put_text(1, 2, "\xC9\xCD\xBB", 7);
        screen.put_text(2, 2, "\xBA\x1E\xBA  x", 7);
        screen.put(3, 2, 0, 7);
    }

    ScriptedKeys keys;
    TextScreen screen{keys};
};

TEST_F(ScreenTextTest, DrawsCodePage437AsUnicodeWithoutTheBlanksThatEndRowsAndText) {
    EXPECT_EQ(screen_text(screen.image(), {.row = 0, .column = 1, .height = 4, .width = 8}),
              "\n ╔═╗\n ║▲║  x\n\n");
    // The line break right after the opening parenthesis is dropped; the empty line after it is
    // row 0.
    expect_screen(screen, R"(

  ╔═╗
  ║▲║  x)");
}

TEST_F(ScreenTextTest, ARowThatDiffersFailsAndIsShownBothWays) {
    EXPECT_NONFATAL_FAILURE(expect_screen(screen, "\n\n  ╔═╗\n  ║▲║  y"),
                            "-  2|  ║▲║  y\n+  2|  ║▲║  x");
    EXPECT_NONFATAL_FAILURE(expect_screen(screen, "\n\n  ╔═╗"), "+  2|  ║▲║  x");
    // Rows are numbered from the top of the region, so screen row 1 is reported as 0.
    EXPECT_NONFATAL_FAILURE(
        expect_screen(screen, "╔═╗", {.row = 1, .column = 1, .height = 1, .width = 4}),
        "+  0| ╔═╗");
}

}  // namespace
}  // namespace varn

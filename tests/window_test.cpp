/*
 * Opens windows on a text screen and compares cells, rows and attributes with the expected layout,
 * or with a copy of the screen taken earlier. A window is set up first, then open() draws it,
 * content goes in, and close() puts the covered cells back, while discard() leaves them as drawn.
 * The order of place() and set_title() matters: it decides whether the frame or the field area
 * keeps its row.
 */
#include "screen/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/screen_shots.h"

namespace varn {

// Shown in test lists and failures in place of the style's number.
static void PrintTo(FrameStyle style, std::ostream* out) {
    // The style's number is the index, so the names must follow the order of the enum's values and
    // a new style needs a name here. The function stays outside the unnamed namespace because
    // gtest finds it by argument-dependent lookup in varn.
    constexpr const char* names[] = {"none", "form", "list", "single", "double_line", "help"};
    *out << names[static_cast<int>(style)];
}

namespace {

class WindowStyleTest : public ::testing::TestWithParam<FrameStyle> {};

TEST_P(WindowStyleTest, ClosingPutsBackEveryCell) {
    ScriptedKeys keys;
    TextScreen screen(keys);
    screen.set_translation(0x07, 0x70);
    testing::draw_pattern(screen);
    const ScreenImage before = screen.image();
    Window window(screen);
    window.set_frame(GetParam());
    window.place(3, 5);
    window.set_size(6, 30);
    window.set_title("A title long enough to need two lines here");
    window.set_key_line("keys");
    window.open();
    window.put(0, 0, 'X', 0x70);
    window.set_prompt("prompt");
    window.set_scroll_markers(true, true);
    // Without this check the last comparison would also pass for a window that drew nothing.
    EXPECT_FALSE(testing::same_cells(screen.image(), before));
    window.close();
    EXPECT_TRUE(testing::same_cells(screen.image(), before));
}

INSTANTIATE_TEST_SUITE_P(Styles, WindowStyleTest,
                         ::testing::Values(FrameStyle::none, FrameStyle::form, FrameStyle::list,
                                           FrameStyle::single, FrameStyle::double_line,
                                           FrameStyle::help));

TEST(WindowTest, NestedAndOffScreenWindowsCloseInReverseOrder) {
    ScriptedKeys keys;
    TextScreen screen(keys);
    testing::draw_pattern(screen);
    const ScreenImage before = screen.image();
    Window outer(screen);
    outer.set_frame(FrameStyle::double_line);
    outer.place(2, 2);
    outer.set_size(10, 40);
    outer.open();
    // Closing the inner window must bring back this state, not the bare pattern.
    const ScreenImage with_outer = screen.image();
    {
        Window inner(screen);
        inner.set_frame(FrameStyle::form);
        inner.place(20, 70);  // leaves the screen at the right and the bottom
        inner.set_size(8, 20);
        inner.open();
        EXPECT_EQ(screen.cell(20, 70).ch, 0xDA);
        inner.close();
    }
    EXPECT_TRUE(testing::same_cells(screen.image(), with_outer));
    outer.close();
    EXPECT_TRUE(testing::same_cells(screen.image(), before));
}

TEST(WindowTest, DiscardedWindowStaysOnTheScreen) {
    ScriptedKeys keys;
    TextScreen screen(keys);
    {
        Window window(screen);
        window.set_size(1, 3);
        window.open();
        window.put(0, 1, 'M', 0x31);
        // After this, leaving the scope does not put back the covered cells either, so the M is
        // still on the screen below.
        window.discard();
    }
    EXPECT_EQ(screen.cell(0, 1), (Cell{'M', 0x31}));
}

TEST(WindowTest, FormFrameLayout) {
    ScriptedKeys keys;
    TextScreen screen(keys);
    Window window(screen, WindowAttributes{7, 0x1E, 112});
    window.set_frame(FrameStyle::form);
    window.place(5, 10);
    window.set_size(2, 6);
    // Set after placing: the field area stays, the frame grows upward by the title's rows.
    window.set_title("Two words");
    // Placing put the top line on row 5 and the fields on row 6. The title wraps to two rows and
    // adds a separating line, so the frame now starts at 5 - 3 = 2. Left edge, marker column and
    // divider take three columns: 10 + 3 = 13.
    EXPECT_EQ(window.top(), 6);
    EXPECT_EQ(window.left(), 13);
    EXPECT_EQ(window.frame_row(), 2);
    // Top line, two title rows, a line, two field rows, a line, the prompt and the bottom line
    // make 9.
    EXPECT_EQ(window.frame_height(), 9);
    EXPECT_EQ(window.frame_width(), 10);
    window.open();
    window.set_prompt("a long prompt text");
    window.set_scroll_markers(false, true);
    // The prompt is cut to the 8 columns inside the frame. Its row is split into two literals
    // because the letter a would otherwise be read as another hex digit of the escape before it.
    std::vector<std::string> expected = {
        "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB7",
        "\xB3Two     \xBA",
        "\xB3words   \xBA",
        "\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB6",
        "\xB3 \xB3      \xBA",
        "\xB3\x1F\xB3      \xBA",
        "\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB6",
        "\xB3"
        "a long p\xBA",
        "\xD4\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",
    };
    for (int r = 0; r < 9; ++r) EXPECT_EQ(screen.row_text(2 + r).substr(10, 10), expected[r]);
    EXPECT_EQ(screen.attr(2, 10), 0x1E);  // the frame takes the window attribute
}

TEST(WindowTest, TitleSetBeforePlacingMovesTheFieldAreaDown) {
    ScriptedKeys keys;
    TextScreen screen(keys);
    Window window(screen);
    window.set_frame(FrameStyle::list);
    window.set_size(2, 40);
    window.set_title("Title");
    window.place(4, 0);
    EXPECT_EQ(window.frame_row(), 4);
    // The frame keeps row 4; its top line, the title row and the separating line push the fields
    // to 4 + 3 = 7.
    EXPECT_EQ(window.top(), 7);
    EXPECT_EQ(window.frame_height(), 2 + 3 + 1);
}

TEST(WindowTest, OtherFramesAndTheHelpFrame) {
    ScriptedKeys keys;
    TextScreen screen(keys);
    Window single(screen);
    single.set_frame(FrameStyle::single, 0x71);
    single.place(0, 0);
    single.set_size(1, 2);
    single.open();
    EXPECT_EQ(screen.row_text(0).substr(0, 4), "\xDA\xC4\xC4\xBF");
    EXPECT_EQ(screen.row_text(1).substr(0, 4), "\xB3  \xB3");
    EXPECT_EQ(screen.row_text(2).substr(0, 4), "\xC0\xC4\xC4\xD9");
    EXPECT_EQ(screen.attr(0, 0), 0x71);
    single.close();

    Window help(screen);
    help.set_frame(FrameStyle::help, 0x71);
    help.set_title("Page title");
    help.set_key_line("Press Esc to leave help, Backspace for previous help screen.");
    help.place(0, 0);
    help.set_size(21, 80);
    help.open();
    // This frame has no side edges: title on row 0, a line on row 1, 21 field rows on 2 to 22, a
    // line on 23 and the key line on 24, which fills the screen.
    EXPECT_EQ(help.top(), 2);
    EXPECT_EQ(screen.row_text(0), "Page title" + std::string(70, ' '));
    EXPECT_EQ(screen.row_text(1), std::string(80, '\xC4'));
    EXPECT_EQ(screen.row_text(23), std::string(80, '\xC4'));
    EXPECT_EQ(screen.row_text(24).substr(0, 61),
              "Press Esc to leave help, Backspace for previous help screen. ");
}

}  // namespace
}  // namespace varn

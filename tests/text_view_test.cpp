#include "screen/text_view.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "testing/screen_shots.h"
#include "testing/screen_text.h"

namespace varn {
namespace {

using testing::expect_screen;
using testing::same_cells;

class TextViewTest : public testing::PatternedScreenTest {
  protected:
    // Five rows, the widest three columns wider than the window of 2 x 12 at row 1, column 3
    // in a list frame.
    void scroll(int help_chapter = 0, int help_paragraph = 0) {
        const std::vector<std::string> rows = {"First row, wide", "Second", "Third row", "Fourth",
                                               "Fifth"};
        Window window(screen, {0x1F, 0x1F, 0x1F});
        window.set_frame(FrameStyle::list);
        window.set_size(2, 12);
        window.place(0, 0);
        window.open();
        scroll_text(window, rows, 0x1F, help_chapter, help_paragraph);
    }
    const ScreenImage& shot(std::size_t n) const { return keys.shots.at(n); }

    static constexpr testing::ScreenRegion frame{.row = 0, .column = 0, .height = 4, .width = 16};
};

TEST_F(TextViewTest, ScrollsDownAndSidewaysAsFarAsTheRowsReach) {
    keys.press({key::right, key::right, key::right, key::right, key::end, key::down, key::left,
                key::home, key::pgdn, key::esc});
    scroll();
    expect_screen(shot(0), R"(
┌──────────────╖
│ │First row, w║
│▼│Second      ║
╘══════════════╝)",
                  frame);
    // Three columns to the right, and a fourth key finds nothing more to show.
    expect_screen(shot(4), R"(
┌──────────────╖
│ │st row, wide║
│▼│ond         ║
╘══════════════╝)",
                  frame);
    // End keeps the column; down finds no more rows.
    for (const std::size_t n : {5, 6}) {
        expect_screen(shot(n), R"(
┌──────────────╖
│▲│rth         ║
│ │th          ║
╘══════════════╝)",
                      frame);
    }
    expect_screen(shot(7), R"(
┌──────────────╖
│▲│urth        ║
│ │fth         ║
╘══════════════╝)",
                  frame);
    EXPECT_TRUE(same_cells(shot(8), shot(0)));  // Home: the first row and column
    expect_screen(shot(9), R"(
┌──────────────╖
│▲│Third row   ║
│▼│Fourth      ║
╘══════════════╝)",
                  frame);
    EXPECT_EQ(keys.remaining(), 0u);
}

TEST_F(TextViewTest, HelpGoesThroughTheScreenUnlessTheChapterIsZero) {
    std::vector<std::pair<int, int>> asked;
    screen.set_help([&](int chapter, int paragraph) {
        asked.emplace_back(chapter, paragraph);
        return 1;
    });
    keys.press({key::f1, key::esc});
    scroll(7, 6);
    keys.press({key::f1, key::esc});
    scroll();
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{7, 6}}));
    EXPECT_TRUE(same_cells(screen.image(), before));
}

}  // namespace
}  // namespace varn

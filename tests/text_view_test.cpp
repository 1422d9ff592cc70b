#include "screen/text_view.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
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
    const std::pair<std::size_t, std::string_view> shown[] = {
        {0, R"(
┌──────────────╖
│ │First row, w║
│▼│Second      ║
╘══════════════╝)"},
        // Three columns to the right, and a fourth key finds nothing more to show.
        {4, R"(
┌──────────────╖
│ │st row, wide║
│▼│ond         ║
╘══════════════╝)"},
        // End keeps the column; Down then finds no more rows.
        {5, R"(
┌──────────────╖
│▲│rth         ║
│ │th          ║
╘══════════════╝)"},
        {7, R"(
┌──────────────╖
│▲│urth        ║
│ │fth         ║
╘══════════════╝)"},
        // PgDn after Home: a window's height down.
        {9, R"(
┌──────────────╖
│▲│Third row   ║
│▼│Fourth      ║
╘══════════════╝)"},
    };
    for (const auto& [n, expected] : shown) {
        SCOPED_TRACE("shot " + std::to_string(n));
        expect_screen(shot(n), expected, frame);
    }
    EXPECT_TRUE(same_cells(shot(6), shot(5)));
    EXPECT_TRUE(same_cells(shot(8), shot(0)));  // Home: the first row and column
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

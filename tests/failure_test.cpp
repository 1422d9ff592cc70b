#include "program/failure.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/wrap.h"
#include "testing/screen_shots.h"

namespace varn {
namespace {

using testing::same_cells;
using testing::text_at;

// The notice's field area: rows 16 to 22 from column 6; the message box's: rows 8 to 12.
constexpr int notice_top = 16;
constexpr int box_top = 8;
constexpr int left = 6;

class FailureTest : public testing::PatternedScreenTest {
  protected:
    Popups popups{screen};
};

TEST_F(FailureTest, GeneralTextAboveTheMessageUntilEsc) {
    keys.press({'x', key::enter, key::esc});
    report_failure(popups, messages::e1020);
    ASSERT_EQ(keys.shots.size(), 3u);
    const ScreenImage& shown = keys.shots[1];
    EXPECT_EQ(text_at(shown, 7, 5, 1), "\xC9");
    EXPECT_EQ(text_at(shown, box_top, left, 23), "A failure has occurred.");
    EXPECT_EQ(text_at(shown, box_top + 2, left, 24), "Brackenfold for support.");
    EXPECT_EQ(text_at(shown, box_top + 3, left, 39), std::string(28, ' ') + "To continue");
    // The longest of the four lines has 68 characters: "Press ESC" at column 29.
    EXPECT_EQ(text_at(shown, box_top + 4, left, 38), std::string(29, ' ') + "Press ESC");
    EXPECT_EQ(text_at(shown, 13, 5, 1), "\xC8");

    EXPECT_EQ(text_at(shown, 15, 5, 1), "\xDA");
    EXPECT_EQ(text_at(shown, notice_top, left, 5), "E1020");
    EXPECT_EQ(text_at(shown, notice_top + 6, left, 33), "diskettes to be created properly.");
    EXPECT_EQ(text_at(shown, 23, 5, 1), "\xC0");
    EXPECT_TRUE(same_cells(keys.shots[0], shown));  // other keys leave it as it is
    EXPECT_FALSE(popups.notice_shown());
    EXPECT_TRUE(same_cells(screen.image(), before));
}

TEST_F(FailureTest, MessageIsCutAfterTheSeventhRow) {
    ASSERT_EQ(wrap_lines(messages::e1020, 70).size(), 7u);
    std::string longer = std::string(messages::e1020) + "\nAn eighth row.";
    keys.press({key::esc});
    report_failure(popups, longer);
    const ScreenImage& shown = keys.shots[0];
    EXPECT_EQ(text_at(shown, notice_top + 6, left, 33), "diskettes to be created properly.");
    EXPECT_EQ(text_at(shown, 23, 5, 3), "\xC0\xC4\xC4");
}

TEST_F(FailureTest, E1008KeepsItsCodeOnTheFirstLine) {
    keys.press({key::esc});
    report_failure(popups, messages::e1008);
    EXPECT_EQ(text_at(keys.shots[0], notice_top, left, 67),
              "E1008 Attempting to write an index record resulted in an I/O error.");
    EXPECT_EQ(text_at(keys.shots[0], notice_top + 1, left, 67), std::string(67, ' '));
}

TEST_F(FailureTest, FailureBoxReplacesTheCallersNotice) {
    popups.notice("Please wait...", {.row = 6, .column = 30});
    keys.press({key::esc});
    report_failure(popups, messages::e1007);
    EXPECT_FALSE(popups.notice_shown());
    EXPECT_TRUE(same_cells(screen.image(), before));
}

TEST_F(FailureTest, NoticeMessagesGoWithAnyKeyAndShowNoGeneralText) {
    keys.press({'a'});
    show_e1004(popups);
    // Centred 9 x 40 field area in a double frame: frame at row 7, column 35.
    const ScreenImage& e1004 = keys.shots[0];
    EXPECT_EQ(text_at(e1004, 7, 35, 1), "\xC9");
    EXPECT_EQ(text_at(e1004, 8, 36, 5), "E1004");
    EXPECT_EQ(text_at(e1004, 16, 36, 36), "order for the backup diskettes to be");
    EXPECT_EQ(text_at(e1004, 17, 35, 1), "\xC8");  // "created properly." cut
    EXPECT_TRUE(same_cells(screen.image(), before));

    keys.press({key::enter});
    show_w1000(popups);
    // Width 60 and the nine rows it needs: frame at row 7, column 9.
    const ScreenImage& w1000 = keys.shots[1];
    EXPECT_EQ(text_at(w1000, 7, 9, 1), "\xC9");
    EXPECT_EQ(text_at(w1000, 8, 10, 5), "W1000");
    EXPECT_EQ(text_at(w1000, 16, 10, 47), "Month End must be run to create a history file.");
    EXPECT_EQ(text_at(w1000, 17, 9, 1), "\xC8");
    EXPECT_EQ(keys.remaining(), 0u);
    EXPECT_TRUE(same_cells(screen.image(), before));
    for (const ScreenImage& shown : keys.shots)
        for (int r = 0; r < screen_rows; ++r)
            EXPECT_EQ(text_at(shown, r, 0, 80).find("A failure"), std::string::npos);
}

}  // namespace
}  // namespace varn

/*
 * Checks what the user sees while a failure is reported and after it is dismissed. Each test
 * queues its keys, makes a reporting call that returns once a key has ended it, and then compares
 * the screens captured in keys.shots with the expected boxes. Two forms are covered: a failure box
 * with general text above a notice, which waits for Esc, and a lone notice that goes with any key.
 * The keys must be queued before the call, since the call reads them before it returns. The
 * closing checks compare the screen with before, so a box that left cells behind would show.
 */
#include "program/failure.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/wrap.h"
#include "testing/screen_shots.h"
#include "testing/screen_text.h"

namespace varn {
namespace {

using testing::expect_screen;
using testing::same_cells;
using testing::text_at;

// The notice's field area: rows 16 to 22 from column 6.
constexpr int notice_top = 16;
// One cell inside the notice's frame, whose top left corner is at row 15, column 5.
constexpr int left = 6;

class FailureTest : public testing::PatternedScreenTest {
  protected:
    // Built on the base class's screen, which exists by then because a base is constructed before
    // the members of the derived class.
    Popups popups{screen};
};

TEST_F(FailureTest, GeneralTextAboveTheMessageUntilEsc) {
    // Only Esc may end the failure box, so 'x' and Enter come first. A box that closed on either
    // of them would leave fewer than three shots.
    keys.press({'x', key::enter, key::esc});
    show_message(popups, Message::e1020);
    ASSERT_EQ(keys.shots.size(), 3u);
    // There is one shot for each key, taken before that key has its effect: index 1 is the screen
    // as Enter arrives, with 'x' already ignored.
    const ScreenImage& shown = keys.shots[1];
    // The message box from row 7, the notice from row 15, both at column 5. The longest of the
    // box's four lines has 68 characters: "Press ESC" at column 29 of its field area.
    expect_screen(shown, R"(
╔══════════════════════════════════════════════════════════════════════╗
║A failure has occurred.  Use the message below as a guide to solving  ║
║the problem.  If you can not solve the problem, then write or call    ║
║Brackenfold for support.                                              ║
║                            To continue                               ║
║                             Press ESC                                ║
╚══════════════════════════════════════════════════════════════════════╝)",
                  {.row = 7, .column = 5, .height = 7, .width = 72});
    // The height of 9 is seven text rows and two frame rows; the width of 72 is 70 columns of text
    // and two of frame.
    expect_screen(shown, R"(
┌──────────────────────────────────────────────────────────────────────┐
│E1020                                                                 │
│You have detected errors during the Data restore attempt.  You should │
│correct the errors, then select the Month/Year End Menu and run the   │
│program called MONTH END BACKUP.  This program will backup the files  │
│again.                                                                │
│This function must execute correctly in order for the backup          │
│diskettes to be created properly.                                     │
└──────────────────────────────────────────────────────────────────────┘)",
                  {.row = 15, .column = 5, .height = 9, .width = 72});
    EXPECT_TRUE(same_cells(keys.shots[0], shown));  // other keys leave it as it is
    EXPECT_FALSE(popups.notice_shown());
    EXPECT_TRUE(same_cells(screen.image(), before));
}

TEST_F(FailureTest, MessageIsCutAfterTheSeventhRow) {
    // The text must fill the seven rows exactly, or the line added below would not be the eighth
    // and the cut would go untested.
    ASSERT_EQ(wrap_lines(message_text(Message::e1020), 70).size(), 7u);
    std::string longer = std::string(message_text(Message::e1020)) + "\nAn eighth row.";
    keys.press({key::esc});
    report_failure(popups, longer);
    const ScreenImage& shown = keys.shots[0];
    EXPECT_EQ(text_at(shown, notice_top + 6, left, 33), "diskettes to be created properly.");
    // Row 23 is where an eighth text row would fall (16 + 7). It must still hold the bottom left
    // corner and line of the frame.
    EXPECT_EQ(text_at(shown, 23, 5, 3), "\xC0\xC4\xC4");
}

TEST_F(FailureTest, E1008KeepsItsCodeOnTheFirstLine) {
    keys.press({key::esc});
    show_message(popups, Message::e1008);
    // The whole message has 67 characters and fits in one row of 70, so code and text share it and
    // the next row stays blank. E1020 differs: its code has a row to itself.
    EXPECT_EQ(text_at(keys.shots[0], notice_top, left, 67),
              "E1008 Attempting to write an index record resulted in an I/O error.");
    EXPECT_EQ(text_at(keys.shots[0], notice_top + 1, left, 67), std::string(67, ' '));
}

TEST_F(FailureTest, FailureBoxReplacesTheCallersNotice) {
    // The caller's notice is already up when the failure is reported. Afterwards it must be gone
    // as well, not put back, so the screen is compared with the image from before both.
    popups.notice("Please wait...", {.row = 6, .column = 30});
    keys.press({key::esc});
    show_message(popups, Message::e1007);
    EXPECT_FALSE(popups.notice_shown());
    EXPECT_TRUE(same_cells(screen.image(), before));
}

TEST_F(FailureTest, NoticeMessagesGoWithAnyKeyAndShowNoGeneralText) {
    keys.press({'a'});
    show_message(popups, Message::e1004);
    // Centred 9 x 40 field area in a double frame: frame at row 7, column 35.
    const ScreenImage& e1004 = keys.shots[0];
    // "created properly." is cut.
    expect_screen(e1004, R"(
╔════════════════════════════════════════╗
║E1004                                   ║
║You have detected errors during the     ║
║Data restore attempt.  You should       ║
║correct the errors, then select the     ║
║Month/Year End Menu and run the program ║
║called YEAR END BACKUP.  This program   ║
║will backup the files again. This       ║
║function must execute correctly in      ║
║order for the backup diskettes to be    ║
╚════════════════════════════════════════╝)",
                  {.row = 7, .column = 35, .height = 11, .width = 42});
    EXPECT_TRUE(same_cells(screen.image(), before));

    keys.press({key::enter});
    // The shots of both messages collect in one list, so this one is at index 1.
    show_message(popups, Message::w1000);
    // Width 60 and the nine rows it needs: frame at row 7, column 9.
    const ScreenImage& w1000 = keys.shots[1];
    expect_screen(w1000, R"(
╔════════════════════════════════════════════════════════════╗
║W1000                                                       ║
║The history file for the current customer does not exist.   ║
║                                                            ║
║                                                            ║
║This is only an error if you know for sure that this        ║
║customer should have a history account file.                ║
║                                                            ║
║                                                            ║
║Month End must be run to create a history file.             ║
╚════════════════════════════════════════════════════════════╝)",
                  {.row = 7, .column = 9, .height = 11, .width = 62});
    // Each message took exactly one key: one left over would mean that a box closed without
    // waiting.
    EXPECT_EQ(keys.remaining(), 0u);
    EXPECT_TRUE(same_cells(screen.image(), before));
    // Searches the full width of every row, so the general text would be found wherever a box had
    // put it.
    for (const ScreenImage& shown : keys.shots)
        for (int r = 0; r < screen_rows; ++r)
            EXPECT_EQ(text_at(shown, r, 0, 80).find("A failure"), std::string::npos);
}

}  // namespace
}  // namespace varn

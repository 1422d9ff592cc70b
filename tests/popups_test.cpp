/*
 * Checks the boxes that Popups draws over a text screen: messages, notices, pick lists, yes-no
 * questions and text windows. Keys are queued before a popup is shown, and a shot of the screen is
 * kept each time the popup asks for a key, so shot 0 is the popup as first drawn and shot n the
 * screen after n keys. Afterwards the live screen is compared with its picture from before, since
 * a popup has to put back the cells it covered.
 */
#include "screen/popups.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "testing/screen_shots.h"
#include "testing/screen_text.h"

namespace varn {
namespace {

using testing::attr_at;
using testing::expect_screen;
using testing::same_cells;
using testing::text_at;
using testing::WatchedKeys;

constexpr std::string_view customer_group[] = {"All customers", "Only Active Customers",
                                               "Only Inactive Customers"};

// The base class gives the scripted keys, the screen and the picture of it before any popup; the
// popups are built on that same screen.
class PopupsTest : public testing::PatternedScreenTest {
  protected:
    // The shot taken when the n-th key was asked for.
    const ScreenImage& shot(std::size_t n) const { return keys.shots.at(n); }

    Popups popups{screen};
};

TEST_F(PopupsTest, MessageBoxWrapsAtTwentyAndCentresPressEscUnderTheLongestLine) {
    keys.press({key::esc});
    // "Insert UPDATE disk" is 18 long and adding "into" would make 23, past the default 20, so it
    // wraps there.
    popups.message_box("Insert UPDATE disk into drive A! Then", {});
    // Field area 3 x 18 in a double frame of 5 x 20: frame at row 10, column 30.
    const ScreenImage& shown = shot(0);
    expect_screen(shown, R"(
╔══════════════════╗
║Insert UPDATE disk║
║into drive A! Then║
║    Press ESC     ║
╚══════════════════╝)",
                  {.row = 10, .column = 30, .height = 5, .width = 20});
    EXPECT_EQ(shown.cursor, CursorShape::hidden);
    EXPECT_TRUE(same_cells(screen.image(), before));
    EXPECT_EQ(screen.cursor_shape(), CursorShape::underline);
}

TEST_F(PopupsTest, ShortMessageBoxPutsPressEscAtColumnZeroAndWaitsForEscOnly) {
    // Five shots mean that five keys were asked for: four that do not close the box, then Esc. The
    // z stays in the queue, which the count of one at the end proves.
    keys.press({'x', key::enter, key::f1, key::space, key::esc, 'z'});
    popups.message_box("Check now.\n", {.row = 3, .column = 4, .attr = 0x13});
    ASSERT_EQ(keys.shots.size(), 5u);
    for (const ScreenImage& shown : keys.shots) {
        expect_screen(shown, R"(
╔══════════╗
║Check now.║
║          ║
║Press ESC ║
╚══════════╝)",
                      {.row = 3, .column = 4, .height = 5, .width = 12});
        EXPECT_EQ(attr_at(shown, 6, 5), 0x13);
        EXPECT_EQ(attr_at(shown, 3, 4), 0x13);  // the frame too
    }
    EXPECT_EQ(keys.remaining(), 1u);
    EXPECT_TRUE(same_cells(screen.image(), before));
}

TEST_F(PopupsTest, PressEscStandsUnderTheMiddleOfTheLongestLine) {
    const struct {
        std::string text;
        int rows;  // above "Press ESC"
        // Half the longest line, rounded down, less 5: 11 gives 0, 12 gives 1, 22 gives 6 and 25
        // gives 7.
        int column;
    } cases[] = {
        {"Eleven char", 1, 0},
        {"Twelve chars", 1, 1},
        {"Short\nA longer line of text!", 2, 6},
        // Wrapped at 30: the longest line is "aligning the paper in the" (25).
        {"When you have finished aligning the paper in the printer.", 3, 7},
    };
    for (const auto& c : cases) {
        WatchedKeys script;
        TextScreen fresh(script);
        // Shots have to be taken of this screen and not of the fixture's, so the script is told to
        // watch it.
        script.watch(fresh);
        Popups boxes(fresh);
        script.press({key::esc});
        boxes.message_box(c.text, {.row = 0, .column = 0, .width = 30});
        const ScreenImage& shown = script.shots.at(0);
        EXPECT_EQ(text_at(shown, 1 + c.rows, 1, c.column + 9),
                  std::string(c.column, ' ') + "Press ESC")
            << c.text;
    }
}

TEST_F(PopupsTest, TextsFromDataAreShownAsTheyStand) {
    keys.press({key::esc});
    // Percent signs and @ sequences in the text have to come out unchanged: 21 characters in, the
    // same 21 on the screen.
    popups.message_box("100% @c[x] @p[1,1] %s", {.row = 0, .column = 0, .width = 30});
    EXPECT_EQ(text_at(shot(0), 1, 1, 21), "100% @c[x] @p[1,1] %s");

    popups.notice("Smith @ Sons 5%", {.row = 0, .column = 0});
    EXPECT_EQ(text_at(screen.image(), 1, 1, 15), "Smith @ Sons 5%");
    popups.remove_notice();
}

TEST_F(PopupsTest, NoticeStaysReplacesTheLastAndIsCutAtItsHeight) {
    // A notice returns without asking for a key, so the live screen is looked at instead of a
    // shot.
    popups.notice("First notice", {.row = 2, .column = 2});
    EXPECT_TRUE(popups.notice_shown());
    EXPECT_EQ(text_at(screen.image(), 3, 3, 12), "First notice");
    EXPECT_EQ(screen.cursor_shape(), CursorShape::hidden);

    popups.notice("one\ntwo\nthree\nfour", {.row = 10, .column = 50, .height = 2, .width = 10});
    EXPECT_EQ(text_at(screen.image(), 3, 3, 12), text_at(before, 3, 3, 12));
    EXPECT_EQ(text_at(screen.image(), 11, 51, 3), "one");
    EXPECT_EQ(text_at(screen.image(), 12, 51, 3), "two");
    // Row 13 has the frame's bottom left corner in code page 437: row 10 is the top of the frame,
    // then come the two rows of text.
    EXPECT_EQ(text_at(screen.image(), 13, 50, 1), "\xC8");  // "three" cut: the frame is there
    EXPECT_EQ(text_at(screen.image(), 14, 51, 5), text_at(before, 14, 51, 5));

    // An empty text takes the notice away and puts up no other, so the removal that follows finds
    // nothing to remove and must leave the screen alone.
    popups.notice({}, {});
    EXPECT_FALSE(popups.notice_shown());
    EXPECT_TRUE(same_cells(screen.image(), before));
    popups.remove_notice();
    EXPECT_TRUE(same_cells(screen.image(), before));
    EXPECT_EQ(keys.shots.size(), 0u);
}

TEST_F(PopupsTest, NoticeUntilKeyTakesAnyKey) {
    keys.press({'q', key::esc});
    popups.notice_until_key("Please wait...", {.row = 6, .column = 30});
    EXPECT_EQ(text_at(shot(0), 7, 31, 14), "Please wait...");
    EXPECT_EQ(keys.remaining(), 1u);
    EXPECT_FALSE(popups.notice_shown());
    EXPECT_TRUE(same_cells(screen.image(), before));
}

// Which choice is highlighted in a shot: the row whose first choice cell has the swapped
// attribute.
int highlighted_row(const ScreenImage& shown, int top, int column, int rows, std::uint8_t attr) {
    // Stays -1, which no test expects, when no row has the attribute.
    int found = -1;
    for (int r = 0; r < rows; ++r)
        if (attr_at(shown, top + r, column) == attr) found = found < 0 ? r : -2;
    return found;
}

TEST_F(PopupsTest, LetterSearchInTheCustomerGroupWrapsAndOnlyMoves) {
    // From the first choice, o goes to the second, then the third, then round to the second again.
    // It takes Enter to choose, which gives 2 as choices count from 1.
    keys.type("ooo");
    keys.press({key::enter});
    PopupPlacement placement{.width = 50, .frame = FrameStyle::list};
    EXPECT_EQ(popups.pick_list("Select one of the following!", customer_group, placement), 2);
    // Field area 3 x 50 under a title line: frame 6 x 54 at row 9, column 13.
    const ScreenImage& first = shot(0);
    expect_screen(first, R"(
┌────────────────────────────────────────────────────╖
│Select one of the following!                        ║
├────────────────────────────────────────────────────╢
│ │ All customers                                    ║
│ │ Only Active Customers                            ║
│ │ Only Inactive Customers                          ║
╘════════════════════════════════════════════════════╝)",
                  {.row = 9, .column = 13, .height = 7, .width = 54});
    EXPECT_EQ(attr_at(first, 12, 16), 7);  // the blanks keep the list's attribute
    // The highlight covers just the text: "All customers" is 13 long, columns 17 to 29.
    EXPECT_EQ(attr_at(first, 12, 17), 0x70);
    EXPECT_EQ(attr_at(first, 12, 29), 0x70);
    EXPECT_EQ(attr_at(first, 12, 30), 7);
    const int expected[] = {0, 1, 2, 1};
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(highlighted_row(shot(n), 12, 17, 3, 0x70), expected[n]) << "after " << n;
    EXPECT_TRUE(same_cells(screen.image(), before));
}

TEST_F(PopupsTest, PickListKeys) {
    const struct {
        std::vector<int> keys;
        // Counted from 1, with 0 for Esc. Down and Up stop at the ends: four Downs in three
        // choices give 3. Letters match in either case, and keys that mean nothing to the list
        // leave the choice where it was.
        int result;
    } cases[] = {
        {{key::enter}, 1},
        {{key::esc}, 0},
        {{key::down, key::enter}, 2},
        {{key::down, key::down, key::down, key::down, key::enter}, 3},
        {{key::up, key::enter}, 1},
        {{key::end, key::up, key::enter}, 2},
        {{key::end, key::home, key::enter}, 1},
        {{'O', 'O', key::enter}, 3},
        {{'o', 'a', key::enter}, 1},
        {{'x', '-', key::left, key::enter}, 1},
        {{key::down, key::esc}, 0},
    };
    for (const auto& c : cases) {
        WatchedKeys script;
        TextScreen fresh(script);
        Popups lists(fresh);
        for (int k : c.keys) script.press({k});
        EXPECT_EQ(lists.pick_list("Group", customer_group, {}), c.result);
        // No key left over shows that the list closed on the last one and not before.
        EXPECT_EQ(script.remaining(), 0u);
    }
}

TEST_F(PopupsTest, EmptyPickListGivesZeroAtOnce) {
    EXPECT_EQ(popups.pick_list("Nothing", {}, {}), 0);
    EXPECT_TRUE(same_cells(screen.image(), before));
    EXPECT_EQ(keys.shots.size(), 0u);
}

TEST_F(PopupsTest, LongPickListScrollsToShowTheCurrentChoice) {
    std::vector<std::string> names;
    for (int i = 1; i <= 15; ++i) names.push_back("Name " + std::to_string(i));
    // These views point into names, which must not change or go away while they are in use.
    std::vector<std::string_view> choices(names.begin(), names.end());
    // End brings choices 6 to 15 into the ten rows with the last highlighted. PgUp then goes to
    // the first choice and not to 15 - 10 = 5, as the result of 1 shows.
    keys.press({key::end, key::pgup, key::enter});
    // Ten rows at most: field area rows 3..12 at column 3.
    int result = popups.pick_list("", choices,
                                  {.row = 2, .column = 0, .attr = 0x1E, .frame = FrameStyle::list});
    EXPECT_EQ(text_at(shot(0), 3, 3, 8), " Name 1 ");
    EXPECT_EQ(text_at(shot(0), 12, 3, 9), " Name 10 ");
    EXPECT_EQ(text_at(shot(0), 13, 0, 1), "\xD4");
    EXPECT_EQ(text_at(shot(1), 12, 3, 9), " Name 15 ");
    EXPECT_EQ(text_at(shot(1), 3, 1, 1), "\x1E");  // rows hidden above
    // 0xE1 is the list's 0x1E with its two halves swapped, and row 9 is the last of the ten.
    EXPECT_EQ(highlighted_row(shot(1), 3, 4, 10, 0xE1), 9);
    EXPECT_EQ(attr_at(shot(1), 3, 4), 0x1E);
    EXPECT_EQ(text_at(shot(2), 3, 3, 8), " Name 1 ");  // a window height back
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(same_cells(screen.image(), before));
}

TEST_F(PopupsTest, PickListHelpGoesThroughTheScreenUnlessTheChapterIsZero) {
    std::vector<std::pair<int, int>> asked;
    // Records each request instead of showing help. Only two of the four F1 keys get here: the
    // list with chapter 3, which passes the number of its choice, 2, and the one with chapter 7,
    // which passes its fixed 5.
    screen.set_help([&](int chapter, int paragraph) {
        asked.emplace_back(chapter, paragraph);
        return 1;
    });
    keys.press({key::down, key::f1, key::esc});
    popups.pick_list("Group", customer_group, {}, 3);
    keys.press({key::f1, key::esc});
    popups.pick_list("Group", customer_group, {});
    keys.press({key::f1, key::esc});
    popups.ask_yes_no("Go on?");
    // A list whose choices share one page asks for it whatever the choice.
    keys.press({key::down, key::f1, key::esc});
    popups.pick_list("Group", customer_group, {}, 7, 5);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{3, 2}, {7, 5}}));
}

TEST_F(PopupsTest, YesNoQuestion) {
    const struct {
        // Yes stands first and is highlighted, so Enter alone agrees; Esc is a no. The letters
        // only move, in either case, and need Enter after them.
        std::vector<int> keys;
        bool yes;
    } cases[] = {
        {{key::enter}, true},           {{'n', key::enter}, false},       {{key::esc}, false},
        {{'N', 'y', key::enter}, true}, {{key::down, key::enter}, false},
    };
    for (const auto& c : cases) {
        WatchedKeys script;
        TextScreen fresh(script);
        Popups questions(fresh);
        for (int k : c.keys) script.press({k});
        EXPECT_EQ(questions.ask_yes_no("Do you want to go on?"), c.yes);
    }

    keys.press({'n', key::enter});
    EXPECT_FALSE(popups.ask_yes_no("Do you want to go on?"));
    // Field area 6 x 40 under one title line: frame 10 x 44, centred at row 7, column 30.
    const ScreenImage& shown = shot(0);
    expect_screen(shown, R"(
┌──────────────────────────────────────────╖
│Do you want to go on?                     ║
├──────────────────────────────────────────╢
│ │   Yes  Press Enter/Return key          ║
│ │   No   Press Esc(ape) key              ║
│ │                                        ║
│ │                                        ║
│ │                                        ║
│ │                                        ║
╘══════════════════════════════════════════╝)",
                  {.row = 7, .column = 30, .height = 10, .width = 44});
    // Shot 0 has Yes highlighted, on row 10 below the frame, title and rule; after n, shot 1 has
    // No on row 11.
    EXPECT_EQ(attr_at(shown, 10, 34), 0x70);
    EXPECT_EQ(attr_at(shot(1), 11, 34), 0x70);
    EXPECT_TRUE(same_cells(screen.image(), before));
}

TEST_F(PopupsTest, TextWindowScrollsByLineAndPage) {
    std::string text;
    for (int i = 1; i <= 12; ++i) text += "Line " + std::to_string(i) + "\n";
    // With 12 lines in 5 rows the top line can be 8 at most, so the second PgDn goes from 7 only
    // to 8 and End stops there too. F1 changes nothing.
    keys.press({key::down, key::pgdn, key::pgdn, key::up, key::home, key::end, key::f1, key::esc});
    popups.text_window(
        "Welcome", text,
        {.row = 0, .column = 0, .height = 5, .width = 30, .frame = FrameStyle::list});
    // Field area at row 3, column 3.
    const std::string first_rows[] = {"Line 1 ", "Line 2 ", "Line 7 ", "Line 8 ",
                                      "Line 7 ", "Line 1 ", "Line 8 ", "Line 8 "};
    for (std::size_t n = 0; n < std::size(first_rows); ++n)
        EXPECT_EQ(text_at(shot(n), 3, 3, 7), first_rows[n]) << "shot " << n;
    EXPECT_EQ(text_at(shot(3), 7, 3, 7), "Line 12");
    EXPECT_EQ(text_at(shot(0), 1, 1, 7), "Welcome");
    EXPECT_EQ(text_at(shot(0), 7, 1, 1), "\x1F");
    EXPECT_EQ(text_at(shot(3), 3, 1, 1), "\x1E");
    EXPECT_EQ(keys.remaining(), 0u);
    EXPECT_TRUE(same_cells(screen.image(), before));
}

// Wrapped to the window's width, a text has no columns beyond it to scroll to.
TEST_F(PopupsTest, TextWindowWrapsToItsWidthSoSidewaysKeysHaveNothingToShow) {
    keys.press({key::right, key::ctrl_right, key::left, key::ctrl_left, key::esc});
    popups.text_window("", "Every line of this text is wrapped to the width.",
                       {.row = 0, .column = 0, .height = 3, .width = 20});
    EXPECT_EQ(text_at(shot(0), 1, 1, 20), "Every line of this  ");
    EXPECT_EQ(text_at(shot(0), 2, 1, 20), "text is wrapped to  ");
    EXPECT_EQ(text_at(shot(0), 3, 1, 20), "the width.          ");
    for (std::size_t n = 1; n <= 4; ++n) EXPECT_TRUE(same_cells(shot(n), shot(0))) << n;
    EXPECT_TRUE(same_cells(screen.image(), before));
}

TEST_F(PopupsTest, EveryPopupPutsBackTheScreenAndTheCursor) {
    // The half block differs from the underline seen after the other popups, so a popup that
    // merely reset the cursor would be caught.
    screen.set_cursor(5, 7);
    screen.set_cursor_shape(CursorShape::half_block);
    const std::vector<std::pair<std::vector<int>, std::function<void()>>> popups_shown = {
        {{key::esc}, [&] { popups.message_box("A message", {.frame = FrameStyle::single}); }},
        {{key::enter}, [&] { popups.ask_yes_no("Sure?"); }},
        {{key::esc},
         [&] { popups.pick_list("T", customer_group, {.row = -1, .frame = FrameStyle::form}); }},
        {{key::esc}, [&] { popups.text_window("T", "Some text", {.frame = FrameStyle::list}); }},
    };
    for (const auto& [script, show] : popups_shown) {
        // Each popup is given the one key that closes it, so none is left for the next.
        for (int k : script) keys.press({k});
        show();
        EXPECT_TRUE(same_cells(screen.image(), before));
        EXPECT_EQ(screen.cursor_row(), 5);
        EXPECT_EQ(screen.cursor_column(), 7);
        EXPECT_EQ(screen.cursor_shape(), CursorShape::half_block);
    }
}

}  // namespace
}  // namespace varn

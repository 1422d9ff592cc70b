/*
 * Drives a menu tree with queued keys over a patterned screen and checks its drawing, movement,
 * results and help requests. The key script keeps a picture of the screen for each key read, so
 * shot n shows what stood there just before key n took effect. The fixture's tree counts the
 * actions it runs, which lets a test tell an entry that was run from one that was only
 * highlighted. After a run the screen must equal the picture taken before it, since a menu puts
 * back what it covered.
 */
#include "screen/menu.h"

#include <gtest/gtest.h>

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

// The three attributes differ, so the attribute of one cell is enough to tell a plain entry, the
// current entry and the frame apart.
constexpr MenuStyle style{.entry = 0x31, .current = 0x17, .frame = 0x3E};

// Run at row 2, column 20 with a title: frame row 2, title row 3, entries from row 5 at column
// 23, 20 columns wide; below four entries the separator (row 9), prompt line (10) and bottom.
constexpr int first_row = 5;
// From the left edge at 20: the frame, a column for the scroll marks, the inner bar, and at 23 the
// blank that begins each label.
constexpr int entry_column = 23;
// Four entries fill rows 5 to 8 and the separator takes row 9.
constexpr int prompt_row = 10;

class MenuTest : public testing::PatternedScreenTest {
  protected:
    // The actions capture this, so a menu built from the tree must not outlive the fixture.
    MenuList tree() {
        // A list ends with an item of empty label, whose description is the menu's title and whose
        // number is its help number. An item with neither action nor submenu, such as Quit, ends
        // its menu when chosen.
        MenuList customer = {
            {" Add", "Add customers", {}, [this] { return ++added, MenuOutcome::stay; }},
            {" Update", "Change customers", {}, [this] { return ++updated, MenuOutcome::stay; }},
            {" Stop", "Stops everything", {}, [] { return MenuOutcome::leave_to_top; }},
            {" Quit", "Leave the customer menu"},
            {"", "CUSTOMER MENU", {}, {}, 2},
        };
        return {
            {" Customer", "Customer add/update", customer},
            {" Print", "Print things", {}, [this] { return print(); }},
            {" Leave", "Ends the program", {}, [] { return MenuOutcome::end_program; }},
            {" Quit", "Leave the program."},
            {"", "MAIN MENU", {}, {}, 1},
        };
    }

    MenuOutcome print() {
        ++printed;
        // Has to be compared here, during the action: after it returns the menu is drawn again and
        // the moment is gone.
        hidden_while_printing = same_cells(screen.image(), before);
        return MenuOutcome::stay;
    }

    // Using at makes a test fail with an exception when fewer keys were read than it expects.
    const ScreenImage& shot_of(std::size_t n) const { return keys.shots.at(n); }

    // Which of the four entries is drawn in the current-entry attribute.
    static int highlighted(const ScreenImage& shown) {
        // Stays -1 when no entry is highlighted. It looks at the four rows from first_row, so it
        // fits menus with a title opened at row 2.
        int found = -1;
        for (int r = 0; r < 4; ++r)
            if (attr_at(shown, first_row + r, entry_column) == style.current) found = r;
        return found;
    }

    int added = 0;
    int updated = 0;
    int printed = 0;
    bool hidden_while_printing = false;
    // Declared after the counters, so they are set before the tree is built; the actions touch
    // them later, when the menu runs.
    Menu menu{screen, tree(), style};
};

TEST_F(MenuTest, ShowsEntriesTitleAndTheHighlightedDescription) {
    keys.press({key::down, key::esc});
    EXPECT_EQ(menu.run(2, 20, 0), MenuOutcome::stay);
    const ScreenImage& shown = shot_of(0);
    // At least 20 columns wide.
    expect_screen(shown, R"(
┌──────────────────────╖
│MAIN MENU             ║
├──────────────────────╢
│ │ Customer           ║
│ │ Print              ║
│ │ Leave              ║
│ │ Quit               ║
├──────────────────────╢
│Customer add/update   ║
╘══════════════════════╝)",
                  {.row = 2, .column = 20, .height = 10, .width = 24});
    EXPECT_EQ(attr_at(shown, 3, 21), 0x3E);
    EXPECT_EQ(attr_at(shown, first_row + 1, entry_column), 0x31);
    EXPECT_EQ(highlighted(shown), 0);
    // All 20 columns are compared, because the longer "Customer add/update" stood here before and
    // its end must be wiped.
    EXPECT_EQ(text_at(shot_of(1), prompt_row, 21, 20), "Print things        ");
    EXPECT_EQ(highlighted(shot_of(1)), 1);
    EXPECT_EQ(shown.cursor, CursorShape::hidden);
    EXPECT_TRUE(same_cells(screen.image(), before));
    // The cursor is hidden only while the menu is up and gets its shape back afterwards.
    EXPECT_EQ(screen.cursor_shape(), CursorShape::underline);
}

// Up from entry 0 goes to 3, and down from 3 goes to 0. Page down, right and a letter that begins
// no entry leave the highlight alone.
TEST_F(MenuTest, MovingWrapsAtBothEnds) {
    const struct {
        std::vector<int> keys;
        int highlighted;
    } cases[] = {
        {{key::down}, 1},
        {{key::up}, 3},
        {{key::end, key::down}, 0},
        {{key::end, key::home}, 0},
        {{key::down, key::down, key::up}, 1},
        {{key::pgdn}, 0},
        {{'x', key::right}, 0},
    };
    for (const auto& c : cases) {
        for (int k : c.keys) keys.press({k});
        keys.press({key::esc});
        // The 0 puts the highlight back on the first entry, so one menu serves all cases without
        // one affecting the next.
        EXPECT_EQ(menu.run(2, 20, 0), MenuOutcome::stay);
        EXPECT_EQ(menu.highlighted(), c.highlighted);
        // Shots pile up over the cases; the last one belongs to this case's Esc.
        EXPECT_EQ(highlighted(keys.shots.back()), c.highlighted);
    }
}

TEST_F(MenuTest, FirstLetterRunsTheActionAtOnceWithTheMenuHidden) {
    keys.press({'p', key::esc});
    EXPECT_EQ(menu.run(2, 20, 0), MenuOutcome::stay);
    EXPECT_EQ(printed, 1);
    EXPECT_TRUE(hidden_while_printing);
    EXPECT_EQ(highlighted(shot_of(1)), 1);  // shown again on the entry chosen
    EXPECT_TRUE(same_cells(screen.image(), before));
}

TEST_F(MenuTest, SubmenuReplacesItsParentAndReopensOnItsLastEntry) {
    // Keys 1 and 2 go to the submenu and Esc returns to the main menu for key 3. The second 'c'
    // reopens the submenu on Update, which Enter runs; the submenu then stays open, so two Escs
    // are needed to leave.
    keys.press({'c', key::down, key::esc, 'c', key::enter, key::esc, key::esc});
    EXPECT_EQ(menu.run(2, 20, 0), MenuOutcome::stay);
    const ScreenImage& in_submenu = shot_of(1);
    EXPECT_EQ(text_at(in_submenu, 3, 21, 13), "CUSTOMER MENU");
    EXPECT_EQ(text_at(in_submenu, first_row, entry_column, 5), " Add ");
    EXPECT_EQ(text_at(in_submenu, prompt_row, 21, 13), "Add customers");
    EXPECT_EQ(highlighted(shot_of(2)), 1);
    EXPECT_EQ(highlighted(shot_of(3)), 0);  // the main menu again, on its entry
    EXPECT_EQ(highlighted(shot_of(4)), 1);  // reopened on "Update"
    EXPECT_EQ(updated, 1);
    EXPECT_EQ(added, 0);
    // Asserted, not just expected, because the next lines use the pointer. An entry with an
    // action, such as number 1, has no submenu and gives null.
    ASSERT_NE(menu.submenu(0), nullptr);
    EXPECT_EQ(menu.submenu(0)->highlighted(), 1);
    EXPECT_EQ(menu.submenu(0)->title(), "CUSTOMER MENU");
    EXPECT_EQ(menu.submenu(0)->help_number(), 2);
    EXPECT_EQ(menu.submenu(1), nullptr);
    EXPECT_TRUE(same_cells(screen.image(), before));
}

// An action's stay keeps its menu open, while leave_to_top and end_program close every level and
// come back from the outermost run. Quit and Esc close one level, so from the submenu they are
// needed twice.
TEST_F(MenuTest, ResultsGoUpTheTree) {
    const struct {
        std::vector<int> keys;
        MenuOutcome result;
    } cases[] = {
        {{'c', 's'}, MenuOutcome::leave_to_top},  // from a submenu's action closes all
        {{'l'}, MenuOutcome::end_program},        // and from the top menu's own
        {{'c', 'q', 'q'}, MenuOutcome::stay},     // Quit entries end their menu
        {{'c', key::esc, key::esc}, MenuOutcome::stay},
        {{'c', key::end, key::enter, key::end, key::enter}, MenuOutcome::stay},
    };
    for (const auto& c : cases) {
        for (int k : c.keys) keys.press({k});
        EXPECT_EQ(menu.run(2, 20, 0), c.result);
        // A key left over would mean that the menus closed too early.
        EXPECT_EQ(keys.remaining(), 0u);
        EXPECT_TRUE(same_cells(screen.image(), before));
    }
}

TEST_F(MenuTest, RunHighlightsTheFirstEntryGivenOrTheLastLeft) {
    // One Esc for each of the three runs. Without a third argument the second run opens on entry
    // 3, where the first one ended.
    keys.press({key::end, key::esc, key::esc, key::esc});
    menu.run(2, 20, 0);
    menu.run(2, 20);
    EXPECT_EQ(highlighted(keys.shots.back()), 3);
    menu.run(2, 20, 0);
    EXPECT_EQ(highlighted(keys.shots.back()), 0);
}

TEST_F(MenuTest, HelpAsksForTheMenusHelpNumberAndThePositionFromOne) {
    std::vector<std::pair<int, int>> asked;
    screen.set_help([&](int chapter, int paragraph) {
        asked.emplace_back(chapter, paragraph);
        return 1;
    });
    // F1 on the first entry asks for 1, 1; in the submenu, one down, for 2, 2; back in the main
    // menu on its last entry for 1, 4.
    keys.press({key::f1, 'c', key::down, key::f1, key::esc, key::end, key::f1, key::esc});
    menu.run(2, 20, 0);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {1, 4}}));
}

TEST_F(MenuTest, TallMenuIsCutAboveTheBottomAndScrolls) {
    MenuList long_list;
    for (int i = 1; i <= 25; ++i) long_list.push_back({" Entry " + std::to_string(i), "Entry"});
    // An empty title takes no rows, so the entries start right below the frame.
    long_list.push_back({"", "", {}, {}, 7});
    Menu tall(screen, long_list, style);
    // These entries have neither action nor submenu, so Enter on the last one ends the menu as
    // Quit would.
    keys.press({key::end, key::enter});
    EXPECT_EQ(tall.run(2, 0, 0), MenuOutcome::stay);
    EXPECT_EQ(tall.highlighted(), 24);
    // No title: entries from row 3, 25 - 2 - 4 = 19 rows of them, then the frame's bottom.
    expect_screen(shot_of(0), R"(
┌──────────────────────╖
│ │ Entry 1            ║
│ │ Entry 2            ║
│ │ Entry 3            ║
│ │ Entry 4            ║
│ │ Entry 5            ║
│ │ Entry 6            ║
│ │ Entry 7            ║
│ │ Entry 8            ║
│ │ Entry 9            ║
│ │ Entry 10           ║
│ │ Entry 11           ║
│ │ Entry 12           ║
│ │ Entry 13           ║
│ │ Entry 14           ║
│ │ Entry 15           ║
│ │ Entry 16           ║
│ │ Entry 17           ║
│ │ Entry 18           ║
│▼│ Entry 19           ║
├──────────────────────╢
│Entry                 ║
╘══════════════════════╝)",
                  {.row = 2, .column = 0, .height = 23, .width = 24});
    // With 19 rows for 25 entries the list has scrolled by 6: Entry 7 is in row 3 and Entry 25 in
    // row 21. The up mark in row 3 tells that entries lie above.
    EXPECT_EQ(text_at(shot_of(1), 21, 3, 9), " Entry 25");
    EXPECT_EQ(text_at(shot_of(1), 3, 1, 1), "\x1E");
    EXPECT_TRUE(same_cells(screen.image(), before));
}

}  // namespace
}  // namespace varn

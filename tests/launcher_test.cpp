/*
 * Checks the launcher: its background screen, the colour translation it sets, the list of nine
 * choices and the commands each choice runs. Scripted keys drive it, and a fake command runner
 * records the command lines and alters the screen as real programs would. Keys are queued before
 * the launcher starts, and a picture of the screen is kept for each key, so shots.at(n) shows what
 * stood there before key n, counting from 0. The key sequences must end by leaving the list, since
 * run_launcher returns only then.
 */
#include "launcher/launcher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "screen/keys.h"
#include "screen/popups.h"
#include "screen/text_screen.h"
#include "testing/screen_shots.h"

namespace varn {
namespace {

using testing::WatchedKeys;
using Lines = std::vector<std::string>;

constexpr const char* first_label = "  Read  README      ";
constexpr std::uint8_t choice_written = 0x02;     // 0x70 on a colour display
constexpr std::uint8_t highlight_written = 0x20;  // 0x07 on a colour display

// Stands for the command interpreter: CLS clears the screen, the billing program scribbles on it
// and ends as after an update, every other command prints a line.
class FakeCommands : public CommandRunner {
  public:
    explicit FakeCommands(TextScreen& screen) : screen_(screen) {}
    CommandResult run(const std::string& command_line) override {
        lines.push_back(command_line);
        // Clearing is done by a command, so the fake has to do it for the screen checks to mean
        // anything.
        if (command_line == "CLS") {
            screen_.clear();
            return {};
        }
        if (command_line == "VARNBILL") {
            // Covers the whole screen with X, so whatever the launcher fails to redraw afterwards
            // can be found by that letter.
            screen_.fill(0, 0, screen_rows, screen_columns, 'X', 0x4F);
            return billing_ends;
        }
        screen_.write_line("output of " + command_line);
        // Other commands report failure, yet the list comes back as usual: only the billing
        // program's end is told to the user.
        return {CommandResult::End::failed};
    }

    Lines lines;
    CommandResult billing_ends{CommandResult::End::exit_status, 255};

  private:
    TextScreen& screen_;
};

class LauncherTest : public ::testing::Test {
  protected:
    // Runs after the members below are built, so screen already exists when it is watched.
    LauncherTest() { keys.watch(screen); }

    void run(std::initializer_list<int> pressed) {
        keys.press(pressed);
        run_launcher(popups, commands);
        // A key left over means that the launcher ended sooner than the test intended.
        EXPECT_EQ(keys.remaining(), 0u);
    }

    // The choice highlighted in a picture of the list, from 1; 0 when no list is shown.
    static int highlighted(const ScreenImage& image) {
        // The list is found by its first label, and the highlight is then sought down that column,
        // one row for each choice. A list without any highlight also gives 0.
        for (int row = 0; row < screen_rows; ++row) {
            const std::string text = testing::text_at(image, row, 0, screen_columns);
            const std::size_t column = text.find(first_label);
            if (column == std::string::npos) continue;
            for (int choice = 0; choice < 9; ++choice) {
                const std::uint8_t attr =
                    testing::attr_at(image, row + choice, static_cast<int>(column));
                if (attr == highlight_written) return choice + 1;
                EXPECT_EQ(attr, choice_written) << "choice " << choice + 1;
            }
        }
        return 0;
    }

    // The order counts: screen is built on keys, and popups and commands on screen.
    WatchedKeys keys;
    TextScreen screen{keys};
    Popups popups{screen};
    FakeCommands commands{screen};
};

TEST(LauncherScreen, CellsOnColourAndMonochromeDisplays) {
    for (const auto& [monochrome, title, shading] :
         {std::tuple{false, 0x31, 0x13}, std::tuple{true, 0x70, 0x07}}) {
        SCOPED_TRACE(monochrome ? "monochrome" : "colour");
        ScriptedKeys keys;
        TextScreen screen(keys);
        // The display type is set before drawing, since the drawing depends on it.
        screen.set_monochrome(monochrome);
        // Stray text in another colour shows that drawing covers every cell and not just the title
        // row.
        screen.put_text(22, 40, "left over", 0x4F);
        draw_launcher_screen(screen);

        EXPECT_EQ(screen.row_text(0), std::string(26, ' ') + "VARNLOCK PROGRAM INFORMATION." +
                                          std::string(80 - 26 - 29, ' '));
        for (int column = 0; column < 80; ++column) EXPECT_EQ(screen.attr(0, column), title);
        for (int row = 1; row < 25; ++row) {
            EXPECT_EQ(screen.row_text(row), std::string(80, '\xB0')) << row;
            for (int column = 0; column < 80; ++column)
                EXPECT_EQ(screen.attr(row, column), shading) << row << "," << column;
        }
    }
}

TEST(LauncherScreen, TranslationTableForTheDisplay) {
    struct Entry {
        std::uint8_t requested, colour, monochrome;
    };
    // On a colour display only 0x07 and 0x70 change, to 0x20 and 0x02. On monochrome most become
    // 0x07, 0x0F or 0x70, which is why the title's 0x31 and the shading's 0x13 showed as 0x70 and
    // 0x07 in the test above. The last two entries stay as they are on both.
    const Entry entries[] = {
        {0x07, 0x20, 0x07}, {0x70, 0x02, 0x70}, {0x13, 0x13, 0x07}, {0x15, 0x15, 0x0F},
        {0x17, 0x17, 0x07}, {0x02, 0x02, 0x70}, {0x20, 0x20, 0x07}, {0x29, 0x29, 0x0F},
        {0x30, 0x30, 0x07}, {0x03, 0x03, 0x70}, {0x31, 0x31, 0x70}, {0x35, 0x35, 0x70},
        {0x3E, 0x3E, 0x70}, {0x47, 0x47, 0x07}, {0x1F, 0x1F, 0x1F}, {0x71, 0x71, 0x71},
    };
    for (bool monochrome : {false, true}) {
        ScriptedKeys keys;
        TextScreen screen(keys);
        screen.set_monochrome(monochrome);
        // Drawn twice: entries are set, not toggled.
        draw_launcher_screen(screen);
        draw_launcher_screen(screen);
        for (const Entry& e : entries) {
            EXPECT_EQ(screen.translate(e.requested), monochrome ? e.monochrome : e.colour)
                << (monochrome ? "monochrome " : "colour ") << int{e.requested};
        }
    }
}

TEST_F(LauncherTest, ListOverTheLauncherScreen) {
    run({key::esc});
    const ScreenImage& shown = keys.shots.at(0);
    EXPECT_EQ(testing::text_at(shown, 0, 26, 29), "VARNLOCK PROGRAM INFORMATION.");
    EXPECT_EQ(highlighted(shown), 1);
    // Centred: the frame, title row and scroll-marker column included, is 19 rows by 54
    // columns from row 3, column 13; each label follows a blank.
    EXPECT_EQ(shown.chars[3 * screen_columns + 13], 0xDA);
    EXPECT_EQ(testing::text_at(shown, 4, 14, 36), "Press P, Q, or R to select an option");
    const std::string labels[] = {
        "  Read  README      ",  "  Read  History  DOC",   "  Read  Packing  List",
        "  Read  Tutorial DOC",  "  Print  History  DOC",  "  Print  Packing  List",
        "  Print  Tutorial DOC", "  Run Varnlock Program", " ------QUIT----------------------",
    };
    for (int i = 0; i < 9; ++i) {
        // Labels differ in length, so each is compared over its own length plus the blank before
        // it, from column 16.
        EXPECT_EQ(testing::text_at(shown, 6 + i, 16, 1 + static_cast<int>(labels[i].size())),
                  " " + labels[i]);
    }
    // The bottom right corner: row 3 + 19 - 1 = 21 and column 13 + 54 - 1 = 66.
    EXPECT_EQ(shown.chars[21 * screen_columns + 66], 0xBC);
}

TEST_F(LauncherTest, EachChoiceRunsItsCommandBetweenClearScreens) {
    // A letter moves to the next choice starting with it, so from the first choice four r's pass
    // History, Packing and Tutorial and reach Run. Up on the first choice stays there. The
    // document commands are followed by PAUSE and a clear screen, the billing program by the clear
    // screen alone.
    const struct {
        std::vector<int> pressed;
        Lines lines;
    } cases[] = {
        {{key::esc}, {"CLS", "CLS"}},
        {{'q', key::enter}, {"CLS", "CLS"}},
        {{key::end, key::enter}, {"CLS", "CLS"}},
        {{key::enter, key::esc}, {"CLS", "CLS", "type readme | more", "PAUSE", "CLS"}},
        {{'R', key::enter, key::esc}, {"CLS", "CLS", "type history.doc | more", "PAUSE", "CLS"}},
        {{key::down, key::down, key::down, key::enter, key::esc},
         {"CLS", "CLS", "type tutorial.doc | more", "PAUSE", "CLS"}},
        {{'p', 'p', key::enter, key::esc},
         {"CLS", "CLS", "Print packing.lst | more", "PAUSE", "CLS"}},
        {{'r', 'r', 'r', key::down, key::enter, key::esc},
         {"CLS", "CLS", "Print history.doc | more", "PAUSE", "CLS"}},
        {{'r', 'r', 'r', 'r', key::enter, key::esc}, {"CLS", "CLS", "VARNBILL", "CLS"}},
        {{key::home, key::up, key::enter, key::down, key::enter, key::esc},
         {"CLS", "CLS", "type readme | more", "PAUSE", "CLS", "type history.doc | more", "PAUSE",
          "CLS"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.lines));
        // The cases share one fixture, so the commands of the case before must be dropped.
        commands.lines.clear();
        for (int key : c.pressed) keys.press({key});
        run_launcher(popups, commands);
        EXPECT_EQ(keys.remaining(), 0u);
        EXPECT_EQ(commands.lines, c.lines);
        // The screen is cleared at the end.
        EXPECT_EQ(screen.row_text(0), std::string(80, ' '));
    }
}

// The five pictures belong to the five keys, each taken before its key acts: the list opens on 1,
// then p goes to 5, 6, 7 and back to 5. Moving alone runs no command beyond the clear screens.
TEST_F(LauncherTest, PrintLetterMovesThroughThePrintChoicesAndWraps) {
    run({'p', 'P', 'p', 'p', key::esc});
    std::vector<int> shown;
    for (const ScreenImage& shot : keys.shots) shown.push_back(highlighted(shot));
    EXPECT_EQ(shown, (std::vector<int>{1, 5, 6, 7, 5}));
    EXPECT_EQ(commands.lines, (Lines{"CLS", "CLS"}));
}

TEST_F(LauncherTest, AfterTheBillingProgramTheScreenAndListComeBackOnTheFirstChoice) {
    run({key::end, key::up, key::enter, key::esc});
    EXPECT_EQ(commands.lines, (Lines{"CLS", "CLS", "VARNBILL", "CLS"}));
    // The picture before the fourth key, Esc, is the first one after the billing program has
    // ended.
    const ScreenImage& back = keys.shots.at(3);
    EXPECT_EQ(testing::text_at(back, 0, 26, 29), "VARNLOCK PROGRAM INFORMATION.");
    // The highlight is back on the first choice, not on the eighth, which was just run.
    EXPECT_EQ(highlighted(back), 1);
    for (int row = 0; row < screen_rows; ++row) {
        EXPECT_EQ(testing::text_at(back, row, 0, screen_columns).find('X'), std::string::npos)
            << row;
    }
}

// The billing program ended at once when its folder was in use, and its message was gone
// under the redrawn screen.
TEST_F(LauncherTest, ABillingProgramThatDidNotRunIsTold) {
    // Status 5 has its own message about another copy, other failures name the status or signal,
    // and both 255 and a default result count as a normal end.
    const struct {
        CommandResult end;
        std::string told;  // empty: nothing
    } cases[] = {
        {{CommandResult::End::exit_status, 5}, "VARNBILL did not start: another copy"},
        {{CommandResult::End::exit_status, 4}, "VARNBILL ended with status 4"},
        {{CommandResult::End::not_found}, "VARNBILL could not be started"},
        {{CommandResult::End::signal, 9}, "VARNBILL was stopped by signal 9"},
        {{CommandResult::End::exit_status, 255}, ""},
        {{}, ""},
    };
    // Searches the pictures of the whole run, because a message is gone again once its key has
    // been pressed.
    const auto shown = [&](const std::string& text) {
        for (const ScreenImage& shot : keys.shots) {
            for (int row = 0; row < screen_rows; ++row) {
                if (testing::text_at(shot, row, 0, screen_columns).find(text) != std::string::npos)
                    return true;
            }
        }
        return false;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        commands.billing_ends = c.end;
        // Without this, a message from an earlier case would still be found.
        keys.shots.clear();
        if (c.told.empty()) {
            run({key::end, key::up, key::enter, key::esc});
            EXPECT_FALSE(shown("VARNBILL"));
        } else {
            // The extra key answers the message, which waits before the list comes back.
            run({key::end, key::up, key::enter, 'x', key::esc});
            EXPECT_TRUE(shown(c.told));
        }
    }
}

}  // namespace
}  // namespace varn

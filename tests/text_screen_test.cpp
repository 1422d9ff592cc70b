/*
 * Drives a TextScreen with no real console behind it and checks cells, attributes, key input,
 * hooks and scrolling on a screen of 25 rows by 80 columns. A test builds its screen either on
 * ScriptedKeys, when only the order of keys matters, or on a RecordingTerminal, when it must also
 * see what was shown and when. The key source is declared before the screen built on it, so it is
 * destroyed after it. Expected positions are counted from zero.
 */
#include "screen/text_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "screen/form_language.h"

namespace varn {
namespace {

class RecordingTerminal : public Terminal {
  public:
    bool monochrome() const override { return true; }
    void show(const ScreenImage& image) override { shown.push_back(image); }
    // Keys come out in the order listed. A test must queue as many as the screen will ask for,
    // since front() on an empty vector is undefined.
    int read_key() override {
        int key = keys.front();
        keys.erase(keys.begin());
        return key;
    }
    bool key_waiting() override { return !keys.empty(); }
    void beep() override { ++beeps; }
    void suspend() override { ++suspends; }
    void resume() override {}

    std::vector<int> keys;
    std::vector<ScreenImage> shown;
    int beeps = 0;
    int suspends = 0;
};

TEST(TextScreenTest, TranslationAppliesOnEveryWriteAndRestoreIsRaw) {
    ScriptedKeys keys;
    TextScreen screen(keys);
    screen.put(0, 0, 'A', 0x07);
    screen.set_translation(0x07, 0x70);
    screen.put(0, 1, 'B', 0x07);
    // The translation maps 0x07 to 0x70 and nothing else, so 0x1F goes through unchanged. The 'A'
    // written earlier keeps its 0x07 because the mapping is applied as a cell is written, not when
    // it is read back.
    screen.put_text(0, 2, "CD", 0x1F);
    EXPECT_EQ(screen.attr(0, 0), 0x07);
    EXPECT_EQ(screen.attr(0, 1), 0x70);
    EXPECT_EQ(screen.attr(0, 2), 0x1F);
    // Restoring must bypass the mapping: a saved cell already holds its final attribute, and
    // mapping it again would change 0x07 to 0x70.
    screen.restore(0, 4, Cell{'E', 0x07});
    EXPECT_EQ(screen.attr(0, 4), 0x07);
    EXPECT_EQ(screen.row_text(0).substr(0, 6), "ABCDE ");
    screen.reset_translation();
    screen.put(0, 5, 'F', 0x07);
    EXPECT_EQ(screen.attr(0, 5), 0x07);
}

TEST(TextScreenTest, CellsOutsideTheScreenAreDropped) {
    ScriptedKeys keys;
    TextScreen screen(keys);
    std::vector<std::string> before = screen.row_texts();
    screen.put(-1, 0, 'X', 7);
    screen.put(0, 80, 'X', 7);
    screen.put(25, 0, 'X', 7);
    // X and Y take columns 78 and 79; Z would fall on column 80 and is dropped, not wrapped to
    // another row.
    screen.put_text(24, 78, "XYZ", 7);
    EXPECT_EQ(screen.row_text(24).substr(78), "XY");
    EXPECT_EQ(screen.row_texts().size(), 25u);
    // Row 24 is left out, as the text above did change it.
    for (int r = 0; r < 24; ++r) EXPECT_EQ(screen.row_text(r), before[r]);
}

TEST(TextScreenTest, RunningOutOfScriptedKeysThrows) {
    ScriptedKeys keys{'a'};
    // Typed keys queue up behind those given at construction, so the fourth read finds nothing and
    // throws where a real program would wait.
    keys.type("bc");
    TextScreen screen(keys);
    EXPECT_EQ(screen.read_key(), 'a');
    EXPECT_EQ(screen.read_key(), 'b');
    EXPECT_EQ(screen.read_key(), 'c');
    EXPECT_THROW(screen.read_key(), ScriptedKeysExhausted);
}

TEST(TextScreenTest, TerminalSeesTheScreenBeforeEachKey) {
    RecordingTerminal terminal;
    // Two keys mean two pictures, because the screen is shown before each is asked for, including
    // the one that turns out to be a resize.
    terminal.keys = {key::resize, 'x'};
    TextScreen screen(terminal);
    screen.put(3, 4, 'Q', 0x1F);
    screen.set_cursor(3, 4);
    EXPECT_EQ(screen.read_key(), 'x');  // the resize is shown again, not returned
    ASSERT_EQ(terminal.shown.size(), 2u);
    // Cells are stored row after row, so row 3, column 4 is at index 244.
    EXPECT_EQ(terminal.shown.back().chars[3 * 80 + 4], 'Q');
    EXPECT_EQ(terminal.shown.back().cursor_column, 4);
    screen.beep();
    EXPECT_EQ(terminal.beeps, 1);
    EXPECT_EQ(screen.beep_count(), 1);
    EXPECT_TRUE(screen.monochrome());
}

TEST(TextScreenTest, AKeyTypedWhileBusyIsTakenWithoutWaiting) {
    RecordingTerminal terminal;
    TextScreen screen(terminal);
    screen.put(0, 0, 'P', 0x07);
    // With no key waiting, the call must come back without read_key(), which has nothing to take
    // from the empty list.
    EXPECT_EQ(screen.key_if_typed(), std::nullopt);
    ASSERT_EQ(terminal.shown.size(), 1u);  // the progress is seen even when no key comes
    terminal.keys = {key::esc};
    EXPECT_EQ(screen.key_if_typed(), key::esc);

    ScriptedKeys keys{'a'};
    // The 2 counts the polls that find nothing first: two give nullopt, the third gives Esc, and
    // the fourth is empty again. The 'a' stays queued throughout for read_key().
    keys.press_while_busy(key::esc, 2);
    TextScreen headless(keys);
    EXPECT_EQ(headless.key_if_typed(), std::nullopt);
    EXPECT_EQ(headless.key_if_typed(), std::nullopt);
    EXPECT_EQ(headless.key_if_typed(), key::esc);
    EXPECT_EQ(headless.key_if_typed(), std::nullopt);
    EXPECT_EQ(headless.read_key(), 'a');  // the keys the program waits for are others
}

TEST(TextScreenTest, FatalErrorHookRunsFirstThenTheProgramEnds) {
    ScriptedKeys keys;
    TextScreen screen(keys);
    // Throwing from the hook leaves fatal_error() before it can end the process, so this half can
    // run inside the test itself.
    screen.set_fatal_error([](const std::string& message) { throw std::runtime_error(message); });
    EXPECT_THROW(screen.fatal_error("boom"), std::runtime_error);

    // A hook that returns: the kit puts the terminal back before the message goes out.
    struct AnnouncingTerminal : RecordingTerminal {
        void suspend() override { std::fputs("terminal put back\n", stderr); }
    } terminal;
    TextScreen shown(terminal);
    shown.set_fatal_error([](const std::string&) {});
    // The exit happens in a child process, whose stderr is matched against the pattern. The
    // anchors at both ends fix the order, suspend() first and the message second, and rule out
    // other output.
    EXPECT_EXIT(shown.fatal_error(form_error_message(FormError::unknown_code, 2)),
                ::testing::ExitedWithCode(1),
                "^terminal put back\nScreen kit: Error Number 1 in form string 2\\.\n$");
}

TEST(TextScreenTest, HelpWithoutHookShowsNothing) {
    ScriptedKeys keys;
    TextScreen screen(keys);
    EXPECT_EQ(screen.show_help(0, 0), 0);
    std::vector<std::pair<int, int>> asked;
    screen.set_help([&](int chapter, int paragraph) {
        asked.emplace_back(chapter, paragraph);
        return 1;
    });
    EXPECT_EQ(screen.show_help(4, 3), 1);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{4, 3}}));
}

TEST(TextScreenTest, ConsoleWritesAtTheCursorAndScrollsTheWholeScreen) {
    ScriptedKeys keys;
    TextScreen screen(keys);
    screen.set_translation(0x07, 0x70);
    // A patterned background shows which cells a write touches: after "first" the 0xB0 that
    // follows is still there, so the rest of the row is not cleared.
    screen.fill(0, 0, 25, 80, 0xB0, 0x13);
    screen.set_cursor(23, 10);
    screen.write_line("first");
    EXPECT_EQ(screen.row_text(23).substr(10, 6), "first\xB0");
    // Console output is not translated, or this would be 0x70.
    EXPECT_EQ(screen.attr(23, 10), 0x07);
    EXPECT_EQ(screen.cursor_row(), 24);
    EXPECT_EQ(screen.cursor_column(), 0);
    screen.write_line("second");
    // The 85 characters fill row 24, scroll once to place the remaining five, and scroll again for
    // the line end. With the scroll after "second" that makes three.
    screen.write_line(std::string(85, 'x'));
    // Three lines scrolled the screen by three rows: 'first' moved from row 23 to row 20.
    EXPECT_EQ(screen.row_text(20).substr(10, 5), "first");
    EXPECT_EQ(screen.row_text(21).substr(0, 7), "second\xB0");
    EXPECT_EQ(screen.row_text(22), std::string(80, 'x'));
    EXPECT_EQ(screen.row_text(23), "xxxxx" + std::string(75, ' '));
    EXPECT_EQ(screen.row_text(24), std::string(80, ' '));
    screen.clear();
    EXPECT_EQ(screen.row_text(20), std::string(80, ' '));
    EXPECT_EQ(screen.attr(20, 0), 0x07);
    EXPECT_EQ(screen.cursor_row(), 0);
}

TEST(TextScreenTest, PromptOnTheLastRowScrollsOnlyWhenTheNextLineComes) {
    ScriptedKeys keys;
    TextScreen screen(keys);
    // The 24 lines fill rows 0 to 23 and leave the cursor on row 24, so nothing has scrolled yet
    // and the prompt goes on the last row.
    for (int n = 1; n <= 24; ++n) screen.write_line("line " + std::to_string(n));
    screen.write_prompt("-- More --");
    EXPECT_EQ(screen.row_text(0).substr(0, 7), "line 1 ");
    EXPECT_EQ(screen.row_text(24).substr(0, 11), "-- More -- ");
    EXPECT_EQ(screen.cursor_row(), 24);
    EXPECT_EQ(screen.cursor_column(), 10);
    // The next line goes below the prompt, and the cursor below that, as ever.
    screen.write_line("line 25");
    EXPECT_EQ(screen.row_text(0).substr(0, 7), "line 3 ");
    EXPECT_EQ(screen.row_text(22).substr(0, 11), "-- More -- ");
    EXPECT_EQ(screen.row_text(23).substr(0, 8), "line 25 ");
    EXPECT_EQ(screen.row_text(24), std::string(80, ' '));

    // A cursor placed by the program takes the next output where it stands.
    screen.write_prompt("?");
    // Placing the cursor cancels the line break still owed after the prompt; otherwise "here"
    // would start on a new line.
    screen.set_cursor(3, 5);
    screen.write_line("here");
    EXPECT_EQ(screen.row_text(3).substr(5, 4), "here");
    EXPECT_EQ(screen.cursor_row(), 4);
}

}  // namespace
}  // namespace varn

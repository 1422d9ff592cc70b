/*
 * Runs install_update() on scripted keys and checks its result, the command line issued and the
 * screen at each key asked for. Every test makes a TestApp, calls configure(), queues its keys and
 * only then starts the run; write_update() puts a script, or nothing, where drive A: is looked up.
 * When Esc is the first key, screen 0 is the message box and screen 1 the failure notice or, after
 * a good update, the question, which otherwise follows as screen 2.
 */
#include "shell/update_installer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/customizer.h"
#include "shell/menu_tree.h"
#include "shell/startup.h"
#include "testing/app_fixture.h"

namespace varn {
namespace {

using testing::TestApp;
using testing::write_host_program;

// The UPDATE program of the diskette in drive A:, or none for an empty script.
void write_update(TestApp& t, const std::string& script) {
    // Clearing the folder first means that an empty script leaves drive A: without any folder, not
    // with an empty one.
    std::filesystem::remove_all(t.folder / "A");
    if (script.empty()) return;
    std::filesystem::create_directories(t.folder / "A");
    write_host_program(t.folder / "A/UPDATE", script);
}

void configure(TestApp& t, const std::string& drive) {
    t.app.configuration = sample_configuration();
    t.app.configuration.diskette_drive = drive;
    t.app.configuration.program_path = "C:\\VARNBILL\\";
}

constexpr const char* working_update = "#!/bin/sh\nexit 0\n";

// The rows of the screen seen at the index-th key asked for hold text.
bool saw_at(const testing::WatchedKeys& keys, std::size_t index, const std::string& text) {
    // A key never asked for counts as not seen, so an EXPECT_FALSE on this needs another check
    // that the screen exists. The text must lie within one row; a phrase wrapped over two is not
    // found.
    if (index >= keys.seen().size()) return false;
    for (const std::string& row : keys.seen()[index]) {
        if (row.find(text) != std::string::npos) return true;
    }
    return false;
}

TEST(UpdateInstaller, RunsUpdateFromTheDisketteWithBothPaths) {
    TestApp t;
    configure(t, "b");
    // The first two keys leave the box open, the first Esc ends it, the second leaves the notice
    // and the third answers the question with stay.
    t.keys.press({'x', key::enter, key::esc, key::esc,
                  key::esc});  // the last for the notice  // only Esc ends the message box
    EXPECT_EQ(install_update(t.app), MenuOutcome::stay);
    EXPECT_EQ(t.commands.lines(), std::vector<std::string>{"b:UPDATE C:\\VARNBILL\\ C:\\$$DATA\\"});
    EXPECT_EQ(t.keys.remaining(), 0u);
}

TEST(UpdateInstaller, MessageBoxIsWrappedAtTwentyColumns) {
    TestApp t;
    configure(t, "A");
    write_update(t, working_update);
    t.keys.press({key::esc, key::esc});
    install_update(t.app);
    const std::vector<std::string>& box = t.keys.seen().front();
    // Two lines of text, then "Press ESC".
    int row = 0;
    while (row < 25 && box[row].find("Insert UPDATE disk") == std::string::npos) ++row;
    // Row 22 is the last start that keeps box[row + 2] within the 25 rows; a text not found leaves
    // row at 25 and stops the test here.
    ASSERT_LT(row, 23);
    EXPECT_NE(box[row + 1].find("into drive A! Then"), std::string::npos);
    EXPECT_NE(box[row + 2].find("Press ESC"), std::string::npos);
}

// A failure is told, and waits for a key, before the question; an update that ended well
// goes straight on to the question.
TEST(UpdateInstaller, AFailureIsToldBeforeTheQuestion) {
    struct Case {
        std::string script;  // UPDATE on the diskette; none when empty
        std::string told;    // a text of the failure notice; no notice when empty
    };
    // Each case looks for one text, so the script with status 3 runs twice, for two parts of the
    // same notice. The script with a missing interpreter exists as a file but cannot be executed.
    const Case cases[] = {
        {"", "No UPDATE program was found in drive A: (the folder "},
        {"#!/bin/sh\nexit 3\n", "The UPDATE program in drive A: (the folder "},
        {"#!/bin/sh\nexit 3\n", "it ended with status 3."},
        {"#!/bin/sh\nkill -TERM $$\n", "was stopped by signal 15."},
        {"#!/nowhere/sh\n", "could not be started."},
        {working_update, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script + c.told);
        TestApp t;
        configure(t, "A");
        write_update(t, c.script);
        t.keys.press({key::esc, key::esc, key::esc});
        EXPECT_EQ(install_update(t.app), MenuOutcome::stay);
        if (c.told.empty()) {
            EXPECT_FALSE(t.keys.saw("UPDATE program"));
            EXPECT_TRUE(saw_at(t.keys, 1, "Installation is now complete."));
            // Only the box and the question took a key, so one of the three Escs is left.
            EXPECT_EQ(t.keys.remaining(), 1u);
            continue;
        }
        EXPECT_TRUE(saw_at(t.keys, 1, c.told));
        EXPECT_TRUE(saw_at(t.keys, 1, "Press any key."));
        EXPECT_FALSE(saw_at(t.keys, 1, "Installation is now complete."));
        EXPECT_FALSE(saw_at(t.keys, 2, "UPDATE program"));
        EXPECT_TRUE(saw_at(t.keys, 2, "Installation is now complete."));
        EXPECT_EQ(t.keys.remaining(), 0u);
    }
}

// The folder named is the one the diskette drive stands for.
TEST(UpdateInstaller, TheFailureNamesTheDisketteFolder) {
    TestApp t;
    configure(t, "b");
    t.keys.press({key::esc, key::esc, key::esc});
    install_update(t.app);
    const std::string folder = t.folder / "B";
    ASSERT_GE(t.keys.seen().size(), 2u);
    std::string notice;
    // Columns 10 to 69 of the rows are joined and their blanks dropped, because the notice may
    // break a long folder path across rows. The wanted text loses its blanks too.
    for (const std::string& row : t.keys.seen()[1]) notice += row.substr(10, 60);
    notice.erase(std::remove(notice.begin(), notice.end(), ' '), notice.end());
    std::string wanted = "drive b: (the folder " + folder + ")";
    wanted.erase(std::remove(wanted.begin(), wanted.end(), ' '), wanted.end());
    EXPECT_NE(notice.find(wanted), std::string::npos) << notice;
}

TEST(UpdateInstaller, AnswerDecidesWhetherTheProgramEnds) {
    struct Case {
        std::vector<int> answer;
        MenuOutcome result;
    };
    for (const Case& c :
         {Case{{key::enter}, MenuOutcome::end_program}, Case{{key::esc}, MenuOutcome::stay},
          Case{{'n', key::enter}, MenuOutcome::stay}}) {
        TestApp t;
        configure(t, "A");
        write_update(t, working_update);
        // Ends the message box; a good update shows no notice, so the answer keys go straight to
        // the question.
        t.keys.press(key::esc);
        for (int k : c.answer) t.keys.press(k);
        EXPECT_EQ(install_update(t.app), c.result);
        EXPECT_TRUE(t.keys.saw("Installation is now complete."));
    }
}

TEST(UpdateInstaller, YesInTheMainMenuEndsTheRunWith255AndNoExitQuestion) {
    TestApp t;
    configure(t, "A");
    write_update(t, working_update);
    // 'I' starts the installation from the main menu, Esc ends the box and Enter accepts the
    // question.
    t.keys.press({'I', key::esc, key::enter});
    EXPECT_EQ(run_main_loop(t.app), 255);
    EXPECT_FALSE(t.keys.saw("Do you wish to leave"));
    EXPECT_EQ(t.commands.lines(), std::vector<std::string>{"A:UPDATE C:\\VARNBILL\\ C:\\$$DATA\\"});
}

}  // namespace
}  // namespace varn

#include "shell/update_installer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/customizer.h"
#include "shell/menu_tree.h"
#include "shell/startup.h"
#include "tests/app_fixture.h"

namespace varn {
namespace {

using testing::TestApp;

void configure(TestApp& t, const std::string& drive) {
    t.app.configuration = sample_configuration();
    t.app.configuration.diskette_drive = drive;
    t.app.configuration.program_path = "C:\\VARNBILL\\";
}

TEST(UpdateInstaller, RunsUpdateFromTheDisketteWithBothPaths) {
    TestApp t;
    configure(t, "b");
    t.keys.press({'x', key::enter, key::esc, key::esc});  // only Esc ends the message box
    EXPECT_EQ(install_update(t.app), MenuOutcome::stay);
    EXPECT_EQ(t.commands.lines(), std::vector<std::string>{"b:UPDATE C:\\VARNBILL\\ C:\\$$DATA\\"});
    EXPECT_EQ(t.keys.remaining(), 0u);
}

TEST(UpdateInstaller, MessageBoxIsWrappedAtTwentyColumns) {
    TestApp t;
    configure(t, "A");
    t.keys.press({key::esc, key::esc});
    install_update(t.app);
    const std::vector<std::string>& box = t.keys.seen().front();
    // Two lines of text, then "Press ESC".
    int row = 0;
    while (row < 25 && box[row].find("Insert UPDATE disk") == std::string::npos) ++row;
    ASSERT_LT(row, 23);
    EXPECT_NE(box[row + 1].find("into drive A! Then"), std::string::npos);
    EXPECT_NE(box[row + 2].find("Press ESC"), std::string::npos);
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
        t.keys.press(key::esc);
        for (int k : c.answer) t.keys.press(k);
        EXPECT_EQ(install_update(t.app), c.result);
        EXPECT_TRUE(t.keys.saw("Installation is now complete."));
    }
}

TEST(UpdateInstaller, YesInTheMainMenuEndsTheRunWith255AndNoExitQuestion) {
    TestApp t;
    configure(t, "A");
    t.keys.press({'I', key::esc, key::enter});
    EXPECT_EQ(run_main_loop(t.app), 255);
    EXPECT_FALSE(t.keys.saw("Do you wish to leave"));
    EXPECT_EQ(t.commands.lines(), std::vector<std::string>{"A:UPDATE C:\\VARNBILL\\ C:\\$$DATA\\"});
}

}  // namespace
}  // namespace varn

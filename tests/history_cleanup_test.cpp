// Delete history accounts: one DEL for a year before the current one, nothing for any other.
#include "accounts/history_cleanup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "screen/keys.h"
#include "testing/fault_steps.h"
#include "testing/ledger_fixture.h"

namespace varn {
namespace {

using testing::host_names;
using testing::LedgerTestApp;
using testing::write_host_file;

// Each case runs on its own app, with the same five files. For "89" the pattern takes the two 89
// files and leaves the rest. "93" is the current year and "95" a later one, so neither sends a
// command.
TEST(DeleteHistoryAccounts, DeletesOnlyAYearThatSortsBeforeTheCurrentOne) {
    struct Case {
        const char* typed;  // nothing: the field left at 00
        std::vector<std::string> commands;
        std::vector<std::string> left;
        bool refused = false;
    };
    const std::vector<std::string> all = {"89000001.HIS", "89000002.HIS", "93000001.HIS",
                                          "95000001.HIS", "CUSTOMER.DAT"};
    // A field left alone still sends a DEL, as 00 sorts before 93. Its pattern fits none of the
    // files, so all five stay.
    const std::vector<Case> cases = {
        {"89", {"del C:\\$$DATA\\89??????.HIS"}, {"93000001.HIS", "95000001.HIS", "CUSTOMER.DAT"}},
        {"93", {}, all},
        {"95", {}, all},
        {"", {"del C:\\$$DATA\\00??????.HIS"}, all},
        // A wildcard or a blank is no year.
        {"*3", {}, all, true},
        {"9*", {}, all, true},
        {"**", {}, all, true},
        {"??", {}, all, true},
        {" 8", {}, all, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        LedgerTestApp t;
        t.app.dates = date_parts(t.clock);
        for (const std::string& name : all) write_host_file(t.host(name), "x");
        t.keys.type(c.typed);
        t.keys.press(key::enter);
        // A refused year shows a notice that takes one more key. The check that no key remains
        // proves both that the notice waited and that the other cases ask for nothing more.
        if (c.refused) t.keys.press('x');
        EXPECT_EQ(delete_history_accounts(t.app), MenuOutcome::stay);
        EXPECT_EQ(t.keys.saw("Nothing was deleted"), c.refused);
        EXPECT_EQ(t.keys.remaining(), 0u);
        EXPECT_EQ(t.commands.lines(), c.commands);
        EXPECT_EQ(host_names(t.data_folder()), c.left);
        EXPECT_TRUE(t.keys.saw("year).  To STOP the program enter the current  year."));
    }
}

// A power cut while the year's files are deleted leaves each of them whole or gone, and every
// other file as it was.
TEST(DeleteHistoryAccounts, APowerCutAtAnyStepLeavesEveryOtherFileWhole) {
    struct Fixture : LedgerTestApp {
        Fixture() {
            app.dates = date_parts(clock);
            // The fill is the name's second character: 62 nines for the 89 files, 62 threes for
            // the 93 file. A file cut short or holding other bytes therefore fails the comparison.
            for (const char* name : {"89000001.HIS", "89000002.HIS", "93000001.HIS"})
                write_host_file(host(name), std::string(62, name[1]));
            keys.type("89");
            keys.press(key::enter);
        }
    };
    const long steps = testing::for_each_fault_step<Fixture>(
        Fault::power_cut, [](Fixture& f) { delete_history_accounts(f.app); },
        [](Fixture& f) {
            EXPECT_EQ(testing::read_host_file(f.host("93000001.HIS")), std::string(62, '3'));
            for (const char* name : {"89000001.HIS", "89000002.HIS"}) {
                // Either file may be gone without the other, as the power can fail between the two
                // deletions.
                EXPECT_TRUE(!std::filesystem::exists(f.host(name)) ||
                            testing::read_host_file(f.host(name)) == std::string(62, '9'))
                    << name;
            }
        });
    // Guards against a run that passes because hardly any step was tried.
    EXPECT_GT(steps, 2);
}

}  // namespace
}  // namespace varn

/*
 * Walks the restore screen with scripted keys over a host folder that holds drive A: and the data
 * folder, then checks both the text drawn and the files left behind. The tests write a data
 * folder, back it up under a label and then change it, so that sets and folder differ in known
 * ways. The keys have to be queued before show_restore runs, and none may be left over at the end.
 */
#include "books/restore_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/backup.h"
#include "program/app.h"
#include "screen/keys.h"
#include "testing/app_fixture.h"

namespace varn {
namespace {

using testing::read_host_file;
using testing::write_host_file;
namespace fs = std::filesystem;

struct RestoreScreenApp : testing::TestApp {
    RestoreScreenApp() : TestApp({1993, 4, 3}) {
        app.configuration.data_path = "C:\\DATA\\";
        app.dates = date_parts(clock);
        fs::create_directory(data());
    }
    std::string data() const { return folder / "DATA"; }
    // The label goes to the newest set, which is the one the backup has just made, so two calls
    // label sets 1 and 2.
    void back_up(const std::string& label) {
        ASSERT_EQ(backup_command(files, "C:\\DATA\\*.* A:", [](std::string_view) {}), 0);
        ASSERT_EQ(name_backup_set(files, 'A', newest_backup_set(files, 'A'), "03/31/93", label), 0);
    }
};

TEST(RestoreScreen, ListsTheSetsShowsTheChangesAndRestoresAfterKeepingTheFolder) {
    RestoreScreenApp t;
    write_host_file(t.data() + "/CUSTOMER.DAT", "February");
    t.back_up("Month end 02/93, EVEN MONTH set");
    write_host_file(t.data() + "/CUSTOMER.DAT", "March");
    write_host_file(t.data() + "/000001.CUR", "March's account");
    t.back_up("Month end 03/93, ODD MONTH set");
    write_host_file(t.data() + "/CUSTOMER.DAT", "April");
    fs::remove(t.data() + "/000001.CUR");
    write_host_file(t.data() + "/000002.CUR", "April's account");

    // The newest set comes first; Down to February's, the changes, Yes, the outcome.
    t.keys.press({key::down, key::enter, key::esc, key::enter, key::esc});
    EXPECT_EQ(show_restore(t.app), MenuOutcome::stay);

    EXPECT_TRUE(t.keys.saw("A:       2  03/31/93      2  Month end 03/93, ODD MONTH set"));
    EXPECT_TRUE(t.keys.saw("A:       1  03/31/93      1  Month end 02/93, EVEN MONTH set"));
    // Set 1 holds CUSTOMER.DAT alone: April's copy is replaced, and 000002.CUR, which the set
    // lacks, is removed. 000001.CUR is in neither set 1 nor the folder, so it is not counted.
    EXPECT_TRUE(t.keys.saw("0 added, 1 replaced, 1 removed, 0 as they are"));
    EXPECT_TRUE(t.keys.saw("removed   000002.CUR"));
    EXPECT_TRUE(t.keys.saw("kept as set 3 of A:"));
    EXPECT_TRUE(t.keys.saw("Then run Index build for customer file"));
    EXPECT_EQ(read_host_file(t.data() + "/CUSTOMER.DAT"), "February");
    EXPECT_FALSE(fs::exists(t.data() + "/000002.CUR"));
    // The account removed from the folder is still to be had from the set kept before the restore.
    EXPECT_EQ(read_host_file(t.folder / "A/SET0003/000002.CUR"), "April's account");
    EXPECT_EQ(t.keys.remaining(), 0u);
}

TEST(RestoreScreen, NoMeansNothingChangesAndNoSetIsTold) {
    RestoreScreenApp t;
    t.keys.press(key::esc);
    show_restore(t.app);
    EXPECT_TRUE(t.keys.saw("There is no backup set on drive A: or B:."));

    write_host_file(t.data() + "/CUSTOMER.DAT", "March");
    t.back_up("Month end 03/93, ODD MONTH set");
    write_host_file(t.data() + "/CUSTOMER.DAT", "April");
    t.keys.press({key::enter, key::esc, key::esc, key::esc});  // the set, the changes, No, leave
    EXPECT_EQ(show_restore(t.app), MenuOutcome::stay);
    EXPECT_EQ(read_host_file(t.data() + "/CUSTOMER.DAT"), "April");
    // Still set 1: after No, no kept set has been made either.
    EXPECT_EQ(newest_backup_set(t.files, 'A'), 1);
    EXPECT_EQ(t.keys.remaining(), 0u);
}

}  // namespace
}  // namespace varn

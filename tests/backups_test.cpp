// The month-end and year-end backups: the questions, the commands as they are shown and run,
// the failed restores and the year-end marker.
#include "accounts/backups.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/backup.h"
#include "program/app.h"
#include "screen/keys.h"
#include "testing/app_fixture.h"

namespace varn {
namespace {

using testing::read_host_file;
using testing::TestApp;
using testing::write_host_file;

// Data path C:\DATA\ and drive A, on the date given.
struct BackupApp : TestApp {
    explicit BackupApp(Date date) : TestApp(date) {
        app.configuration.data_path = "C:\\DATA\\";
        app.configuration.diskette_drive = "A";
        app.dates = date_parts(clock);
        app.december = app.dates.next_month == "01" ? 1 : 0;
        std::filesystem::create_directory(data());
        write_host_file(data() + "/93000001.HIS", std::string(62, 'h'));
        write_host_file(data() + "/000001.CUR", std::string(62, 'c'));
    }
    std::string data() const { return folder / "DATA"; }
    std::string marker() const { return data() + "/93month.end"; }
    // The screen held the text somewhere when a key was asked for.
    bool saw(const std::string& text) const { return keys.saw(text); }
};

// Yes to the diskettes, any key for the notice, Yes to the restore and to its success.
void month_end_all_well(ScriptedKeys& keys) {
    keys.press({key::enter, 'x', key::enter, key::enter});
}
void year_end_all_well(ScriptedKeys& keys) {
    keys.press({'x', key::enter, key::enter, key::enter});
}

// The question is the title of a pick list wrapped at 40 columns: "Do you have the Month End
// formatted ODD" on its first row.
TEST(MonthEndBackup, OddMonthsAskForTheOddSetAndEvenMonthsForTheEvenSet) {
    for (const auto& [month, question] :
         {std::pair{5, "formatted ODD"}, std::pair{12, "formatted EVEN"},
          std::pair{2, "formatted EVEN"}}) {
        SCOPED_TRACE(month);
        BackupApp t({1993, month, 15});
        t.keys.press({key::esc, 'x'});
        month_end_backup(t.app);
        EXPECT_TRUE(t.saw(question));
        // No backs up nothing and gives the advice.
        EXPECT_TRUE(t.commands.lines().empty());
        EXPECT_TRUE(t.saw("When you have the Month End diskettes ready"));
        EXPECT_EQ(t.keys.remaining(), 0u);
    }
}

TEST(MonthEndBackup, ShowsAndRunsTheBackupAndTheRestoreOfTheDataFolder) {
    BackupApp t({1993, 5, 15});
    month_end_all_well(t.keys);
    month_end_backup(t.app);
    EXPECT_EQ(t.commands.lines(),
              (std::vector<std::string>{"BACKUP C:\\DATA\\*.* A:", "restore A: C:\\DATA\\*.*"}));
    EXPECT_TRUE(t.saw("The backup of ALL CUSTOMER DATA files must be performed."));
    // Each command line stood on the screen when the next question was asked.
    EXPECT_TRUE(t.saw("BACKUP C:\\DATA\\*.* A:"));
    EXPECT_TRUE(t.saw("restore A: C:\\DATA\\*.*"));
    EXPECT_TRUE(std::filesystem::exists(t.folder / "A/BACKUP.CAT"));
    EXPECT_FALSE(std::filesystem::exists(t.marker()));
    EXPECT_EQ(t.keys.remaining(), 0u);
}

// With drive A: full, BACKUP printed "Cannot write to drive A:" behind the question, and the
// checking restore then put the month before's set over the data.
TEST(MonthEndBackup, AFailedBackupIsToldAndNothingIsRestored) {
    for (const int month : {5, 12}) {
        SCOPED_TRACE(month);
        BackupApp t({1993, month, 15});
        month_end_all_well(t.keys);
        if (month == 12) {
            year_end_all_well(t.keys);
            t.keys.press(key::esc);  // the tax box
        }
        month_end_backup(t.app);
        const std::string catalogue = read_host_file(t.folder / "A/BACKUP.CAT");
        ASSERT_FALSE(catalogue.empty());

        write_host_file(t.data() + "/000001.CUR", std::string(124, 'n'));  // a new day's work
        write_host_file(t.folder / "A/SET0003", "");  // the next set cannot be written
        write_host_file(t.folder / "A/SET0002", "");
        const std::size_t before = t.commands.lines().size();
        t.keys.press({key::enter, 'x', 'x'});  // Yes, the notice, the failure told
        EXPECT_FALSE(month_end_backup(t.app));
        EXPECT_TRUE(t.saw("The backup to drive A: did not finish"));
        const std::vector<std::string> after(t.commands.lines().begin() + before,
                                             t.commands.lines().end());
        EXPECT_EQ(after, std::vector<std::string>{"BACKUP C:\\DATA\\*.* A:"});
        EXPECT_EQ(read_host_file(t.data() + "/000001.CUR"), std::string(124, 'n'));
        EXPECT_EQ(read_host_file(t.folder / "A/BACKUP.CAT"), catalogue);
        EXPECT_FALSE(t.saw("Do you have the formatted diskettes ready for the YEAR-END") &&
                     month == 5);
        EXPECT_EQ(t.keys.remaining(), 0u);
    }
}

TEST(MonthEndBackup, AFailedRestoreShowsE1020AndSkipsTheYearEndAlsoInDecember) {
    BackupApp t({1993, 12, 15});
    t.keys.press({key::enter, 'x', key::enter, key::esc, key::esc});
    month_end_backup(t.app);
    EXPECT_TRUE(t.saw("E1020"));
    EXPECT_EQ(t.commands.lines().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(t.marker()));
    EXPECT_EQ(t.keys.remaining(), 0u);
}

TEST(MonthEndBackup, DecemberGoesOnToTheYearEndWhichLeavesTheOnlyMarker) {
    BackupApp t({1993, 12, 15});
    write_host_file(t.data() + "/92month.end", "12/20/92");
    write_host_file(t.data() + "/OLD.END", "");
    month_end_all_well(t.keys);
    year_end_all_well(t.keys);
    t.keys.press(key::esc);  // the tax box
    EXPECT_TRUE(month_end_backup(t.app));

    EXPECT_EQ(t.commands.lines(), (std::vector<std::string>{
                                      "BACKUP C:\\DATA\\*.* A:",
                                      "restore A: C:\\DATA\\*.*",
                                      "BACKUP C:\\DATA\\93??????.HIS A: ",
                                      "restore A: C:\\DATA\\*.HIS ",
                                      "DEL C:\\DATA\\*.end",
                                  }));
    EXPECT_EQ(read_host_file(t.marker()), std::string("12/15/93\0", 9));
    EXPECT_FALSE(std::filesystem::exists(t.data() + "/92month.end"));
    EXPECT_FALSE(std::filesystem::exists(t.data() + "/OLD.END"));
    EXPECT_TRUE(t.saw("After placing the 1993 diskettes into a safe place for TAX"));
    EXPECT_EQ(t.keys.remaining(), 0u);

    // Each set says what it holds, for the choice of a restore.
    std::vector<BackupSet> sets;
    ASSERT_TRUE(read_backup_sets(t.app.files, 'A', sets));
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].label, "Month end 12/93, EVEN MONTH set");
    EXPECT_EQ(sets[0].pattern, "C:\\DATA\\*.*");
    EXPECT_EQ(sets[1].label, "Year end 1993, the history files");
    EXPECT_EQ(sets[1].pattern, "C:\\DATA\\93??????.HIS");
    EXPECT_EQ(sets[1].date, "12/15/93");
}

TEST(YearEndBackup, OutsideDecemberBacksUpTheHistoryWithoutAMarker) {
    BackupApp t({1993, 7, 15});
    year_end_all_well(t.keys);
    t.keys.press(key::esc);  // the tax box
    EXPECT_TRUE(year_end_backup(t.app));
    EXPECT_EQ(t.commands.lines(), (std::vector<std::string>{"BACKUP C:\\DATA\\93??????.HIS A: ",
                                                            "restore A: C:\\DATA\\*.HIS "}));
    EXPECT_FALSE(std::filesystem::exists(t.marker()));
    EXPECT_TRUE(t.printer.all_bytes().empty());
    EXPECT_EQ(t.keys.remaining(), 0u);
}

TEST(YearEndBackup, NoDiskettesOrAFailedRestoreEndItWithoutMarker) {
    {
        BackupApp t({1993, 12, 15});
        t.keys.press({'x', key::esc, 'x', key::esc});
        EXPECT_FALSE(year_end_backup(t.app));
        EXPECT_TRUE(t.saw("When you have the Year end diskettes ready"));
        EXPECT_TRUE(t.commands.lines().empty());
        EXPECT_FALSE(std::filesystem::exists(t.marker()));
        // The message box waited for Esc; the key before it did nothing.
        EXPECT_EQ(t.keys.remaining(), 0u);
    }
    {
        BackupApp t({1993, 12, 15});
        t.keys.press({'x', key::enter, key::enter, key::esc, 'x'});
        EXPECT_FALSE(year_end_backup(t.app));
        EXPECT_TRUE(t.saw("E1004"));
        EXPECT_FALSE(t.saw("A failure has occurred."));
        EXPECT_EQ(t.commands.lines().size(), 2u);
        EXPECT_FALSE(std::filesystem::exists(t.marker()));
        EXPECT_FALSE(t.saw("TAX purposes"));
        EXPECT_EQ(t.keys.remaining(), 0u);
    }
}

}  // namespace
}  // namespace varn

/*
 * Tests backing up files to another drive and restoring them, with both drives as folders inside
 * one temporary folder. A backup adds a numbered set folder and lines in the catalogue BACKUP.CAT;
 * a restore looks in the catalogue for a set with files that match and copies that set's files
 * back. The tests write the data directory, run the commands with the arguments a command line
 * would carry, and compare the files and the reported lines. The last test repeats a backup with a
 * fault at each of its steps and checks that a restore gives a whole set.
 */
#include "platform/backup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos_names.h"
#include "platform/file_services.h"
#include "testing/faulty_file_services.h"
#include "testing/temp_folder.h"

namespace varn {
namespace {

using testing::read_host_file;
using testing::TempFolder;
using testing::write_host_file;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Contents = std::map<std::string, std::string>;  // file name -> bytes

class BackupTest : public ::testing::Test {
  protected:
    // Drive A gets no folder here, so a test can tell from its absence that a refused command
    // wrote nothing.
    void SetUp() override { fs::create_directories(data()); }

    std::string data() const { return folder / "C/$$DATA"; }

    // Clears the directory first, so that afterwards it holds exactly these files and nothing from
    // an earlier step.
    void write_data(const Contents& contents) const {
        fs::remove_all(data());
        fs::create_directories(data());
        for (const auto& [name, bytes] : contents) write_host_file(data() + "/" + name, bytes);
    }

    // The files of the data directory (folders left out).
    Contents data_files() const {
        Contents contents;
        // Iterating over a missing folder would throw; a lost data directory counts as empty
        // instead.
        if (!fs::exists(data())) return contents;
        for (const auto& entry : fs::directory_iterator(data())) {
            if (entry.is_regular_file()) {
                contents[entry.path().filename().string()] = read_host_file(entry.path().string());
            }
        }
        return contents;
    }

    // The second argument lets a test send the backup through a faulty wrapper; without it the
    // plain services are used.
    int backup(const std::string& arguments, FileServices* through = nullptr) {
        return backup_command(through ? *through : *files, arguments, report);
    }
    int restore(const std::string& arguments) { return restore_command(*files, arguments, report); }

    // The order of these members matters: names needs the folder, files needs names, and the
    // folder is destroyed last, after everything that uses it.
    TempFolder folder;
    DosNames names{folder / "C", {{'C', folder / "C"}, {'A', folder / "A"}}};
    std::unique_ptr<FileServices> files = make_host_file_services(names);
    Lines reported;
    Report report = [this](std::string_view line) { reported.emplace_back(line); };
};

// The lengths are given because a NUL would otherwise end the string. Line ends, 0x1A and 0xFF
// would show a copy made in text mode, and the last file is empty to cover a size of 0.
const Contents month_data = {
    {"CUSTOMER.DAT", std::string("Smith John\0\0\x34\x12\r\n\x1a\xff", 18)},
    {"93000001.HIS", std::string(62, '\0') + "entry"},
    {"INVOCNUM.DAT", std::string("\x05\0\0\0", 4)},
    {"$CMIZER.DAT", ""},
};

TEST_F(BackupTest, RestorePutsBackByteIdenticalFiles) {
    write_data(month_data);
    fs::create_directories(data() + "/SUB");
    ASSERT_EQ(backup("C:\\$$DATA\\*.* A:"), 0);
    // The names come in sorted order, and the SUB folder is neither reported nor copied.
    EXPECT_EQ(reported, (Lines{"*** Backing up files to drive A: ***", "C:\\$$DATA\\$CMIZER.DAT",
                               "C:\\$$DATA\\93000001.HIS", "C:\\$$DATA\\CUSTOMER.DAT",
                               "C:\\$$DATA\\INVOCNUM.DAT"}));

    write_data({{"CUSTOMER.DAT", "overwritten"}, {"NEW.DAT", "kept"}});
    reported.clear();
    EXPECT_EQ(restore("A: C:\\$$DATA\\*.*"), 0);
    // A restore replaces files of the same name and leaves others alone, so NEW.DAT stays.
    Contents expected = month_data;
    expected["NEW.DAT"] = "kept";
    EXPECT_EQ(data_files(), expected);
    EXPECT_EQ(reported.front(), "*** Restoring files from drive A: ***");
    EXPECT_EQ(reported.size(), 5u);

    // A lost data directory comes back whole.
    fs::remove_all(data());
    // Small letters must find the same drive and files.
    EXPECT_EQ(restore("a: c:\\$$data\\*.*"), 0);
    EXPECT_EQ(data_files(), month_data);
}

TEST_F(BackupTest, EverySetKeepsItsOwnRecords) {
    // Invoices: the current account files go to the diskettes.
    write_data({{"CUSTOMER.DAT", "c1"}, {"000001.CUR", "v1"}});
    ASSERT_EQ(backup("C:\\$$DATA\\*.cur A:"), 0);
    // Month end: the current account file moves into the history and is deleted.
    write_data({{"CUSTOMER.DAT", "c2"}, {"93000001.HIS", "h1"}});
    ASSERT_EQ(backup("C:\\$$DATA\\*.* A:"), 0);

    // The month-end check restores that set alone: no deleted current account comes back.
    EXPECT_EQ(restore("A: C:\\$$DATA\\*.*"), 0);
    EXPECT_EQ(data_files(), (Contents{{"CUSTOMER.DAT", "c2"}, {"93000001.HIS", "h1"}}));

    // Year end, then the invoice set is still there as it was written.
    ASSERT_EQ(backup("C:\\$$DATA\\93??????.HIS A: "), 0);
    // The blank after the drive in the command before, and after the pattern in the next, must not
    // count as another parameter.
    write_data({});
    EXPECT_EQ(restore("A: C:\\$$DATA\\*.HIS "), 0);
    EXPECT_EQ(data_files(), (Contents{{"93000001.HIS", "h1"}}));
    // The two newer sets hold no CUR file, so the search has to go back to the first one. The HIS
    // file restored just before stays.
    EXPECT_EQ(restore("A: C:\\$$DATA\\*.cur"), 0);
    EXPECT_EQ(data_files(), (Contents{{"93000001.HIS", "h1"}, {"000001.CUR", "v1"}}));
}

TEST_F(BackupTest, TheCatalogueTellsEachSetsPatternFilesAndName) {
    // A catalogue of before sets kept their pattern: its set is read by its files alone.
    fs::create_directories(folder / "A");
    // A catalogue line holds the set number, the size in bytes, the folder and the file name,
    // separated by tabs. The next backup counts on from it and becomes set 2.
    write_host_file(folder / "A/BACKUP.CAT", "1\t2\tC:\\$$DATA\\\t000001.CUR\n");
    write_data(month_data);
    ASSERT_EQ(backup("C:\\$$DATA\\9*.HIS A:"), 0);
    // Tabs and line breaks separate the catalogue's fields and lines, so within a label they must
    // turn into blanks.
    ASSERT_EQ(name_backup_set(*files, 'A', 2, "01/04/27", "Month\tend\n03/93"), 0);
    // A name alone makes no set, and a line of no kind is passed over.
    ASSERT_EQ(name_backup_set(*files, 'A', 7, "01/04/27", "none"), 0);
    // The temporary stream closes at the end of the statement, so the lines are on disk before the
    // read. Two of them belong to set 2 but have names leading out of the folder, and the set must
    // still count one file.
    std::ofstream(folder / "A/BACKUP.CAT", std::ios::app)
        << "3\tBAD\n2\t4\tC:\\$$DATA\\\t..\\$CMIZER.DAT\n2\t4\tC:\\\t..\n";

    std::vector<BackupSet> sets;
    ASSERT_TRUE(read_backup_sets(*files, 'A', sets));
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].number, 1);
    EXPECT_EQ(sets[0].pattern, "");
    EXPECT_EQ(sets[0].label, "");
    ASSERT_EQ(sets[0].files.size(), 1u);
    EXPECT_EQ(sets[0].files[0].name, "000001.CUR");
    EXPECT_EQ(sets[0].files[0].size, 2u);
    EXPECT_EQ(sets[1].pattern, "C:\\$$DATA\\9*.HIS");
    EXPECT_EQ(sets[1].date, "01/04/27");
    EXPECT_EQ(sets[1].label, "Month end 03/93");
    ASSERT_EQ(sets[1].files.size(), 1u);
    EXPECT_EQ(sets[1].copy_name(sets[1].files[0]), "A:\\SET0002\\93000001.HIS");
    // The name given to number 7 does not raise the newest number; a drive without a catalogue
    // gives 0.
    EXPECT_EQ(newest_backup_set(*files, 'A'), 2);
    EXPECT_EQ(newest_backup_set(*files, 'B'), 0);

    // RESTORE reads the same catalogue.
    write_data({});
    EXPECT_EQ(restore("A: C:\\$$DATA\\*.*"), 0);
    EXPECT_EQ(data_files(), (Contents{{"93000001.HIS", month_data.at("93000001.HIS")}}));
}

TEST_F(BackupTest, RelativeNamesAreRememberedInFull) {
    write_data(month_data);
    // The pattern has no folder of its own here. Moving to the root before the restore shows that
    // the catalogue kept the full path and not one relative to the current directory.
    ASSERT_TRUE(names.change_directory("C:\\$$DATA"));
    ASSERT_EQ(backup("*.DAT A:"), 0);
    ASSERT_TRUE(names.change_directory("\\"));
    write_data({});
    // A folder with a closing backslash and no pattern means all its files.
    EXPECT_EQ(restore("A: C:\\$$DATA\\"), 0);
    Contents expected = month_data;
    expected.erase("93000001.HIS");
    EXPECT_EQ(data_files(), expected);
}

TEST_F(BackupTest, NothingToBackUpOrRestoreChangesNothing) {
    write_data(month_data);
    // Nothing has been backed up yet, so there is no catalogue to read.
    EXPECT_NE(restore("A: C:\\$$DATA\\*.*"), 0);
    EXPECT_NE(backup("C:\\$$DATA\\89??????.HIS A:"), 0);
    EXPECT_FALSE(fs::exists(folder / "A/BACKUP.CAT"));
    ASSERT_EQ(backup("C:\\$$DATA\\*.HIS A:"), 0);
    reported.clear();
    // The only set holds HIS files from the data folder: the first restore fails on the pattern,
    // the second on the folder.
    EXPECT_NE(restore("A: C:\\$$DATA\\*.DAT"), 0);
    EXPECT_NE(restore("A: C:\\OTHER\\*.*"), 0);
    EXPECT_EQ(reported, (Lines{"Warning! No files were found to restore",
                               "Warning! No files were found to restore"}));
    EXPECT_EQ(data_files(), month_data);
}

TEST_F(BackupTest, BadArgumentsAreRefused) {
    write_data(month_data);
    // Each case must give exactly one message. A drive needs its colon, so a bare A is refused,
    // and a restore names the drive first, so swapped arguments fail as an invalid drive.
    const struct {
        bool is_backup;
        const char* arguments;
        const char* message;
    } cases[] = {
        {true, "", "Invalid number of parameters"},
        {true, "C:\\$$DATA\\*.*", "Invalid number of parameters"},
        {true, "C:\\$$DATA\\*.* Q:", "Invalid drive"},
        {true, "C:\\$$DATA\\*.* A", "Invalid drive"},
        {true, "C:\\$$DATA\\89*.* A:", "Warning! No files were found to back up"},
        {false, "A:", "Invalid number of parameters"},
        {false, "Q: C:\\$$DATA\\*.*", "Invalid drive"},
        {false, "C:\\$$DATA\\*.* A:", "Invalid drive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        reported.clear();
        EXPECT_NE(c.is_backup ? backup(c.arguments) : restore(c.arguments), 0);
        EXPECT_EQ(reported, (Lines{c.message}));
    }
    EXPECT_FALSE(fs::exists(folder / "A"));
    EXPECT_EQ(data_files(), month_data);
}

TEST_F(BackupTest, DamagedCopyIsNotRestored) {
    write_data(month_data);
    ASSERT_EQ(backup("C:\\$$DATA\\*.* A:"), 0);
    const std::string copy = folder / "A/SET0001/CUSTOMER.DAT";
    ASSERT_TRUE(fs::exists(copy));
    // Cuts the copy from 18 bytes to 4 while the catalogue still tells of 18.
    fs::resize_file(copy, 4);
    write_data({{"CUSTOMER.DAT", "current"}});
    reported.clear();
    EXPECT_NE(restore("A: C:\\$$DATA\\*.*"), 0);
    EXPECT_NE(std::find(reported.begin(), reported.end(),
                        "C:\\$$DATA\\CUSTOMER.DAT not restored: its backup copy is damaged"),
              reported.end());
    // Only the damaged file is held back: the current one stays as it was and the other three are
    // restored, though the command as a whole reports failure.
    Contents expected = month_data;
    expected["CUSTOMER.DAT"] = "current";
    EXPECT_EQ(data_files(), expected);
}

// Whatever step of a backup fails, a later restore gives back one whole set: the one before it,
// or the new one when the backup said it was done.
TEST_F(BackupTest, FaultAtAnyStepLeavesWholeSets) {
    const Contents first = {{"CUSTOMER.DAT", "first customers"}, {"93000001.HIS", "first"}};
    const Contents second = {{"CUSTOMER.DAT", "second customers"}, {"93000002.HIS", "second"}};
    write_data(first);
    ASSERT_EQ(backup("C:\\$$DATA\\*.* A:"), 0);
    // Lies beside the folders of both drives, so no command under test can reach it.
    const std::string saved = folder / "saved";
    fs::copy(folder / "A", saved, fs::copy_options::recursive);

    write_data(second);
    // A run without a fault counts the file operations, which gives the range of steps for the
    // loop below.
    FaultyFileServices counting(*files);
    ASSERT_EQ(backup("C:\\$$DATA\\*.* A:", &counting), 0);
    const long steps = counting.operations();
    ASSERT_GT(steps, 10);

    for (const Fault fault : {Fault::io_error, Fault::stop, Fault::short_write, Fault::power_cut,
                              Fault::torn_power_cut}) {
        for (long step = 1; step <= steps; ++step) {
            SCOPED_TRACE("fault " + std::to_string(static_cast<int>(fault)) + " at step " +
                         std::to_string(step));
            // The counting run and each earlier step have changed drive A, so each round starts
            // again from the state after the first backup.
            fs::remove_all(folder / "A");
            fs::copy(saved, folder / "A", fs::copy_options::recursive);
            write_data(second);
            FaultyFileServices faulty(*files);
            faulty.fail_at(step, fault);
            const bool done = backup("C:\\$$DATA\\*.* A:", &faulty) == 0;

            // This content belongs to neither set, so a restore that did nothing would fail the
            // comparison too. The two sets also differ in the name of their HIS file, which makes
            // a mixture visible.
            write_data({{"CUSTOMER.DAT", "damaged"}});
            restore("A: C:\\$$DATA\\*.*");
            const Contents restored = data_files();
            if (done) {
                EXPECT_EQ(restored, second);
            } else {
                // A fault late in the run may come when the new set is already complete, so a
                // failed backup can still leave the second set to restore.
                EXPECT_TRUE(restored == first || restored == second);
            }
        }
    }
}

}  // namespace
}  // namespace varn

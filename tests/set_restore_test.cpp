/*
 * Checks that restoring a backup set brings the data folder back to that set, and that the set
 * kept just before the restore can undo it. Two fixed folder contents, march and april, are the
 * only states a full restore may leave: the fixture backs up the first, puts the second in its
 * place, and the tests restore over it. The last test repeats this with a fault at one step after
 * another and settles what was left before it looks at the folder.
 */
#include "records/set_restore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/dos_names.h"
#include "testing/app_fixture.h"
#include "testing/fault_steps.h"

namespace varn {
namespace {

using testing::read_host_file;
using testing::write_host_file;
namespace fs = std::filesystem;
using Contents = std::map<std::string, std::string>;  // file name -> bytes

const std::string data_path = "C:\\DATA\\";

// March's month-end set, and the folder of April that it is restored over.
const Contents march = {
    {"CUSTOMER.DAT", "customers of March"},
    {"000001.CUR", "March's current account"},
    {"93000001.HIS", "history to February"},
};
// Against march this gives each kind of change: one file to add, one to replace, two to remove,
// and 93000001.HIS, which is the same in both.
const Contents april = {
    {"CUSTOMER.DAT", "customers of April, one more"},
    {"93000001.HIS", "history to February"},
    {"93000002.HIS", "a new customer's history"},
    {"INVOCNUM.DAT", "10042"},
};

struct RestoreFolder {
    // Drive A: holds set 1 of the folder as it was in March, made as the month end makes it;
    // the folder is April's.
    RestoreFolder() {
        write_folder(march);
        back_up("C:\\DATA\\*.* A:", "Month end 03/93, ODD MONTH set");
        write_folder(april);
    }

    void write_folder(const Contents& contents) const {
        // Emptied first, so that no file of an earlier state stays and is taken for part of the
        // new one.
        fs::remove_all(data());
        fs::create_directories(data());
        for (const auto& [name, bytes] : contents) write_host_file(data() + "/" + name, bytes);
    }
    // Works on the host directly and not through the fault layer, so making the set is never
    // struck by a fault.
    void back_up(const std::string& arguments, const std::string& label) {
        ASSERT_EQ(backup_command(*host, arguments, [](std::string_view) {}), 0);
        ASSERT_EQ(name_backup_set(*host, 'A', newest_backup_set(*host, 'A'), "04/02/93", label), 0);
    }
    // Names and bytes go into one map, so comparing two folders also catches a file that is
    // missing or left over.
    Contents folder_files() const {
        Contents contents;
        for (const auto& entry : fs::directory_iterator(data()))
            contents[entry.path().filename().string()] = read_host_file(entry.path().string());
        return contents;
    }
    // Reads the catalogue anew on each call, so a set made by a restore is found too. An unknown
    // number fails the test and gives an empty set.
    BackupSet set(long number) const {
        std::vector<BackupSet> sets;
        EXPECT_TRUE(read_backup_sets(*host, 'A', sets));
        for (const BackupSet& set : sets)
            if (set.number == number) return set;
        ADD_FAILURE() << "no set " << number;
        return {};
    }
    std::string data() const { return folder / "DATA"; }

    // The order of these members matters: the drives are built on the folder, the host services on
    // the drives, and the fault layer on the host services.
    testing::TempFolder folder;
    DosNames names = testing::folder_drives(folder.path());
    std::unique_ptr<FileServices> host = make_host_file_services(names);
    FaultyFileServices files{*host};
    RestoreStatus status = RestoreStatus::restored;
};

TEST(SetRestore, BringsTheFolderBackToTheSetAndTheKeptSetBringsItBackToBefore) {
    RestoreFolder f;
    const RestorePlan plan = plan_restore(f.files, f.set(1), data_path);
    EXPECT_TRUE(plan.readable);
    // The changes come in order of file name, not grouped by kind.
    const std::vector<std::pair<FileChange, std::string>> expected = {
        {FileChange::added, "000001.CUR"},
        {FileChange::removed, "93000002.HIS"},
        {FileChange::replaced, "CUSTOMER.DAT"},
        {FileChange::removed, "INVOCNUM.DAT"},
    };
    // Has to stop the test on a mismatch, since the loop below indexes plan.changes by the
    // expected size.
    ASSERT_EQ(plan.changes.size(), expected.size());
    for (std::size_t at = 0; at < expected.size(); ++at) {
        EXPECT_EQ(plan.changes[at].change, expected[at].first) << at;
        EXPECT_EQ(plan.changes[at].name, expected[at].second) << at;
    }
    EXPECT_EQ(plan.unchanged, 1);
    EXPECT_EQ(f.folder_files(), april);  // planning changes nothing

    const RestoreOutcome outcome = restore_backup_set(f.files, f.set(1), data_path, "04/03/93");
    EXPECT_EQ(outcome.status, RestoreStatus::restored);
    // The fixture made set 1, so the folder kept before the restore becomes set 2.
    EXPECT_EQ(outcome.kept_set, 2);
    EXPECT_EQ(f.folder_files(), march);
    const BackupSet kept = f.set(2);
    EXPECT_EQ(kept.label, "Kept before restoring set 1 of A:");
    EXPECT_EQ(kept.date, "04/03/93");

    // Restoring the kept set undoes the restore: INVOCNUM.DAT and 93000002.HIS come back, and
    // 000001.CUR goes again.
    EXPECT_EQ(restore_backup_set(f.files, kept, data_path, "04/03/93").status,
              RestoreStatus::restored);
    EXPECT_EQ(f.folder_files(), april);
    EXPECT_EQ(settle_restore(f.files, data_path), SettleStatus::nothing_due);
}

// A year-end set holds the year's histories: its restore leaves the other files alone. A set of
// a catalogue that did not keep what its backup was given touches its own files only.
TEST(SetRestore, TouchesOnlyWhatTheSetsBackupWasGiven) {
    RestoreFolder f;
    f.write_folder(march);
    f.back_up("C:\\DATA\\93??????.HIS A:", "Year end 1993, the history files");
    f.write_folder(april);
    EXPECT_EQ(restore_backup_set(f.files, f.set(2), data_path, "04/03/93").status,
              RestoreStatus::restored);
    Contents expected = april;
    expected.erase("93000002.HIS");
    EXPECT_EQ(f.folder_files(), expected);

    BackupSet unknown = f.set(1);
    // With no pattern, a file missing from the set cannot be told from one the backup was never
    // given, so nothing is removed.
    unknown.pattern.clear();
    f.write_folder(april);
    EXPECT_EQ(restore_backup_set(f.files, unknown, data_path, "04/03/93").status,
              RestoreStatus::restored);
    expected = april;
    // March's files are laid over April's: 93000002.HIS and INVOCNUM.DAT stay as they were.
    for (const auto& [name, bytes] : march) expected[name] = bytes;
    EXPECT_EQ(f.folder_files(), expected);
}

TEST(SetRestore, ADamagedCopyRestoresNothingAndKeepsNothing) {
    RestoreFolder f;
    // Cuts the 18 bytes of the copy down to 3, so it no longer matches what was backed up.
    fs::resize_file(f.folder / "A/SET0001/CUSTOMER.DAT", 3);
    EXPECT_EQ(restore_backup_set(f.files, f.set(1), data_path, "04/03/93").status,
              RestoreStatus::copy_damaged);
    EXPECT_EQ(f.folder_files(), april);
    EXPECT_EQ(newest_backup_set(f.files, 'A'), 1);
}

// Whatever step a fault or a power cut strikes, once the next start has settled what was left,
// the folder is April's or March's whole, and a kept set that the catalogue names brings April
// back.
TEST(SetRestore, AFaultOrAPowerCutAtAnyStepLeavesTheFolderAsItWasOrAsTheSet) {
    for (const Fault fault : {Fault::io_error, Fault::no_space, Fault::short_write,
                              Fault::power_cut, Fault::torn_power_cut}) {
        const bool cuts = fault == Fault::power_cut || fault == Fault::torn_power_cut;
        long restored = 0, as_before = 0;
        const long steps = testing::for_each_fault_step<RestoreFolder>(
            fault,
            [&](RestoreFolder& f) {
                f.status = restore_backup_set(f.files, f.set(1), data_path, "04/03/93").status;
                if (f.status != RestoreStatus::not_finished) {
                    // The journal may outlast only a restore that reports not_finished; any other
                    // status means there is nothing left to settle.
                    EXPECT_FALSE(f.host->exists(restore_journal_name(data_path)));
                }
                // What was told as done stays done when the power goes later.
                if (!f.files.fired() && cuts) f.files.cut_power();
            },
            [&](RestoreFolder& f) {
                // Settling goes through the host and not the fault layer, as a next start with the
                // fault gone would.
                EXPECT_NE(settle_restore(*f.host, data_path), SettleStatus::failed);
                const Contents settled = f.folder_files();
                if (settled == march) {
                    ++restored;
                } else if (f.status == RestoreStatus::restored) {
                    // Being back at April is right only when the restore did not report success.
                    ADD_FAILURE() << "a restore told as done was lost";
                } else {
                    EXPECT_EQ(settled, april);
                    ++as_before;
                }
                // Without a set 2 in the catalogue the fault struck before the folder was kept,
                // and there is nothing to undo.
                if (newest_backup_set(*f.host, 'A') < 2) return;
                EXPECT_EQ(restore_backup_set(*f.host, f.set(2), data_path, "04/03/93").status,
                          RestoreStatus::restored);
                EXPECT_EQ(f.folder_files(), april);
            });
        // These bounds keep the sweep from passing emptily: it must strike many steps, and both
        // outcomes must turn up more than once for each fault.
        EXPECT_GT(steps, 20) << testing::fault_name(fault);
        EXPECT_GT(restored, 1) << testing::fault_name(fault);
        EXPECT_GT(as_before, 1) << testing::fault_name(fault);
    }
}

}  // namespace
}  // namespace varn

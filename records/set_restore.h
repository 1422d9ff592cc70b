#pragma once
// A backup set chosen by the owner, restored over the data folder: the folder is made the
// set's form, within what the set's backup was given (every file for a month-end set, the
// year's history files for a year-end one, its own files for a set that did not keep that).
// Restored files take the set's bytes, files of the set the folder lacks are added, and the
// folder's files within it that the set lacks are removed; files outside it stay as they are.
//
// A restore is never left half done. First the folder as it is goes whole into a new set on the
// same drive, named as kept. Then the journal RESTORE.JNL names the set, written by safe
// replacement: from then on the restore is due. The files are written, the disk synced, the
// journal removed. A restore cut off is finished by settle_restore, which every start of the
// programs runs before anything reads the folder; until the journal is on the disk, the folder
// is as it was.
//
//   const RestorePlan plan = plan_restore(files, set, data_path);
//   const RestoreOutcome outcome = restore_backup_set(files, set, data_path, "01/04/27");
#include <string>
#include <vector>

#include "platform/backup.h"
#include "platform/file_services.h"

namespace varn {

enum class FileChange { added, replaced, removed };

struct PlannedChange {
    FileChange change;
    std::string name;  // as in the set, or as in the folder for a removal
};

struct RestorePlan {
    bool readable = true;  // false: the folder, or a copy of the set, could not be read
    std::vector<PlannedChange> changes;  // in the order of the names
    long unchanged = 0;                  // files whose bytes are the set's already
};

// What restoring the set would change in the data folder; changes nothing.
RestorePlan plan_restore(FileServices& files, const BackupSet& set, const std::string& data_path);

enum class RestoreStatus {
    restored,
    copy_damaged,  // a copy of the set is missing or not its size: nothing done
    not_kept,      // the folder could not be kept as a set: nothing done
    not_begun,     // kept, but the journal could not be written: the folder is as it was
    not_finished,  // begun and cut short by a failing write: the next start finishes it
};

struct RestoreOutcome {
    RestoreStatus status = RestoreStatus::restored;
    long kept_set = 0;  // the set on the same drive that holds the folder as it was; 0 for none
};

// Keeps the folder as a new set named with the date, then restores the set.
RestoreOutcome restore_backup_set(FileServices& files, const BackupSet& set,
                                  const std::string& data_path, const std::string& date);

enum class SettleStatus { nothing_due, finished, failed };

// Finishes a restore that was cut off. failed leaves its journal for the next start.
SettleStatus settle_restore(FileServices& files, const std::string& data_path);

// data path + "RESTORE.JNL": there only while a restore is due.
std::string restore_journal_name(const std::string& data_path);

}  // namespace varn

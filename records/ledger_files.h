#pragma once
// The ledger files of the data directory: one current account file per customer (the month in
// progress) and one history account file per customer and year (the closed months). This
// module reads and writes them over the file services and shows nothing: every operation
// returns a status, and the action that called it says what the operator is told.
//
//   EntryReader reader(files, history_account_file_name(data_path, "93", 42));
//   while (const AccountEntry* entry = reader.next()) total += entry->billed;
//   if (reader.status() == LedgerStatus::unreadable) ...
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_services.h"
#include "records/account_entry.h"

namespace varn {

enum class LedgerStatus {
    ok,
    missing,          // no such file: an empty ledger
    incomplete_tail,  // read whole; bytes after the last whole entry were passed over
    unreadable,       // the file is there but could not be opened or read to its end
    too_large,        // larger than any ledger: taken as damaged, nothing read from it
    not_written,      // a write failed; a rewritten file is still as it was
};

// No ledger of a real business comes near this: over 16,000 entries. A larger file is damaged
// (a sparse or garbage file), and reading it whole would take all the memory there is.
inline constexpr long largest_ledger_bytes = 1L << 20;

// Whether the file is there and larger than any ledger.
bool is_too_large_for_a_ledger(FileServices& files, const std::string& file_name);

// Whether a read with this status saw every entry of the file, so that a rewrite from what was
// read loses nothing.
constexpr bool nothing_left_unread(LedgerStatus status) {
    return status == LedgerStatus::ok || status == LedgerStatus::incomplete_tail ||
           status == LedgerStatus::missing;
}

// Data path + the customer number in six digits + ".CUR" (C:\DATA\000042.CUR).
std::string current_account_file_name(std::string_view data_path, std::int32_t customer_number);
// Data path + the two-digit year + the customer number in six digits + ".HIS"
// (C:\DATA\93000042.HIS). A year of one character is padded with a blank in front, as a typed
// year always was.
std::string history_account_file_name(std::string_view data_path, std::string_view year,
                                      std::int32_t customer_number);

// The wildcards of the backups and the clean-up: every current account file, one year's
// history files (the year padded as in the history file names), every history file.
std::string current_account_files(std::string_view data_path);
std::string history_files_of_year(std::string_view data_path, std::string_view year);
std::string all_history_files(std::string_view data_path);

// The entries of one ledger file, one by one, read in blocks. The entry handed out stays valid
// until the next call. An incomplete entry at the end is passed over, as by every reader.
class EntryReader {
  public:
    EntryReader(FileServices& files, const std::string& file_name);
    EntryReader(const EntryReader&) = delete;
    EntryReader& operator=(const EntryReader&) = delete;

    // The next whole entry, or nullptr at the end of the file or at a failure.
    const AccountEntry* next();
    // ok while reading; at the end ok, incomplete_tail, missing, unreadable or too_large.
    LedgerStatus status() const { return status_; }

  private:
    bool fill();

    static constexpr std::size_t block_entries = 64;
    std::unique_ptr<File> file_;
    std::array<std::uint8_t, block_entries * account_entry_size> block_{};
    std::size_t filled_ = 0;
    std::size_t used_ = 0;
    AccountEntry entry_;
    LedgerStatus status_ = LedgerStatus::ok;
};

// Hands every entry of the file to visit(const AccountEntry&) in order; the reader's status.
template <typename Visit>
LedgerStatus for_each_entry(FileServices& files, const std::string& file_name, Visit&& visit) {
    EntryReader reader(files, file_name);
    while (const AccountEntry* entry = reader.next()) visit(*entry);
    return reader.status();
}

struct LedgerBalance {
    std::int32_t cents = 0;
    LedgerStatus status = LedgerStatus::ok;
};

// The balance after one more entry of a ledger: its due when it has an amount or carries the
// balance forward. A note stores due 0 and says nothing of the balance, so it is passed over.
std::int32_t balance_after(std::int32_t balance, const AccountEntry& entry);

// The balance after a ledger file, from 0 entry by entry as balance_after takes it. 0 for a
// missing, empty or unreadable file (the status tells which).
LedgerBalance last_balance(FileServices& files, const std::string& file_name);

// The in-memory copy of one ledger that the ledger form shows and edits: 100 lines, ten to a
// page. A current account file may hold more; those entries are kept aside, in order, so
// saving can write them back.
inline constexpr std::size_t ledger_lines = 100;
inline constexpr std::size_t ledger_page_lines = 10;

enum class LedgerMode {
    current_month,  // dues run on from the opening balance
    history,        // dues run from the carried-forward entry, or from 0
};

struct LedgerWorkingSet {
    std::array<AccountEntry, ledger_lines> lines{};
    std::vector<AccountEntry> beyond{};  // current month only: the entries after line 99
    std::size_t entries = 0;             // entries loaded, in the lines and beyond them
};

// Fills the working set from the file: each loaded line's due is the running balance after
// it; the lines after the last entry are blank, and line 0 of an empty ledger shows the
// opening balance as its due. A missing or unreadable file gives an empty ledger; what was read
// before a failure stays loaded. The file's status.
LedgerStatus load_ledger(FileServices& files, const std::string& file_name, LedgerMode mode,
                         std::int32_t opening_balance, LedgerWorkingSet& ledger);

// Whether an append waits until its entries are on the disk, or leaves that to one sync_disk
// after many appends.
enum class AppendFlush { now, later };

// Adds whole entry images (a multiple of 62 bytes), unchanged, at the end of the file, created
// when missing: all of them, or none when a step fails (the file is cut back). Bytes of an
// incomplete entry left at its end by an interrupted write are cut first, so entries always
// stay whole at their places. ok or not_written.
LedgerStatus append_entry_images(FileServices& files, const std::string& file_name,
                                 std::string_view images, AppendFlush flush = AppendFlush::now);
// The entries encoded and appended as above.
LedgerStatus append_entries(FileServices& files, const std::string& file_name,
                            std::span<const AccountEntry> entries);
inline LedgerStatus append_entry(FileServices& files, const std::string& file_name,
                                 const AccountEntry& entry) {
    return append_entries(files, file_name, {&entry, 1});
}

// A current account file written anew by safe replacement: until commit() succeeds the old
// file stays whole, whatever fails.
class LedgerRewrite {
  public:
    LedgerRewrite(FileServices& files, std::string file_name);

    void write(const AccountEntry& entry);
    // ok, or not_written with the old file as it was.
    LedgerStatus commit();

  private:
    FileReplacement replacement_;
};

}  // namespace varn

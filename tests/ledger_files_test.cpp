/*
 * Checks how ledger files made of fixed-size entries are named, read, loaded for display, appended
 * to and replaced. The tests place entries or raw bytes in a LedgerTestApp's folder with t.write
 * or write_host_file, then let the ledger functions reach the same files through t.files under the
 * names from t.dos_name. Reading calls give a status beside their data, so damage is judged by
 * both: what the status says and which entries survived. Faults are set by operation number,
 * counted on from t.files.operations(), so fail_at has to come right before the call it is meant
 * to hit.
 */
#include "records/ledger_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/ledger_fixture.h"

namespace varn {
namespace {

using testing::charges;
using testing::entry;
using testing::LedgerTestApp;

// Collects the dues of the first count lines, blank ones included, so a caller can ask for one
// line more than the file has entries and see 0 there. The index is not checked, so count must
// stay within ledger.lines.
std::vector<std::int32_t> dues(const LedgerWorkingSet& ledger, std::size_t count) {
    std::vector<std::int32_t> found;
    for (std::size_t i = 0; i < count; ++i) found.push_back(ledger.lines[i].due);
    return found;
}

TEST(LedgerFiles, NamesAndWildcards) {
    EXPECT_EQ(current_account_file_name("C:\\DATA\\", 42), "C:\\DATA\\000042.CUR");
    EXPECT_EQ(history_account_file_name("C:\\DATA\\", "93", 42), "C:\\DATA\\93000042.HIS");
    // The year is right-aligned in two places and the customer number zero-filled to six, so "9"
    // and 999999 give a blank, then seven nines. The fixed width is what lets the pattern with six
    // question marks below match one year's files.
    EXPECT_EQ(history_account_file_name("C:\\DATA\\", "9", 999999), "C:\\DATA\\ 9999999.HIS");
    EXPECT_EQ(current_account_files("C:\\DATA\\"), "C:\\DATA\\*.cur");
    EXPECT_EQ(history_files_of_year("C:\\DATA\\", "93"), "C:\\DATA\\93??????.HIS");
    EXPECT_EQ(all_history_files("C:\\DATA\\"), "C:\\DATA\\*.HIS");
}

TEST(LedgerFiles, LastBalanceIsTheDueOfTheLastEntryWithAnAmount) {
    LedgerTestApp t;
    EXPECT_EQ(last_balance(t.files, t.dos_name("000001.CUR")).status, LedgerStatus::missing);
    // A missing file and an empty one both give 0 cents, so the amount alone cannot tell them
    // apart from a settled account; the status has to be looked at as well.
    EXPECT_EQ(last_balance(t.files, t.dos_name("000001.CUR")).cents, 0);
    t.write("000001.CUR", {});
    EXPECT_EQ(last_balance(t.files, t.dos_name("000001.CUR")).cents, 0);

    // Three entries and 20 stray bytes: the third entry's due.
    testing::write_host_file(t.host("000002.CUR"),
                             ledger_bytes(charges(3)) + std::string(20, '\x7f'));
    // The stray bytes are too few for an entry and cost only the status: the balance still comes
    // from the last whole entry, 100 for each of three charges making 300.
    const LedgerBalance tail = last_balance(t.files, t.dos_name("000002.CUR"));
    EXPECT_EQ(tail.cents, 300);
    EXPECT_EQ(tail.status, LedgerStatus::incomplete_tail);

    // A note stores due 0 and is passed over; the carried-forward entry carries its due.
    t.write("000003.CUR", {entry("03/01/93", "Charge", 2500, 0, 2500),
                           entry("03/02/93", "Called about the gate", 0, 0, 0)});
    EXPECT_EQ(last_balance(t.files, t.dos_name("000003.CUR")).cents, 2500);
    // The last entry has no billed, paid or due amount, so the search goes on to the one before
    // it. That one counts because of its due of 4500, although its billed and paid are 0.
    t.write("94000004.HIS", {entry("01/01/94", "Balance carried forward from 93", 0, 0, 4500),
                             entry("01/01/94", "Note", 0, 0, 0)});
    EXPECT_EQ(last_balance(t.files, t.dos_name("94000004.HIS")).cents, 4500);
    t.write("000005.CUR", {entry("03/01/93", "Paid up", 1000, 1000, 0)});
    EXPECT_EQ(last_balance(t.files, t.dos_name("000005.CUR")).cents, 0);
}

TEST(LedgerFiles, FolderOrFailingFileHasBalanceZeroAndSaysUnreadable) {
    LedgerTestApp t;
    // A folder bearing a ledger's name exists but cannot be read as a file, so it must come out as
    // unreadable and not as missing.
    std::filesystem::create_directory(t.host("000001.CUR"));
    EXPECT_EQ(last_balance(t.files, t.dos_name("000001.CUR")).status, LedgerStatus::unreadable);
    t.write("000002.CUR", charges(3));
    // Operation numbers run on for the whole life of t.files, so adding 1 to the count so far
    // makes the very next operation fail.
    t.files.fail_at(t.files.operations() + 1, Fault::io_error);
    const LedgerBalance failed = last_balance(t.files, t.dos_name("000002.CUR"));
    EXPECT_EQ(failed.cents, 0);
    EXPECT_EQ(failed.status, LedgerStatus::unreadable);
}

// A 3 GiB sparse file is damaged: nothing of it is read, where reading it whole would take
// every byte of memory there is. A ledger of up to 1 MiB is read as it stands.
TEST(LedgerFiles, AFileLargerThanAnyLedgerIsTakenAsDamagedAndNotRead) {
    LedgerTestApp t;
    testing::write_host_file(t.host("000003.CUR"), "");
    // Growing the file by its size alone writes no data, which keeps the test quick and small on
    // disk where sparse files are supported.
    std::filesystem::resize_file(t.host("000003.CUR"), 3L << 30);
    const std::string name = t.dos_name("000003.CUR");
    EXPECT_TRUE(is_too_large_for_a_ledger(t.files, name));
    long entries = 0;
    EXPECT_EQ(for_each_entry(t.files, name, [&](const AccountEntry&) { ++entries; }),
              LedgerStatus::too_large);
    EXPECT_EQ(entries, 0);
    // The balance of such a file is no real balance, so its status must not pass for a complete
    // reading.
    EXPECT_FALSE(nothing_left_unread(last_balance(t.files, name).status));
    LedgerWorkingSet ledger;
    EXPECT_EQ(load_ledger(t.files, name, LedgerMode::current_month, 0, ledger),
              LedgerStatus::too_large);

    // Rounds the limit down to a multiple of the entry size. With a limit of 1000 and entries of
    // 90 bytes, for example, whole would be 990. Without this the file could not be filled with
    // whole entries right up to the limit.
    const long whole = largest_ledger_bytes - largest_ledger_bytes % account_entry_size;
    t.write("000004.CUR", charges(static_cast<int>(whole / account_entry_size)));
    EXPECT_FALSE(is_too_large_for_a_ledger(t.files, t.dos_name("000004.CUR")));
    EXPECT_EQ(last_balance(t.files, t.dos_name("000004.CUR")).status, LedgerStatus::ok);
    EXPECT_FALSE(is_too_large_for_a_ledger(t.files, t.dos_name("000005.CUR")));  // missing
}

TEST(LedgerFiles, CurrentMonthDuesRunOnFromTheOpeningBalance) {
    LedgerTestApp t;
    LedgerWorkingSet ledger;
    // The stored dues of 7 are deliberately wrong. Loading the current month works them out anew
    // from the opening balance: 5000 + 3000 = 8000, then 8000 - 8000 = 0. The third due asked for
    // belongs to a blank line.
    t.write("000001.CUR",
            {entry("03/01/93", "Charge", 3000, 0, 7), entry("03/10/93", "Payment", 0, 8000, 7)});
    EXPECT_EQ(
        load_ledger(t.files, t.dos_name("000001.CUR"), LedgerMode::current_month, 5000, ledger),
        LedgerStatus::ok);
    EXPECT_EQ(dues(ledger, 3), (std::vector<std::int32_t>{8000, 0, 0}));
    EXPECT_EQ(ledger.lines[1].description, "Payment");
    EXPECT_EQ(ledger.lines[2], blank_line());

    // No file: line 0 is blank but shows the opening balance.
    EXPECT_EQ(
        load_ledger(t.files, t.dos_name("000002.CUR"), LedgerMode::current_month, 5000, ledger),
        LedgerStatus::missing);
    EXPECT_TRUE(is_empty_line(ledger.lines[0].date));
    EXPECT_EQ(ledger.lines[0].due, 5000);
    // The same working set held "Payment" on this line after the first load, so loading must also
    // clear what an earlier ledger left behind, even when there is no file.
    EXPECT_EQ(ledger.lines[1], blank_line());
}

TEST(LedgerFiles, HistoryDuesRunFromTheCarriedForwardEntryAlone) {
    LedgerTestApp t;
    LedgerWorkingSet ledger;
    t.write("93000001.HIS",
            {entry("01/01/93", "Balance carried forward from 92", 0, 0, 12345),
             entry("01/05/93", "Charge", 2000, 0, 0), entry("01/10/93", "Payment", 0, 12345, 0)});
    EXPECT_EQ(load_ledger(t.files, t.dos_name("93000001.HIS"), LedgerMode::history, 0, ledger),
              LedgerStatus::ok);
    // Each due is the one before plus billed less paid: 12345, then 12345 + 2000 = 14345, then
    // 14345 - 12345 = 2000. The stored zeros of the later entries are not used, and the opening
    // argument is 0 because the first entry brings the balance itself.
    EXPECT_EQ(dues(ledger, 4), (std::vector<std::int32_t>{12345, 14345, 2000, 0}));

    // A customer added during the year has no carried-forward entry: a note keeps the balance.
    t.write("93000002.HIS",
            {entry("05/01/93", "Charge", 2000, 0, 2000), entry("05/02/93", "Note", 0, 0, 0),
             entry("05/03/93", "Charge", 100, 0, 2100)});
    load_ledger(t.files, t.dos_name("93000002.HIS"), LedgerMode::history, 0, ledger);
    EXPECT_EQ(dues(ledger, 3), (std::vector<std::int32_t>{2000, 2000, 2100}));
}

TEST(LedgerFiles, HundredLinesAreShownAndTheRestKeptForTheCurrentMonthOnly) {
    LedgerTestApp t;
    LedgerWorkingSet ledger;
    t.write("000001.CUR", charges(130));
    load_ledger(t.files, t.dos_name("000001.CUR"), LedgerMode::current_month, 0, ledger);
    EXPECT_EQ(ledger.lines[99].description, "Charge 99");
    EXPECT_EQ(ledger.lines[99].due, 10000);
    ASSERT_EQ(ledger.beyond.size(), 30u);
    EXPECT_EQ(ledger.beyond.front().description, "Charge 100");
    EXPECT_EQ(ledger.beyond.back().due, 13000);
    EXPECT_EQ(ledger.entries, 130u);

    t.write("93000001.HIS", charges(130));
    // Loads into the working set that still has 30 entries in beyond. History must leave that list
    // empty, so they have to be dropped and the new file's last 30 not added.
    load_ledger(t.files, t.dos_name("93000001.HIS"), LedgerMode::history, 0, ledger);
    EXPECT_EQ(ledger.lines[99].description, "Charge 99");
    EXPECT_TRUE(ledger.beyond.empty());
}

TEST(LedgerFiles, DamageKeepsTheEntriesBeforeIt) {
    LedgerTestApp t;
    LedgerWorkingSet ledger;
    testing::write_host_file(t.host("000001.CUR"), ledger_bytes(charges(3)) + std::string(20, 'z'));
    EXPECT_EQ(load_ledger(t.files, t.dos_name("000001.CUR"), LedgerMode::current_month, 0, ledger),
              LedgerStatus::incomplete_tail);
    EXPECT_EQ(ledger.lines[2].description, "Charge 2");
    EXPECT_EQ(ledger.lines[3], blank_line());

    // The second block of the file cannot be read: the first 64 entries stay loaded.
    t.write("000002.CUR", charges(100));
    // open, the size, back to the start, read, read
    t.files.fail_at(t.files.operations() + 5, Fault::io_error);
    EXPECT_EQ(load_ledger(t.files, t.dos_name("000002.CUR"), LedgerMode::current_month, 0, ledger),
              LedgerStatus::unreadable);
    EXPECT_EQ(ledger.lines[63].description, "Charge 63");
    EXPECT_EQ(ledger.lines[64], blank_line());
    EXPECT_FALSE(nothing_left_unread(LedgerStatus::unreadable));
}

TEST(LedgerFiles, ReaderStreamsEveryEntryInOrder) {
    LedgerTestApp t;
    // Far more entries than the hundred lines of a working set, so the callback must be fed across
    // many blocks. Comparing each description with the running count catches an entry that is
    // skipped, repeated or out of order; the sum is 10000 * 100.
    t.write("93000001.HIS", charges(10000));
    std::int64_t billed = 0;
    int count = 0;
    const LedgerStatus status =
        for_each_entry(t.files, t.dos_name("93000001.HIS"), [&](const AccountEntry& e) {
            EXPECT_EQ(e.description, "Charge " + std::to_string(count));
            billed += e.billed;
            ++count;
        });
    EXPECT_EQ(status, LedgerStatus::ok);
    EXPECT_EQ(count, 10000);
    EXPECT_EQ(billed, 1000000);
}

TEST(LedgerFiles, AppendingAddsWholeEntriesAfterCuttingAnIncompleteTail) {
    LedgerTestApp t;
    const std::string name = t.dos_name("93000001.HIS");
    EXPECT_EQ(append_entry(t.files, name, entry("01/01/93", "First", 100, 0, 100)),
              LedgerStatus::ok);
    // Puts five bytes after the first entry. If they were left there, the next entries would start
    // five bytes off the entry boundary and be read back garbled.
    testing::write_host_file(t.host("93000001.HIS"),
                             testing::read_host_file(t.host("93000001.HIS")) + "stray");
    const std::vector<AccountEntry> more = {entry("02/01/93", "Second", 200, 0, 300),
                                            entry("02/02/93", "Third", 0, 300, 0)};
    EXPECT_EQ(append_entries(t.files, name, more), LedgerStatus::ok);
    const std::vector<AccountEntry> found = t.read("93000001.HIS");
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[2], more[1]);
    EXPECT_EQ(testing::read_host_file(t.host("93000001.HIS")).size(), 3 * account_entry_size);
}

// A fault at each step in turn leaves the file as it was or with every entry added.
TEST(LedgerFiles, AppendingFailsAllOrNothingAtEveryStep) {
    const std::vector<AccountEntry> before = charges(2);
    const std::vector<AccountEntry> more = {entry("02/01/93", "Second", 200, 0, 300),
                                            entry("02/02/93", "Third", 0, 300, 0)};
    // The loop has no upper limit of its own: it moves the fault one operation later each time and
    // ends at the first append that reports ok. A fresh app for each step keeps an earlier fault
    // or a changed file from affecting the next one.
    for (long step = 1;; ++step) {
        LedgerTestApp t;
        t.write("93000001.HIS", before);
        t.files.fail_at(t.files.operations() + step, Fault::short_write);
        const LedgerStatus status = append_entries(t.files, t.dos_name("93000001.HIS"), more);
        std::vector<AccountEntry> expected = before;
        if (status == LedgerStatus::ok) expected.insert(expected.end(), more.begin(), more.end());
        EXPECT_EQ(t.read("93000001.HIS"), expected) << "step " << step;
        // Looks at the raw size as well as the entries, so that part of an entry left at the end
        // is noticed too.
        EXPECT_EQ(testing::read_host_file(t.host("93000001.HIS")).size() % account_entry_size, 0u)
            << "step " << step;
        if (status == LedgerStatus::ok) break;
    }
}

TEST(LedgerFiles, RewriteReplacesTheFileOrLeavesItWholeAtEveryStep) {
    const std::vector<AccountEntry> before = charges(3);
    const std::vector<AccountEntry> after = {entry("03/05/93", "New", 700, 0, 700)};
    for (long step = 1;; ++step) {
        LedgerTestApp t;
        t.write("000001.CUR", before);
        t.files.fail_at(t.files.operations() + step, Fault::stop);
        LedgerStatus status = LedgerStatus::not_written;
        {
            // The block ends the rewrite object's life before the file is read back, so whatever
            // its destructor does is part of what is tested. Entries given to write take the place
            // of the old file only through commit.
            LedgerRewrite rewrite(t.files, t.dos_name("000001.CUR"));
            for (const AccountEntry& e : after) rewrite.write(e);
            status = rewrite.commit();
        }
        const std::vector<AccountEntry> found = t.read("000001.CUR");
        // Either content is accepted whatever the status, since a stop may come after the new file
        // is in place but before commit can report ok. A mixture or a shortened file is not
        // accepted.
        EXPECT_TRUE(found == before || found == after) << "step " << step;
        if (status == LedgerStatus::ok) {
            EXPECT_EQ(found, after);
            // After a successful commit the ledger is the only name in the folder, so no working
            // file may stay behind.
            EXPECT_EQ(testing::host_names(t.data_folder()),
                      (std::vector<std::string>{"000001.CUR"}));
            break;
        }
    }
}

}  // namespace
}  // namespace varn

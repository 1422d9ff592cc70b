/*
 * Builds the names of the ledger files and reads, totals, loads, extends and rewrites them through
 * the file services. Reading goes through EntryReader, which decodes fixed-size entries out of a
 * block; last_balance and load_ledger loop over it and pass on the status it ends with. Appending
 * works on encoded bytes and keeps the file a whole number of entries long, the layout the reader
 * relies on. A rewrite collects encoded entries in a FileReplacement and takes effect at commit.
 */
#include "records/ledger_files.h"

#include <algorithm>
#include <cstdio>

namespace varn {
namespace {

constexpr long entry_bytes = static_cast<long>(account_entry_size);

// Six digits is a minimum width: 42 gives "000042", while 1234567 keeps all seven. The buffer
// holds any 32-bit number, sign included.
std::string customer_digits(std::int32_t customer_number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%06ld", static_cast<long>(customer_number));
    return digits;
}

// Blanks go in front until there are two characters: "5" becomes " 5" and an empty year two
// blanks. A longer year is not cut.
std::string padded_year(std::string_view year) {
    std::string text(year);
    if (text.size() < 2) text.insert(0, 2 - text.size(), ' ');
    return text;
}

// The status belongs to the latest open, so it has to be fetched before the file services are used
// again.
LedgerStatus status_of_opening(FileStatus status) {
    return status == FileStatus::not_found ? LedgerStatus::missing : LedgerStatus::unreadable;
}

}  // namespace

std::string current_account_file_name(std::string_view data_path, std::int32_t customer_number) {
    return std::string(data_path) + customer_digits(customer_number) + ".CUR";
}

std::string history_account_file_name(std::string_view data_path, std::string_view year,
                                      std::int32_t customer_number) {
    return std::string(data_path) + padded_year(year) + customer_digits(customer_number) + ".HIS";
}

std::string current_account_files(std::string_view data_path) {
    return std::string(data_path) + "*.cur";
}

std::string history_files_of_year(std::string_view data_path, std::string_view year) {
    // The six question marks stand for the six characters of the customer number.
    return std::string(data_path) + padded_year(year) + "??????.HIS";
}

std::string all_history_files(std::string_view data_path) {
    return std::string(data_path) + "*.HIS";
}

bool is_too_large_for_a_ledger(FileServices& files, const std::string& file_name) {
    const std::unique_ptr<File> file = files.open(file_name, OpenMode::read);
    // A file that is missing or cannot be opened also gives false, so the caller learns of that
    // from its own read.
    if (file == nullptr) return false;
    const bool too_large = file->size() > largest_ledger_bytes;
    file->close();
    return too_large;
}

EntryReader::EntryReader(FileServices& files, const std::string& file_name)
    : file_(files.open(file_name, OpenMode::read)) {
    if (file_ == nullptr) {
        status_ = status_of_opening(files.status());
        return;
    }
    // Measuring the size moves to the end of the file.
    const long size = file_->size();
    // After a refusal the file is released, so next() finds an empty block and nothing to read,
    // and the status set here stays.
    if (size > largest_ledger_bytes || file_->seek(0, Whence::start) != 0) {
        status_ = size > largest_ledger_bytes ? LedgerStatus::too_large : LedgerStatus::unreadable;
        file_->close();
        file_.reset();
    }
}

const AccountEntry* EntryReader::next() {
    if (filled_ - used_ < account_entry_size && !fill()) return nullptr;
    decode_entry(std::span(block_).subspan(used_, account_entry_size), entry_);
    used_ += account_entry_size;
    return &entry_;
}

// Moves the unread bytes to the front and fills the block; a read that gives less than asked
// has reached the end of the file. False when no whole entry is left.
bool EntryReader::fill() {
    std::copy(block_.begin() + used_, block_.begin() + filled_, block_.begin());
    filled_ -= used_;
    used_ = 0;
    // Once the file is released no further read is tried, so calling next() again after the end
    // keeps giving nullptr.
    if (file_ != nullptr && filled_ < block_.size()) {
        const long wanted = static_cast<long>(block_.size() - filled_);
        const long got = file_->read(block_.data() + filled_, static_cast<std::size_t>(wanted));
        if (got > 0) filled_ += static_cast<std::size_t>(got);
        // Set before the tail is looked at below, so leftover bytes after a failed read are not
        // reported as an incomplete tail.
        if (got < 0) status_ = LedgerStatus::unreadable;
        if (got < wanted) {
            file_->close();
            file_.reset();
        }
    }
    if (filled_ >= account_entry_size) return true;
    // With 62-byte entries, a file of 130 bytes hands out two entries and arrives here with 6
    // bytes left.
    if (filled_ > 0 && status_ == LedgerStatus::ok) status_ = LedgerStatus::incomplete_tail;
    return false;
}

std::int32_t balance_after(std::int32_t balance, const AccountEntry& entry) {
    // The whole "or" is the condition. From a balance of 5000, a note leaves 5000, and an entry
    // with an amount and due 7500 gives 7500.
    return !has_no_amounts(entry) || is_carried_forward(entry) ? entry.due : balance;
}

LedgerBalance last_balance(FileServices& files, const std::string& file_name) {
    LedgerBalance balance;
    // When a read fails part-way, the balance is that of the entries seen before the failure.
    balance.status = for_each_entry(files, file_name, [&](const AccountEntry& entry) {
        balance.cents = balance_after(balance.cents, entry);
    });
    return balance;
}

LedgerStatus load_ledger(FileServices& files, const std::string& file_name, LedgerMode mode,
                         std::int32_t opening_balance, LedgerWorkingSet& ledger) {
    ledger.beyond.clear();
    ledger.entries = 0;
    std::int32_t running = opening_balance;
    bool balance_carried = false;
    EntryReader reader(files, file_name);
    while (const AccountEntry* entry = reader.next()) {
        // The entries beyond the lines are kept for the current month alone, so a history stops
        // once the lines are full.
        if (ledger.entries >= ledger_lines && mode == LedgerMode::history) break;
        AccountEntry& line = ledger.entries < ledger_lines ? ledger.lines[ledger.entries]
                                                           : ledger.beyond.emplace_back();
        ++ledger.entries;
        // Copied because the reader decodes the next entry into the same object.
        line = *entry;
        // In a year's history only the carried-forward entry says what the balance was before.
        if (mode == LedgerMode::history && !balance_carried && is_carried_forward(line)) {
            // Just the first carried-forward entry resets the balance; a later one runs on like
            // any other line.
            running = line.due;
            balance_carried = true;
        }
        running = add_to_balance(running, line.billed, line.paid);
        // The due stored in the file is replaced, so the lines agree with the balance they were
        // loaded on.
        line.due = running;
    }
    const std::size_t loaded = std::min(ledger.entries, ledger_lines);
    const AccountEntry blank = blank_line();
    // The working set may still hold another ledger, so every line past the loaded ones is
    // overwritten.
    std::fill(ledger.lines.begin() + static_cast<long>(loaded), ledger.lines.end(), blank);
    if (loaded == 0) ledger.lines[0].due = opening_balance;
    return reader.status();
}

LedgerStatus append_entry_images(FileServices& files, const std::string& file_name,
                                 std::string_view images, AppendFlush flush) {
    std::unique_ptr<File> file = files.open(file_name, OpenMode::append);
    if (file == nullptr) return LedgerStatus::not_written;
    const long size = file->size();
    // The end of the last whole entry: a size of 130 gives 130 - 6 = 124. A failed size is
    // negative and stops every later step, the cutting included.
    const long whole = size - size % entry_bytes;
    bool written = size >= 0 && (whole == size || file->truncate(whole) == 0);
    written = written && (images.empty() || file->write(images.data(), images.size()) ==
                                                static_cast<long>(images.size()));
    // Once flushed the entries are on the disk, whatever the close says; the first entries of a
    // file also need its name on the disk.
    written =
        written && (flush == AppendFlush::later ||
                    (file->flush() == 0 && (size > 0 || files.sync_directory(file_name) == 0)));
    // Goes back to the whole entries, not to the old size, so a partial entry found at the start
    // is not wanted back.
    if (!written && size >= 0) file->truncate(whole);
    const bool closed = file->close() == 0;
    // An append left for a later sync has not been flushed, so there a failing close counts as a
    // failed write.
    return written && (closed || flush == AppendFlush::now) ? LedgerStatus::ok
                                                            : LedgerStatus::not_written;
}

LedgerStatus append_entries(FileServices& files, const std::string& file_name,
                            std::span<const AccountEntry> entries) {
    // The flush is left at its default, so ok means the entries were flushed before the return.
    return append_entry_images(files, file_name, ledger_bytes(entries));
}

LedgerRewrite::LedgerRewrite(FileServices& files, std::string file_name)
    : replacement_(files, std::move(file_name)) {}

// Gives no result of its own; the caller learns the outcome from commit().
void LedgerRewrite::write(const AccountEntry& entry) {
    AccountEntryImage image;
    encode_entry(entry, image);
    replacement_.write(std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
}

LedgerStatus LedgerRewrite::commit() {
    return replacement_.commit() == 0 ? LedgerStatus::ok : LedgerStatus::not_written;
}

}  // namespace varn

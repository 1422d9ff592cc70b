#include "records/month_end_close.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "records/account_entry.h"
#include "records/ledger_files.h"

namespace varn {
namespace {

// A batch ends at this many customers or this many bytes of entries, whichever comes first:
// few journal writes and disk syncs, and memory that does not grow with the customers.
constexpr std::size_t batch_customers = 8192;
constexpr std::size_t batch_bytes = 4 << 20;

constexpr long entry_bytes = static_cast<long>(account_entry_size);

// FNV-1a: tells on settling whether a current account file still starts with the entries the
// journal names.
std::uint64_t checksum(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string whole_entries(std::string bytes) {
    bytes.resize(bytes.size() - bytes.size() % account_entry_size);
    return bytes;
}

// One line of the journal: "93 000042 1860 186 0123456789abcdef".
struct JournalRecord {
    std::string year;
    std::int32_t customer = 0;
    long history_size = 0;  // bytes of whole entries in the history before the close
    long length = 0;        // bytes of the entries appended
    std::uint64_t checksum = 0;
};

std::string journal_line(const JournalRecord& record) {
    char line[96];
    std::snprintf(line, sizeof line, "%.2s %06ld %ld %ld %016" PRIx64 "\n", record.year.c_str(),
                  static_cast<long>(record.customer), record.history_size, record.length,
                  record.checksum);
    return line;
}

std::optional<JournalRecord> parse_journal_line(const std::string& line) {
    char year[3] = {};
    long customer = 0;
    JournalRecord record;
    if (std::sscanf(line.c_str(), "%2c %ld %ld %ld %" SCNx64, year, &customer, &record.history_size,
                    &record.length, &record.checksum) != 5 ||
        customer < 0 || record.history_size < 0 || record.length <= 0) {
        return std::nullopt;
    }
    record.year = year;
    record.customer = static_cast<std::int32_t>(customer);
    return record;
}

enum class Settled {
    in_history,  // the current account file is gone or holds other entries: closed
    in_current,  // the history is as it was before: the entries are only in the current file
    unsettled,   // neither could be made sure of
};

Settled settle_record(FileServices& files, const std::string& data_path,
                      const JournalRecord& record) {
    std::string current;
    const FileStatus read =
        read_file(files, current_account_file_name(data_path, record.customer), current);
    if (read == FileStatus::not_found) return Settled::in_history;
    if (read != FileStatus::ok) return Settled::unsettled;
    const auto length = static_cast<std::size_t>(record.length);
    if (current.size() < length ||
        checksum(std::string_view(current).substr(0, length)) != record.checksum) {
        return Settled::in_history;
    }
    const std::string history = history_account_file_name(data_path, record.year, record.customer);
    std::unique_ptr<File> file = files.open(history, OpenMode::read_write);
    if (file == nullptr) {
        return files.status() == FileStatus::not_found ? Settled::in_current : Settled::unsettled;
    }
    const long size = file->size();
    bool cut = size >= 0;
    if (cut && size > record.history_size) {
        cut = file->truncate(record.history_size) == 0 && file->flush() == 0;
    }
    file->close();
    return cut ? Settled::in_current : Settled::unsettled;
}

// The journal's lines close with "end <lines> <checksum of the bytes before>", so that a
// journal that is not whole (cut, overwritten, emptied) is known for what it is.
std::string sealed(const std::string& lines) {
    const auto count = static_cast<long>(std::count(lines.begin(), lines.end(), '\n'));
    char seal[48];
    std::snprintf(seal, sizeof seal, "end %ld %016" PRIx64 "\n", count, checksum(lines));
    return lines + seal;
}

enum class Journal { none, whole, damaged, unreadable };

Journal read_journal(FileServices& files, const std::string& name,
                     std::vector<std::string>& lines) {
    std::string bytes;
    const FileStatus status = read_file(files, name, bytes);
    if (status == FileStatus::not_found) return Journal::none;
    if (status != FileStatus::ok) return Journal::unreadable;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
        lines.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    if (lines.empty()) return Journal::damaged;
    const std::string seal = lines.back();
    lines.pop_back();
    const std::size_t sealed_at = bytes.rfind(seal);
    return sealed(bytes.substr(0, sealed_at)) == bytes ? Journal::whole : Journal::damaged;
}

// Without a journal to go by: a customer whose history ends with exactly the entries of the
// current account file was copied and not yet deleted, and its history is cut back by them.
Settled settle_from_files(FileServices& files, const std::string& data_path, std::string_view year,
                          std::int32_t customer) {
    std::string current;
    const FileStatus read =
        read_file(files, current_account_file_name(data_path, customer), current);
    if (read == FileStatus::not_found) return Settled::in_history;
    if (read != FileStatus::ok) return Settled::unsettled;
    current = whole_entries(std::move(current));
    if (current.empty()) return Settled::in_current;
    const std::string name = history_account_file_name(data_path, year, customer);
    std::string history;
    const FileStatus history_read = read_file(files, name, history);
    if (history_read == FileStatus::not_found) return Settled::in_current;
    if (history_read != FileStatus::ok) return Settled::unsettled;
    history = whole_entries(std::move(history));
    if (!history.ends_with(current)) return Settled::in_current;
    std::unique_ptr<File> file = files.open(name, OpenMode::read_write);
    bool cut = file != nullptr &&
               file->truncate(static_cast<long>(history.size() - current.size())) == 0 &&
               file->flush() == 0;
    if (file != nullptr) cut = file->close() == 0 && cut;
    return cut ? Settled::in_current : Settled::unsettled;
}

// The balance the entries end with, passing over notes as the last-balance rule does.
std::optional<std::int32_t> balance_of(std::string_view images) {
    std::optional<std::int32_t> balance;
    AccountEntry entry;
    for (std::size_t at = 0; at < images.size(); at += account_entry_size) {
        decode_entry(ConstRecordBytes(reinterpret_cast<const std::uint8_t*>(images.data() + at),
                                      account_entry_size),
                     entry);
        if (!has_no_amounts(entry) || is_carried_forward(entry)) balance = entry.due;
    }
    return balance;
}

}  // namespace

struct MonthEndClose::Customer {
    std::int32_t number = 0;
    std::string current_name;
    std::string history_name;
    FileStatus current = FileStatus::ok;  // how reading the current account file went
    std::string images;                   // its whole entries, unchanged
    bool history_exists = false;
    bool history_usable = true;
    long history_size = 0;  // bytes of whole entries before the close
    long size_after = 0;    // bytes of the history after the close
    bool appended = false;
    bool failed = false;   // the entries did not all reach the history
    bool damaged = false;  // a ledger file too large to be one: the customer is passed over
    bool carry_failed = false;

    JournalRecord record(const std::string& year) const {
        return {year, number, history_size, static_cast<long>(images.size()), checksum(images)};
    }
};

std::string month_end_journal_name(const std::string& data_path) {
    return data_path + "MONTHEND.JNL";
}

SettleOutcome settle_month_end(FileServices& files, const std::string& data_path,
                               const CloseYears& years, std::int32_t last_customer) {
    const std::string name = month_end_journal_name(data_path);
    // A journal whose writing was cut off never took the journal's place.
    const std::string temporary = name + ".$$$";
    if (files.exists(temporary)) files.remove(temporary);
    std::vector<std::string> lines;
    const Journal journal = read_journal(files, name, lines);
    if (journal == Journal::none) return {};
    if (journal == Journal::unreadable) return {.settled = false};
    bool settled = true;
    if (journal == Journal::damaged) {
        // Every customer, from what the files show; the journal is kept aside for a look.
        for (std::int32_t customer = 0; customer <= last_customer; ++customer) {
            if (settle_from_files(files, data_path, years.year, customer) == Settled::unsettled)
                settled = false;
        }
        const std::string kept = data_path + "MONTHEND.BAD";
        if (files.exists(kept)) files.remove(kept);
        return {.settled = settled && files.rename(name, kept) == 0, .journal_damaged = true};
    }
    for (const std::string& line : lines) {
        // A line the journal's own writer never made names no customer.
        const std::optional<JournalRecord> record = parse_journal_line(line);
        if (record && settle_record(files, data_path, *record) == Settled::unsettled) {
            settled = false;
        }
    }
    return {.settled = settled && files.remove(name) == 0};
}

MonthEndClose::MonthEndClose(FileServices& files, CommandRunner& commands, std::string data_path,
                             CloseYears years)
    : files_(files),
      commands_(commands),
      data_path_(std::move(data_path)),
      years_(std::move(years)),
      journal_name_(month_end_journal_name(data_path_)) {}

CloseSummary MonthEndClose::run(std::int32_t last_customer,
                                const std::function<void(std::int32_t)>& progress) {
    CloseSummary summary;
    const SettleOutcome settling = settle_month_end(files_, data_path_, years_, last_customer);
    summary.journal_damaged = settling.journal_damaged;
    if (!settling.settled) {
        summary.settled = false;
        return summary;
    }
    unsettled_.clear();
    std::vector<Customer> batch;
    std::int32_t next = 0;
    while (next <= last_customer) {
        batch.clear();
        std::size_t bytes = 0;
        for (; next <= last_customer && batch.size() < batch_customers && bytes < batch_bytes;
             ++next) {
            Customer& customer = batch.emplace_back();
            customer.number = next;
            plan(customer);
            bytes += customer.images.size();
        }
        const bool journaled = write_journal(batch);
        for (Customer& customer : batch) copy(customer, journaled);
        const bool synced = files_.sync_disk(journal_name_) == 0;
        for (Customer& customer : batch) {
            progress(customer.number);
            finish(customer, synced, summary);
        }
    }
    if (unsettled_.empty()) {
        summary.journal_kept = files_.exists(journal_name_) && files_.remove(journal_name_) != 0;
    } else {
        std::string lines;
        for (const std::string& line : unsettled_) lines += line;
        replace_file(files_, journal_name_, sealed(lines));
        summary.journal_kept = true;
    }
    return summary;
}

// Reads the current account file and measures the history, touching nothing.
void MonthEndClose::plan(Customer& customer) {
    customer.current_name = current_account_file_name(data_path_, customer.number);
    customer.history_name = history_account_file_name(data_path_, years_.year, customer.number);
    if (is_too_large_for_a_ledger(files_, customer.current_name) ||
        is_too_large_for_a_ledger(files_, customer.history_name)) {
        customer.damaged = customer.failed = true;
        return;
    }
    std::string bytes;
    customer.current = read_file(files_, customer.current_name, bytes);
    if (customer.current == FileStatus::ok) customer.images = whole_entries(std::move(bytes));
    if (std::unique_ptr<File> file = files_.open(customer.history_name, OpenMode::read)) {
        const long size = file->size();
        file->close();
        customer.history_exists = true;
        customer.history_usable = size >= 0;
        customer.history_size = size < 0 ? 0 : size - size % entry_bytes;
        customer.size_after = size;
    } else {
        customer.history_usable = files_.status() == FileStatus::not_found;
    }
    customer.failed =
        customer.current != FileStatus::ok && customer.current != FileStatus::not_found;
}

// The journal names the batch's customers with entries, and those of earlier batches that are
// still unsettled. Nothing is appended without it.
bool MonthEndClose::write_journal(const std::vector<Customer>& batch) {
    std::string lines;
    for (const std::string& line : unsettled_) lines += line;
    bool any = false;
    for (const Customer& customer : batch) {
        if (customer.images.empty()) continue;
        lines += journal_line(customer.record(years_.year));
        any = true;
    }
    return !any || replace_file(files_, journal_name_, sealed(lines)) == 0;
}

void MonthEndClose::copy(Customer& customer, bool journaled) {
    if (customer.failed) return;
    if (!customer.images.empty()) {
        customer.appended = journaled && customer.history_usable &&
                            append_entry_images(files_, customer.history_name, customer.images,
                                                AppendFlush::later) == LedgerStatus::ok;
        customer.failed = !customer.appended;
        if (customer.failed) return;
        customer.size_after = customer.history_size + static_cast<long>(customer.images.size());
    }
    if (years_.december) carry_forward(customer);
}

// The next year's history begins with one entry carrying the balance: that of the entries
// copied, or when they name none, that of the history. A customer with nothing copied and no
// balance gets no file.
void MonthEndClose::carry_forward(Customer& customer) {
    std::optional<std::int32_t> balance = balance_of(customer.images);
    if (!balance) {
        const std::int32_t history = last_balance(files_, customer.history_name).cents;
        if (customer.images.empty() && history == 0) return;
        balance = history;
    }
    const AccountEntry carried{
        .date = "01/01/" + years_.next_year,
        .description = std::string(carried_forward_description) + years_.year,
        .due = *balance};
    const AccountEntryImage image = encode_entry(carried);
    const std::string name =
        history_account_file_name(data_path_, years_.next_year, customer.number);
    // Rewritten whole by every close of December, so a rerun mends an interrupted one; the
    // batch's disk sync makes it last.
    std::unique_ptr<File> file = files_.open(name, OpenMode::create);
    bool written = file != nullptr && file->write(image.data(), image.size()) == entry_bytes;
    if (file != nullptr) written = file->close() == 0 && written;
    customer.carry_failed = !written;
}

void MonthEndClose::finish(Customer& customer, bool synced, CloseSummary& summary) {
    if (customer.damaged) {
        summary.damaged.push_back(customer.number);
        return;
    }
    // Without the batch on the disk nothing of it may be taken as closed: every current account
    // file of the batch stays, and December's carried balances are written again next time.
    if (!synced) customer.failed = true;
    if (customer.failed) {
        put_back(customer, summary);
        return;
    }
    const CommandResult deleted = commands_.run("DEL " + customer.current_name);
    // DEL says "File not found" for a customer without current account file, and nothing is
    // wrong; a file that was there and stays would hold entries the history has too.
    if (!deleted.ok() && customer.current == FileStatus::ok) {
        put_back(customer, summary);
        return;
    }
    if (customer.carry_failed) summary.not_carried.push_back(customer.number);
    if (customer.history_exists && customer.size_after == 0) {
        commands_.run("DEL " + customer.history_name);
    }
}

// The history of a customer that was not closed is cut back to what it was, so its entries are
// only in the current account file; when even that fails the journal keeps the customer.
void MonthEndClose::put_back(const Customer& customer, CloseSummary& summary) {
    Settled settled = Settled::in_current;
    if (!customer.images.empty() && customer.history_usable) {
        settled = settle_record(files_, data_path_, customer.record(years_.year));
    }
    if (settled == Settled::in_history) {
        if (customer.carry_failed) summary.not_carried.push_back(customer.number);
        return;
    }
    summary.not_closed.push_back(customer.number);
    if (settled == Settled::unsettled)
        unsettled_.push_back(journal_line(customer.record(years_.year)));
}

}  // namespace varn

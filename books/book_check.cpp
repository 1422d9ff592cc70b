/*
 * Compares the customer file, the sorted index, the names in the data folder, the bill register
 * and the year's ledgers with one another, and hands what does not agree to a callback as
 * findings. check_books opens the customer file first to learn the last customer number, runs the
 * checks that concern the whole folder, then makes one pass over the customers. Each record that
 * can be read goes to a single CustomerCheck, which loads that customer's ledgers into ledger_
 * before its private checks read them there. Findings pass through a wrapper that remembers there
 * was one, and this decides between sound and faults_found.
 */
#include "books/book_check.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "accounts/bill_settings.h"
#include "books/register_check.h"
#include "common/money.h"
#include "common/text.h"
#include "platform/dos_names.h"
#include "records/customer_index.h"
#include "records/index_line.h"
#include "records/month_end_close.h"

namespace varn {
namespace {

using Found = std::function<void(const Finding&)>;

constexpr int months_in_year = 12;

// The index's sort names by customer number, as a hash of each (0: no line), so that a
// customer is looked up without keeping the index's texts.
std::uint32_t name_hash(std::string_view name) {
    // FNV-1a over the bytes of the name. The cast to an unsigned byte keeps characters above 127
    // from being sign-extended into the upper bits.
    std::uint32_t hash = 2166136261u;
    for (const char c : name) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    // The low bit is set so that no name hashes to 0, the value that stands for "no line" in the
    // table.
    return hash | 1u;
}

// The sound lines of INDXSRTD, as the selection by letter takes them; false when it cannot be
// read.
bool read_sorted_index(FileServices& files, std::vector<std::uint32_t>& names) {
    IndexLineReader reader(files);
    // A failed open leaves names as it was, and the caller must not look at names after a false.
    if (reader.open(std::string(sorted_index_name)) != IndexStatus::ok) return false;
    for_each_index_line(reader, [&names](std::span<const std::uint8_t> line) {
        const std::optional<std::int32_t> number = index_line_number(line);
        // A line without a number, or with one above the largest allowed, is skipped, which also
        // bounds how far the table below can grow.
        if (!number || *number > largest_customer_number) return true;
        const auto at = static_cast<std::size_t>(*number);
        // The table is indexed by customer number and grows as numbers turn up. The slots added
        // are 0, so customers 4 to 6 read as "no line" when the index holds 3 and then 7. A second
        // line for the same number replaces the first.
        if (names.size() <= at) names.resize(at + 1);
        names[at] = name_hash(parse_index_line(line).sort_name);
        return true;
    });
    // Asked again after the walk, since reading can stop early on an error; a table filled in part
    // then counts as not read.
    return reader.status() == IndexStatus::ok;
}

// The customer number of a ledger file's name: six digits and ".CUR", or two digits of year,
// six digits and ".HIS"; none for any other name.
std::optional<std::int32_t> ledger_file_number(std::string_view name) {
    // The length is tested first, so the substr calls stay within the name. "000123.CUR" gives
    // 123; "93000123.HIS" skips its two year digits and gives 123 too.
    const bool current = name.size() == 10 && same_ignoring_case(name.substr(6), ".CUR");
    const bool history = name.size() == 12 && same_ignoring_case(name.substr(8), ".HIS");
    if (!current && !history) return std::nullopt;
    const std::string_view digits = name.substr(history ? 2 : 0, 6);
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // from_chars stops at the first character it cannot use, so the end is compared as well:
    // "12A456" would otherwise pass as 12.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return number;
}

// The data folder is walked, keeping only the names found beyond the last customer: a folder
// of 100,000 customers holds 200,000 ledger files, and a listing of them would cost memory for
// each. Told as a sorted listing would: the current files, then the history files, each by name.
void check_folder_files(const BookSources& sources, std::int32_t last_number, const Found& found) {
    std::vector<std::pair<std::string, std::int32_t>> current;
    std::vector<std::pair<std::string, std::int32_t>> history;
    sources.files.visit(sources.data_path + "*.*", [&](const DirectoryEntry& entry) {
        const std::optional<std::int32_t> number = ledger_file_number(entry.name);
        // With 500 as the last customer, 000500.CUR is dropped here and 000501.CUR is kept. A
        // customer file without records has a last number below 0, so its folder's ledger files
        // are all kept.
        if (!number || *number <= last_number || entry.is_directory) return;
        (entry.name.size() == 10 ? current : history).emplace_back(entry.name, *number);
    });
    for (auto* files : {&current, &history}) {
        // Pairs compare by name first, which gives the order by name; visit is not relied on for
        // an order.
        std::sort(files->begin(), files->end());
        for (const auto& [name, number] : *files) {
            found({FaultKind::ledger_without_customer, number,
                   name + " is the ledger of customer " + std::to_string(number) +
                       ", whom the customer file does not have."});
        }
    }
}

void check_customer_file_size(const BookSources& sources, const Found& found) {
    const std::unique_ptr<File> file =
        sources.files.open(sources.data_path + "CUSTOMER.DAT", OpenMode::read);
    // A file that does not open counts as size -1 and tells nothing here.
    const long size = file ? file->size() : -1;
    // The remainder is the length of the piece after the last whole record: three records and 10
    // bytes more are told as 10 bytes.
    if (size >= 0 && size % static_cast<long>(customer_record_size) != 0) {
        found({FaultKind::customer_file_not_whole, -1,
               "CUSTOMER.DAT holds " + std::to_string(size) +
                   " bytes, not a whole number of customer records; the " +
                   std::to_string(size % static_cast<long>(customer_record_size)) +
                   " bytes at its end are no customer."});
    }
}

// One object serves all customers of a pass, so the charge texts are built once and the ledger's
// storage is used again. number_ and ledger_ belong to the customer last given to check.
class CustomerCheck {
  public:
    CustomerCheck(const BookSources& sources, const Found& found)
        : sources_(sources), found_(found), year_(two_digit_year(sources.today.year)) {
        for (int month = 1; month <= months_in_year; ++month) {
            // Months are passed from 0, January being 0. The text is cut to the width of an
            // entry's description because check_monthly_charges compares whole strings, and a
            // longer text could never match.
            charge_texts_[static_cast<std::size_t>(month - 1)] =
                charge_text(sources.service_message, sources.before_after,
                            static_cast<std::int16_t>(month - 1))
                    .substr(0, entry_description_width);
        }
    }

    void check(std::int32_t number, const CustomerRecord& customer) {
        // Set before anything else, since tell and the file names take the customer's number from
        // it.
        number_ = number;
        // Replaces the ledger of the customer before; the checks below read nothing but ledger_,
        // so this has to precede them.
        read_year_ledger(sources_, year_, number, true, ledger_);
        // Named by their leaves, as the due faults are.
        check_file(history_account_file_name("", year_, number), ledger_.history,
                   EntryPlace::history);
        check_file(current_account_file_name("", number), ledger_.current, EntryPlace::this_month);
        check_dues();
        // The first letter alone decides, in either case; an empty field counts as not active.
        // Customers who are inactive or have no charge still get their files and dues checked.
        const bool active = !customer.active.empty() && ascii_upper(customer.active[0]) == 'Y';
        if (active && customer.monthly_charge > 0) check_monthly_charges();
    }

  private:
    void tell(FaultKind kind, std::string text) { found_({kind, number_, std::move(text)}); }

    // Looks at one of the two files: how its reading ended, then the fingerprints of the entries
    // that came from it. Both can be told for the same file, as entries read before a bad end are
    // still counted.
    void check_file(const std::string& name, LedgerStatus status, EntryPlace place) {
        if (status == LedgerStatus::incomplete_tail) {
            tell(FaultKind::ledger_not_whole,
                 name +
                     " is not a whole number of entries; the bytes after its last whole "
                     "entry are passed over.");
        } else if (status == LedgerStatus::unreadable || status == LedgerStatus::too_large) {
            tell(FaultKind::ledger_unreadable,
                 name + (status == LedgerStatus::too_large ? " is larger than any ledger."
                                                           : " cannot be read to its end."));
        }
        // Counted first and told as one finding, so a file full of foreign entries does not give
        // one for each of them.
        int other = 0;
        for (const YearEntry& line : ledger_.entries) {
            if (line.place == place && line.entry.fingerprint != account_entry_fingerprint) ++other;
        }
        if (other > 0) {
            tell(FaultKind::ledger_fingerprint,
                 name + ": " + std::to_string(other) + " of its entries bear another fingerprint.");
        }
    }

    // From 0 through the year, a carried-forward entry setting the balance; after an entry
    // that does not hold, the next ones are checked from the due it stores.
    void check_dues() {
        std::int32_t running = 0;
        int position = 0;
        for (const YearEntry& line : ledger_.entries) {
            const AccountEntry& entry = line.entry;
            // Counted before the entries without amounts are passed over, because the number told
            // is the entry's place in its file.
            ++position;
            if (has_no_amounts(entry)) {
                if (is_carried_forward(entry)) running = entry.due;
                continue;
            }
            // In cents: from 5000, an entry with nothing billed and 2000 paid should be due 3000.
            // If it stores 3500 it is told, and the next entry is checked from 3500, so one slip
            // is not told again for all that follow.
            const std::int32_t expected = add_to_balance(running, entry.billed, entry.paid);
            if (entry.due != expected) {
                tell(FaultKind::due_not_running,
                     where(line) + " entry " + std::to_string(entry_number(line, position)) + " (" +
                         entry.date + " " + entry.description + ") is due " +
                         trimmed_money(entry.due) + "; the entries before it make it " +
                         trimmed_money(expected) + ".");
            }
            running = entry.due;
        }
    }

    // Every closed month from the first of the year's ledger on has its charge once; the
    // current month's may not have been billed yet, but not twice.
    void check_monthly_charges() {
        // Postings by month, January at 0, all starting from zero.
        std::array<int, months_in_year> posted{};
        int first_month = 0;
        for (const YearEntry& line : ledger_.entries) {
            const AccountEntry& entry = line.entry;
            // Settled by the first entry that is carried forward or dated in the current year, and
            // kept from then on. A carried-forward entry means the customer was there before, so
            // January counts.
            if (first_month == 0) {
                if (is_carried_forward(entry)) {
                    first_month = 1;
                } else if (const std::optional<Date> date = ledger_date(entry.date, sources_.today);
                           date && date->year == sources_.today.year) {
                    first_month = date->month;
                }
            }
            // Matched by description and not by date, so a charge posted late still counts for the
            // month it names.
            for (std::size_t m = 0; m < charge_texts_.size(); ++m) {
                if (entry.description == charge_texts_[m]) ++posted[m];
            }
        }
        // No entry told where the ledger begins, for example when it is empty, so no month can be
        // called missing.
        if (first_month == 0) return;
        for (int month = 1; month <= months_in_year; ++month) {
            const auto m = static_cast<std::size_t>(month - 1);
            // With a first entry in March and today in July, March to June must have a charge.
            // January and February are not expected, and July may still be open.
            if (posted[m] == 0 && month >= first_month && month < sources_.today.month) {
                tell(FaultKind::charge_missing,
                     "No monthly charge \"" + charge_texts_[m] + "\" in the year's ledger.");
            } else if (posted[m] > 1) {
                tell(FaultKind::charge_twice, "The monthly charge \"" + charge_texts_[m] +
                                                  "\" is posted " + std::to_string(posted[m]) +
                                                  " times.");
            }
        }
    }

    std::string where(const YearEntry& line) const {
        return line.place == EntryPlace::history ? history_account_file_name("", year_, number_)
                                                 : current_account_file_name("", number_);
    }

    // The entry's place in its own file, from 1.
    int entry_number(const YearEntry& line, int position) const {
        // position runs over both files and the history entries stand first in ledger_, so it is
        // already right for them. For the current month their count is taken off: with 30 history
        // entries, position 32 is entry 2 of the current file.
        if (line.place == EntryPlace::history) return position;
        int in_history = 0;
        for (const YearEntry& other : ledger_.entries) {
            if (other.place == EntryPlace::history) ++in_history;
        }
        return position - in_history;
    }

    // Removes the blanks in front of the amount so that it can stand inside a sentence. The text
    // must hold something besides blanks, as substr throws when the search finds nothing.
    static std::string trimmed_money(std::int32_t cents) {
        std::string text = money_text(cents);
        return text.substr(text.find_first_not_of(' '));
    }

    // Both references are kept and not copied, so the sources and the callback must outlive this
    // object.
    const BookSources& sources_;
    const Found& found_;
    std::string year_;
    std::array<std::string, months_in_year> charge_texts_{};
    std::int32_t number_ = 0;
    YearLedger ledger_;
};

}  // namespace

CheckStatus check_books(const BookSources& sources, const Found& found) {
    bool any = false;
    // Handed to the checks in place of found; a finding sent straight to found would leave any
    // false and the result sound.
    const Found counted = [&](const Finding& finding) {
        any = true;
        found(finding);
    };
    // Opened before anything is told, so that an unreadable customer file gives cannot_read
    // without findings. It is closed again before the size check opens the same file.
    CustomerFile probe(sources.files);
    if (probe.open(sources.data_path + "CUSTOMER.DAT", CustomerAccess::reading) !=
        CustomerFileStatus::ok) {
        return CheckStatus::cannot_read;
    }
    const std::int32_t last_number = probe.last_number();
    probe.close();

    // Looked for by a listing of the one name, in any case: a lookup of a missing name would
    // keep the names of the whole folder to find its spelling.
    if (!sources.files.list(month_end_journal_name(sources.data_path)).empty()) {
        counted({FaultKind::journal_present, -1,
                 "MONTHEND.JNL is there: a month end was cut off, and the billing program "
                 "settles it when it starts next."});
    }
    check_customer_file_size(sources, counted);
    std::vector<std::uint32_t> index_names;
    const bool index_read = read_sorted_index(sources.files, index_names);
    // Told once for the folder; index_read then keeps the pass below from telling it for each
    // customer. Without customers there is nothing to find by letter, so nothing is told.
    if (!index_read && last_number >= 0) {
        counted({FaultKind::not_in_index, -1,
                 "INDXSRTD cannot be read: no customer can be found by letter. Index build "
                 "for customer file makes it again."});
    }
    check_folder_files(sources, last_number, counted);
    check_bill_register(sources, counted);

    CustomerCheck customer_check(sources, counted);
    const CustomerPass pass =
        for_each_customer(sources, [&](std::int32_t number, const CustomerRecord* record) {
            // Without a record there is no name or charge to check against, so this customer's
            // index line and ledgers are passed over and the pass goes on.
            if (record == nullptr) {
                counted({FaultKind::customer_unreadable, number,
                         "The customer record cannot be read or bears the wrong fingerprint."});
                return;
            }
            const auto at = static_cast<std::size_t>(number);
            // Also true when the slot is 0, as a hash never is, so a missing line and a line with
            // another name give the same finding.
            if (index_read &&
                (at >= index_names.size() || index_names[at] != name_hash(record->sort_name))) {
                counted({FaultKind::not_in_index, number,
                         "The index has no line for " + record->sort_name +
                             ": the selection by letter cannot find the customer."});
            }
            customer_check.check(number, *record);
        });
    // A pass that fails outweighs the findings already told: the result is cannot_read, not
    // faults_found.
    if (pass.status != CustomerFileStatus::ok) return CheckStatus::cannot_read;
    return any ? CheckStatus::faults_found : CheckStatus::sound;
}

}  // namespace varn

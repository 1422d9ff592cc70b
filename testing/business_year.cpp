/*
 * Invents a year of business for a set of customers and keeps its own books of it, so that tests
 * can compare the program's files with them. The constructor makes the customers and write_opening
 * puts their starting files on disk; then post adds lines, bill adds monthly charges and close
 * moves current entries to history. The balance in ModelLedgers runs through these steps, and bill
 * has to precede close because it works from the current entries. One seeded generator supplies
 * the random draws, so the order of calls shapes the data. differences reports where the files
 * part from the books.
 */
#include "testing/business_year.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "records/index_line.h"
#include "testing/ledger_fixture.h"
#include "testing/sample_business.h"
#include "testing/temp_folder.h"

namespace varn::testing {
namespace {

// The two posting days lie around the 28th, the day business_months gives for billing, so late
// payments carry a date after the bill.
constexpr int posting_day = 5;
constexpr int late_payment_day = 30;
constexpr float tax_rate = 0.06f;

std::string two_digits(int number) {
    char text[8];
    // The remainder keeps the two last digits of a year: 1993 gives "93", and 2000 would give
    // "00".
    std::snprintf(text, sizeof text, "%02d", number % 100);
    return text;
}

int quarter_index(const std::string& date) {
    // Reads the month from the first two characters of MM/DD/YY: March gives (3 - 1) / 3 = 0,
    // December 11 / 3 = 3.
    return (std::stoi(date.substr(0, 2)) - 1) / 3;
}

// The ledger form's tax: billed x the rate's 32-bit value + 0.5, cut to whole cents.
std::int32_t tax_on(std::int32_t billed) {
    // The rate stays a float because its 32-bit value lies just under 0.06, which matters at half
    // cents: 25 cents gives slightly less than 1.5, and with 0.5 added is cut to 1, where an exact
    // 0.06 would give 2. The cut goes towards zero, so a billed -500 gives -29.
    return static_cast<std::int32_t>(static_cast<double>(billed) * static_cast<double>(tax_rate) +
                                     0.5);
}

// The balance the current entries added to what the history ended with.
std::int32_t added_by(const std::vector<AccountEntry>& entries) {
    std::int32_t added = 0;
    for (const AccountEntry& entry : entries) added += entry.billed - entry.paid;
    return added;
}

std::string charge_text_of(const BusinessMonth& month) {
    static const char* const suffixes[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL",
                                           "AUG", "SEP", "OCT", "NOV", "DEC", "JAN"};
    // "B" bills for the month ahead and other settings for the month itself, so January with "B"
    // and February with "A" both say FEB. December with "B" gives index 12, which is why JAN
    // stands in the table a second time.
    const int index = month.date.month - 1 + (month.before_after == "B" ? 1 : 0);
    return std::string("Monthly Pool Care for ") + suffixes[index];
}

std::vector<AccountEntry> ledger_file(const std::string& path) {
    return ledger_entries(read_host_file(path));
}

std::string describe(const AccountEntry& e) {
    return "[" + e.date + " " + e.description + " billed " + std::to_string(e.billed) + " paid " +
           std::to_string(e.paid) + " due " + std::to_string(e.due) + " " + e.tax_flag + "]";
}

// The first entry where the file and the books part.
std::string difference(const std::vector<AccountEntry>& actual,
                       const std::vector<AccountEntry>& expected) {
    // Stops at the first unequal pair or at the end of the shorter list. When one list is the
    // beginning of the other, the text below says "missing" or "none" for the side that has run
    // out.
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return " holds " + std::to_string(actual.size()) + " entries, the books " +
           std::to_string(expected.size()) + "; entry " + std::to_string(at + 1) + " is " +
           (at < actual.size() ? describe(actual[at]) : "missing") + " where the books have " +
           (at < expected.size() ? describe(expected[at]) : "none");
}

}  // namespace

std::string BusinessMonth::two_digit_year() const {
    return two_digits(date.year);
}

std::string BusinessMonth::next_two_digit_year() const {
    return two_digits(date.year + 1);
}

std::string BusinessMonth::date_text(int day) const {
    return two_digits(date.month) + "/" + two_digits(day) + "/" + two_digit_year();
}

std::vector<BusinessMonth> business_months() {
    // One before_after letter for each month, January first. The mix puts changes in both
    // directions into the year, such as "B" to "A" after January and "A" to "B" after February.
    static const char* const settings = "BABAABBABAAB";
    std::vector<BusinessMonth> months;
    for (int month = 1; month <= 12; ++month) {
        months.push_back({.date = {1993, month, 28},
                          .before_after = std::string(1, settings[month - 1]),
                          .late_payments = month == 12});
    }
    // A thirteenth month carries the books past the year end, so that the 1994 history receives
    // entries of its own after the amounts brought forward.
    months.push_back({.date = {1994, 1, 28}, .before_after = "A"});
    return months;
}

Quarters& Quarters::operator+=(const Quarters& other) {
    for (std::size_t q = 0; q < 4; ++q) {
        received[q] += other.received[q];
        taxes[q] += other.taxes[q];
    }
    return *this;
}

BusinessYear::BusinessYear(int customers, std::uint64_t seed, ModelHistory kept)
    : random_(seed), kept_(kept) {
    // Each pick or chance takes one number from random_, so a draw added, removed or skipped here
    // changes the customers that follow for the same seed.
    for (int n = 0; n < customers; ++n) {
        CustomerRecord record = cleared_customer();
        record.name = "Customer " + std::to_string(n);
        record.sort_name = "Customer " + std::to_string(n);
        record.street1 = std::to_string(n + 1) + " Elm Street";
        record.city = "Springfield";
        record.state = "IL";
        record.zip = "62701";
        // One in ten has left the route; a few of the others are on the route free of charge,
        // and some were entered with a lower-case y.
        const bool active = !chance(10);
        record.active = active ? (chance(5) ? "y" : "Y") : "N";
        // Charges are in cents, from 2000 to 9000 in whole dollars. An inactive customer gets 0
        // without a draw being made, because && stops at active.
        record.monthly_charge = active && !chance(5) ? pick(20, 90) * 100 : 0;
        // Done before the record is stored, so that the customer image and the index line are both
        // made from the trimmed fields.
        trim_customer_fields(record);
        records_.push_back(record);

        ModelLedgers& ledgers = ledgers_.emplace_back();
        // Four in ten owed (or were owed) at the end of 1992, half the inactive ones.
        if (chance(active ? 40 : 50)) {
            // A negative balance is a credit: about 15 in 100 of these customers are owed 100 to
            // 3000 cents, and the others owe 100 to 15000.
            ledgers.balance = chance(15) ? -pick(1, 30) * 100 : pick(1, 150) * 100;
            // The opening entry bills and pays nothing; it only states the balance in due. A
            // customer without an opening balance gets no history here.
            ledgers.history["93"] = {
                {.date = "01/01/93",
                 .description = std::string(carried_forward_description) + "92",
                 .due = ledgers.balance}};
        }
    }
}

int BusinessYear::pick(int low, int high) {
    // Both ends are included: pick(20, 90) takes a remainder by 71, from 0 to 70, and adds 20.
    // high must not be below low; one less would make the divisor 0.
    return low + static_cast<int>(random_() % static_cast<std::uint64_t>(high - low + 1));
}

bool BusinessYear::chance(int percent) {
    // The draw runs from 1 to 100, so 0 never succeeds and 100 always does.
    return pick(1, 100) <= percent;
}

ConfigurationRecord BusinessYear::configuration(const BusinessMonth& month) const {
    ConfigurationRecord business = sample_business();
    business.sales_tax_rate = tax_rate;
    business.before_after = month.before_after;
    return business;
}

void BusinessYear::write_configuration(const std::string& folder,
                                       const BusinessMonth& month) const {
    const ConfigurationBytes bytes = encode_configuration(configuration(month));
    write_host_file(folder + "/$CMIZER.DAT", std::string(bytes.begin(), bytes.end()));
}

void BusinessYear::write_opening(const std::string& folder) const {
    // The files start with January's configuration; write_configuration can replace it for a later
    // month.
    write_configuration(folder, business_months().front());
    const std::string data = folder + "/$$DATA";
    std::filesystem::create_directories(data);
    std::string customers;
    std::string index;
    for (std::int32_t n = 0; n < static_cast<std::int32_t>(records_.size()); ++n) {
        // Images are appended in customer order and the index line is given the same n, so the two
        // files must be filled in this one loop to stay in step.
        const CustomerImage image = encode_customer(records_[n]);
        customers.append(image.begin(), image.end());
        const IndexLine line = build_index_line(n, records_[n]).value();
        index.append(line.begin(), line.end());
        // Only customers who opened with a balance have a history file to write. Its name is "93",
        // the first six characters of the current account's file name, and ".HIS".
        const auto history = ledgers_[n].history.find("93");
        if (history != ledgers_[n].history.end()) {
            write_host_file(data + "/93" + current_account_file_name("", n).substr(0, 6) + ".HIS",
                            ledger_bytes(history->second));
        }
    }
    write_host_file(data + "/CUSTOMER.DAT", customers);
    write_host_file(data + "/CUSTINDX.DAT", index);
}

// A month of one customer: most pay what the last bill asked, some part of it, some more; some
// have a taxed part or an untaxed repair, a refund, or a note. Late payments pay the balance.
std::vector<AccountEntry> BusinessYear::lines_of_month(std::int32_t customer, bool late,
                                                       const std::string& date) {
    const std::int32_t owed = ledgers_[customer].balance;
    const bool active = records_[customer].active != "N";
    std::vector<AccountEntry> lines;
    const auto pay = [&](std::int32_t cents) {
        // The check number counts on across customers and months, so each payment has a
        // description of its own.
        lines.push_back({.date = date,
                         .description = "Payment, check " + std::to_string(++checks_written_),
                         .paid = cents});
    };
    // Late postings and inactive customers get at most one line, a payment of the full balance,
    // and only when something is owed. An inactive customer in a late posting has the late chance
    // of 10, not 30.
    if (late || !active) {
        if (owed > 0 && chance(late ? 10 : 30)) pay(owed);
        return lines;
    }
    // With 5000 cents owed, the payment is 5000, a part payment of 2501, or an overpayment between
    // 5100 and 9000. A customer who owes nothing sometimes pays in advance, which leaves a credit.
    if (chance(75)) {
        if (owed <= 0) {
            if (chance(10)) pay(pick(1, 50) * 100);
        } else if (chance(60)) {
            pay(owed);
        } else {
            pay(chance(60) ? owed / 2 + 1 : owed + pick(1, 40) * 100);
        }
    }
    if (chance(15)) {
        lines.push_back({.date = date,
                         .description = "Filter cartridge",
                         .billed = pick(5, 50) * 100 + pick(0, 99),
                         .tax_flag = chance(20) ? "y" : "Y"});
    }
    if (chance(10)) {
        lines.push_back({.date = date,
                         .description = "Pump repair",
                         .billed = pick(10, 200) * 100,
                         .tax_flag = chance(30) ? "n" : "N"});
    }
    if (chance(2)) {
        lines.push_back(
            {.date = date, .description = "Refund of overcharge", .billed = -pick(1, 20) * 100});
    }
    if (chance(3)) lines.push_back({.date = date, .description = "Gate code changed"});
    return lines;
}

// Books the lines as the ledger should show them, with a running balance and a separate tax entry.
// From a balance of 5000, a taxed line of 2599 is due 7599; its tax is 156, and the tax entry is
// due 7755.
void BusinessYear::take_lines(std::int32_t customer, const std::vector<AccountEntry>& lines) {
    ModelLedgers& ledgers = ledgers_[customer];
    for (const AccountEntry& line : lines) {
        AccountEntry entry = line;
        // Only "N" and "n" escape tax; any other flag counts as taxable and is stored as "Y".
        const bool taxable = line.tax_flag != "N" && line.tax_flag != "n";
        entry.tax_flag = taxable ? "Y" : "N";
        // A line with no amounts, such as a note, leaves the balance alone and shows 0 as due.
        if (line.billed != 0 || line.paid != 0) ledgers.balance += line.billed - line.paid;
        entry.due = line.billed != 0 || line.paid != 0 ? ledgers.balance : 0;
        ledgers.current.push_back(entry);
        const int quarter = quarter_index(line.date);
        current_sums_.received[quarter] += line.paid;
        // A taxable line that bills nothing still gets its tax entry, with a tax of 0.
        if (!taxable) continue;
        const std::int32_t tax = tax_on(line.billed);
        ledgers.balance += tax;
        ledgers.current.push_back({.date = line.date,
                                   .description = std::string(tax_description),
                                   .billed = tax,
                                   .due = ledgers.balance});
        current_sums_.taxes[quarter] += tax;
    }
}

// Returns the lines as they are to be typed in, with their lower-case flags and without tax
// entries, while the books keep the completed form. Customers with no lines are left out.
std::vector<PostedLines> BusinessYear::post(const BusinessMonth& month, bool late) {
    const std::string date = month.date_text(late ? late_payment_day : posting_day);
    std::vector<PostedLines> posted;
    for (std::int32_t n = 0; n < customers(); ++n) {
        std::vector<AccountEntry> lines = lines_of_month(n, late, date);
        if (lines.empty()) continue;
        take_lines(n, lines);
        posted.push_back({n, std::move(lines)});
    }
    return posted;
}

// Adds the monthly charges and returns the amount each billed customer is asked for. The charge is
// not taxed and does not enter the quarterly sums.
std::map<std::int32_t, std::int32_t> BusinessYear::bill(const BusinessMonth& month) {
    std::map<std::int32_t, std::int32_t> bills;
    const std::string charge_text = charge_text_of(month);
    for (std::int32_t n = 0; n < customers(); ++n) {
        const CustomerRecord& record = records_[n];
        ModelLedgers& ledgers = ledgers_[n];
        const bool active = record.active == "Y" || record.active == "y";
        // Taking the current entries off the balance gives what the history ended with. It is
        // worked out before the charge is added, which would otherwise count in it.
        const std::int32_t previous = ledgers.balance - added_by(ledgers.current);
        // The bills take the current balance from the current entries alone.
        const bool amounts = std::any_of(
            ledgers.current.begin(), ledgers.current.end(),
            [](const AccountEntry& entry) { return entry.billed != 0 || entry.paid != 0; });
        const std::int32_t current = amounts ? ledgers.balance : 0;
        // An inactive customer is still billed while either balance is not 0. One who owed 5000
        // and has just paid it gets a bill for 0, because previous is 5000. Active customers are
        // billed even at 0.
        if (!active && previous == 0 && current == 0) continue;
        if (active && record.monthly_charge > 0) {
            ledgers.balance += record.monthly_charge;
            ledgers.current.push_back({.date = month.date_text(month.date.day),
                                       .description = charge_text,
                                       .billed = record.monthly_charge,
                                       .due = ledgers.balance});
        }
        bills[n] = ledgers.balance;
    }
    return bills;
}

void BusinessYear::close(const BusinessMonth& month) {
    const std::string year = month.two_digit_year();
    for (ModelLedgers& ledgers : ledgers_) {
        // Noted before the entries are cleared, since the December step below depends on it.
        const bool had_entries = !ledgers.current.empty();
        std::vector<AccountEntry>& history = ledgers.history[year];
        // In other modes the month's entries are dropped from the model, though the balance and
        // the quarterly sums still count them.
        if (kept_ == ModelHistory::kept)
            history.insert(history.end(), ledgers.current.begin(), ledgers.current.end());
        ledgers.current.clear();
        // A customer with entries in December gets an opening entry for the new year even at a
        // balance of 0; one with neither entries nor a balance gets none.
        if (month.december() && (had_entries || ledgers.balance != 0)) {
            ledgers.history[month.next_two_digit_year()] = {
                {.date = "01/01/" + month.next_two_digit_year(),
                 .description = std::string(carried_forward_description) + year,
                 .due = ledgers.balance}};
        }
    }
    // The quarterly sums move to the year being closed and start again from zero, so that no month
    // is counted twice.
    history_sums_[year] += current_sums_;
    current_sums_ = {};
}

std::vector<std::string> BusinessYear::differences(const std::string& data_folder, int most) const {
    std::vector<std::string> found;
    long more = 0;
    for (std::int32_t n = 0; n < customers(); ++n) {
        const ModelLedgers& ledgers = ledgers_[n];
        const std::string digits = current_account_file_name("", n).substr(0, 6);
        std::vector<std::pair<std::string, const std::vector<AccountEntry>*>> files = {
            {digits + ".CUR", &ledgers.current}};
        // Stands for a history the books do not have, so that such a file is expected to hold no
        // entries.
        static const std::vector<AccountEntry> none;
        for (const char* year : {"93", "94"}) {
            const auto history = ledgers.history.find(year);
            files.emplace_back(year + digits + ".HIS",
                               history == ledgers.history.end() ? &none : &history->second);
        }
        for (const auto& [leaf, expected] : files) {
            const std::vector<AccountEntry> actual = ledger_file(data_folder + "/" + leaf);
            if (actual == *expected) continue;
            // Beyond the limit, files are only counted, and one closing line gives their number.
            // The result can therefore hold most + 1 texts, and an empty one means that the files
            // agree with the books.
            if (static_cast<int>(found.size()) < most) {
                found.push_back(leaf + difference(actual, *expected));
            } else {
                ++more;
            }
        }
    }
    if (more > 0) found.push_back("and " + std::to_string(more) + " more files");
    return found;
}

}  // namespace varn::testing

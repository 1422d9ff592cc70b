#pragma once
// What the books read, taken from the program context once: the files, the data path, today
// and the settings the checks need. Every pass of the books works on these alone and shows
// nothing, so the commands, the screens and the tests share it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/page_head.h"
#include "platform/clock.h"
#include "platform/file_services.h"
#include "records/account_entry.h"
#include "records/customer_file.h"
#include "records/customer_record.h"
#include "records/ledger_files.h"

namespace varn {

struct App;

struct BookSources {
    FileServices& files;
    std::string data_path;
    Date today;
    std::string today_text;  // "03/15/93"
    std::string service_message;
    std::string before_after;
    ReportHeading heading{};
};

BookSources book_sources(App& app);

// The two digits of a year: "93" for 1993.
std::string two_digit_year(int year);

// A ledger date "mm/dd/yy" (one-digit month or day allowed, "-" for "/"), its two-digit year
// taken in the century that puts it no later than the year after today's; none when it names
// no real day.
std::optional<Date> ledger_date(std::string_view text, const Date& today);

// Days from one date to a later one (negative when it is earlier).
int days_between(const Date& from, const Date& to);

enum class EntryPlace { history, this_month };

struct YearEntry {
    AccountEntry entry;
    EntryPlace place = EntryPlace::history;
};

// One customer's ledger of a year: the entries of its history file, then those of its current
// account file when the year is the current one. The vector keeps its room from customer to
// customer.
struct YearLedger {
    std::vector<YearEntry> entries;
    LedgerStatus history = LedgerStatus::missing;
    LedgerStatus current = LedgerStatus::missing;
};

void read_year_ledger(const BookSources& sources, const std::string& year, std::int32_t number,
                      bool with_current, YearLedger& ledger);

// The balance after each entry as the files run it: from 0, a carried-forward entry setting it,
// notes passed over. The last one is the customer's balance.
std::int32_t ledger_balance(const YearLedger& ledger);

// Every customer of CUSTOMER.DAT in number order, opened for reading only: visit(number,
// record), the record nullptr when it could not be read whole or bears the wrong fingerprint.
// The status of the opening, or of a read that could not go on (ok at the end of the file).
struct CustomerPass {
    CustomerFileStatus status = CustomerFileStatus::ok;
    std::int32_t last_number = -1;
};

template <typename Visit>
CustomerPass for_each_customer(const BookSources& sources, Visit&& visit) {
    CustomerFile customers(sources.files);
    CustomerPass pass{
        .status = customers.open(sources.data_path + "CUSTOMER.DAT", CustomerAccess::reading)};
    if (pass.status != CustomerFileStatus::ok) return pass;
    pass.last_number = customers.last_number();
    CustomerRecord record;
    for (std::int32_t number = 0; number <= pass.last_number; ++number) {
        const CustomerFileStatus status = customers.read_in_pass(number, record);
        if (status == CustomerFileStatus::not_open || status == CustomerFileStatus::outside_file) {
            pass.status = status;
            break;
        }
        visit(number, status == CustomerFileStatus::ok ? &record : nullptr);
    }
    return pass;
}

}  // namespace varn

#pragma once
// A year of a route business kept as a model beside its files: customers active and inactive,
// some owing from the year before, each month's payments, taxed and untaxed charges and notes as
// the operator types them, the monthly charges the bills post, and the months closed into the
// history, December carrying every balance into the next year. The model says what every ledger
// file must hold after each step, and what the income report must add up to, whatever the
// program did on the way. All that is drawn comes from one seed.
//
//   BusinessYear year(1000, seed);
//   year.write_opening(folder);
//   for (const BusinessMonth& month : business_months()) {
//       const std::vector<PostedLines> lines = year.post(month);
//       ... the program posts them, prints the bills, closes the month ...
//       year.bill(month);
//       year.close(month);
//       EXPECT_TRUE(year.differences(folder).empty());
//   }
#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "program/configuration.h"
#include "records/account_entry.h"
#include "records/customer_record.h"

namespace varn::testing {

// One month of the business: the day its program runs work on, and its billing setting.
struct BusinessMonth {
    Date date;
    std::string before_after;  // "B": billed before the service, the charge is for next month
    // December's own late payments, posted after its month end and before January's bills.
    bool late_payments = false;

    bool december() const { return date.month == 12; }
    std::string two_digit_year() const;       // "93"
    std::string next_two_digit_year() const;  // "94"
    std::string date_text(int day) const;     // "03/05/93"
};

// January to December 1993, each closed, then January 1994's bills; the setting changes so that
// one charge text follows the same text of the month before ("for FEB" billed before in January,
// then after in February) and December bills before, for January.
std::vector<BusinessMonth> business_months();

// The lines typed on one customer's ledger, in order.
struct PostedLines {
    std::int32_t customer = 0;
    std::vector<AccountEntry> lines;
};

// Cents received and taxes charged by quarter, 1 to 4 at 0 to 3, as the income report adds
// them up.
struct Quarters {
    std::array<std::int32_t, 4> received{};
    std::array<std::int32_t, 4> taxes{};

    Quarters& operator+=(const Quarters& other);
    bool operator==(const Quarters&) const = default;
};

// One customer's ledgers as they must stand.
struct ModelLedgers {
    std::vector<AccountEntry> current;
    std::map<std::string, std::vector<AccountEntry>> history;  // by two-digit year
    std::int32_t balance = 0;
};

// Whether the model keeps every closed month, to compare with the files, or only the balances
// and the sums, as a benchmark of many customers needs.
enum class ModelHistory { kept, balances_only };

class BusinessYear {
  public:
    BusinessYear(int customers, std::uint64_t seed, ModelHistory kept = ModelHistory::kept);

    int customers() const { return static_cast<int>(records_.size()); }
    const ModelLedgers& ledgers(std::int32_t customer) const { return ledgers_[customer]; }

    // The business's configuration with the month's setting.
    ConfigurationRecord configuration(const BusinessMonth& month) const;
    // $CMIZER.DAT with the month's setting, written as the customizer saves it.
    void write_configuration(const std::string& folder, const BusinessMonth& month) const;
    // The configuration of the first month, and $$DATA/ with CUSTOMER.DAT, CUSTINDX.DAT and the
    // 1993 histories of the customers who owed or were owed at the end of 1992.
    void write_opening(const std::string& folder) const;

    // The month's lines (day 5), or December's late payments (day 30), for every customer who
    // has any, taken into the model as the ledger form saves them: a tax entry after each
    // taxable line, dues running on from the balance.
    std::vector<PostedLines> post(const BusinessMonth& month, bool late = false);
    // The monthly charges the bills post, dated on the month's day; the total each customer's
    // bill shows, for every customer who gets one.
    std::map<std::int32_t, std::int32_t> bill(const BusinessMonth& month);
    // The month end: the current entries added to the year's history; in December each
    // customer with entries or a balance gets the next year's history of one carried entry.
    void close(const BusinessMonth& month);

    const Quarters& history_quarters(const std::string& year) { return history_sums_[year]; }
    const Quarters& current_quarters() const { return current_sums_; }

    // Where the files of the data folder (a host path) differ from the model, one text per
    // customer wrong, at most `most` of them, then how many more.
    std::vector<std::string> differences(const std::string& data_folder, int most = 5) const;

  private:
    int pick(int low, int high);  // from low to high, both included
    bool chance(int percent);
    std::vector<AccountEntry> lines_of_month(std::int32_t customer, bool late,
                                             const std::string& date);
    void take_lines(std::int32_t customer, const std::vector<AccountEntry>& lines);

    std::mt19937_64 random_;
    ModelHistory kept_;
    std::vector<CustomerRecord> records_;
    std::vector<ModelLedgers> ledgers_;
    std::map<std::string, Quarters> history_sums_;
    Quarters current_sums_;
    long checks_written_ = 0;
};

}  // namespace varn::testing

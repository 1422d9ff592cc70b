#pragma once
// The month-end close of the ledgers: every customer's current account file appended, entry by
// entry unchanged, to the customer's history of the year and then deleted; in December the
// balance carried into a new history of the next year. It works over the file services and the
// command interpreter and shows nothing itself; the action draws the progress.
//
// A close neither loses nor copies twice an entry, whatever stops it. Customers are closed in
// batches. Before a batch is appended to, the journal MONTHEND.JNL of the data folder names, for
// each customer with entries, the year, the size its history had, and the length and checksum
// of the entries to be added; it is written by safe replacement. The appends of a batch are on
// the disk before any of its current account files is deleted. What an interrupted close left
// is settled from the journal: a customer whose current account file still starts with those
// entries has its history cut back to the size it had, so the entries are again only in the
// current account file and the next close copies them once. A current account file that is
// gone, or holds other entries (a new month's), was closed. The journal ends with its count of
// lines and its checksum; one that is not whole is neither taken at its word nor dropped: each
// customer is settled from its files.
//
//   MonthEndClose close(files, commands, data_path, {.year = "93", .next_year = "94"});
//   const CloseSummary summary = close.run(last_customer, [](std::int32_t n) { ... });
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/command_interpreter.h"
#include "platform/file_services.h"

namespace varn {

struct CloseYears {
    std::string year;       // "93": the history the month is closed into
    std::string next_year;  // "94": where December carries the balance
    bool december = false;
};

struct CloseSummary {
    bool settled = true;  // false: an interrupted close could not be settled; nothing was done
    // Current account files kept because their entries did not all reach the history.
    std::vector<std::int32_t> not_closed;
    // Passed over, nothing touched: a ledger file is too large to be one, so it is damaged.
    std::vector<std::int32_t> damaged;
    // December: closed, but the next year's history could not be written.
    std::vector<std::int32_t> not_carried;
    // Some history could not be put back; the journal stays for the next settling.
    bool journal_kept = false;
    // The journal of an earlier close was not whole; the customers were settled from their
    // files, and the journal kept as MONTHEND.BAD.
    bool journal_damaged = false;
};

// data path + "MONTHEND.JNL": there only while a close is unfinished.
std::string month_end_journal_name(const std::string& data_path);

struct SettleOutcome {
    // Nothing is left to settle (also when there was no journal); false leaves the journal as
    // it was.
    bool settled = true;
    // The journal could not be read whole (its own count and checksum): each customer from 0 to
    // the last was settled from what its files show, and the journal kept as MONTHEND.BAD.
    bool journal_damaged = false;
};

// Settles what an interrupted close into the history of years.year left, then removes the
// journal.
SettleOutcome settle_month_end(FileServices& files, const std::string& data_path,
                               const CloseYears& years, std::int32_t last_customer);

class MonthEndClose {
  public:
    MonthEndClose(FileServices& files, CommandRunner& commands, std::string data_path,
                  CloseYears years);

    // Settles an interrupted close, then closes customers 0 to last. progress(n) is called for
    // each customer in turn, just before its current account file is deleted.
    CloseSummary run(std::int32_t last_customer, const std::function<void(std::int32_t)>& progress);

    struct Customer;  // one customer's close, from planning to deleting

  private:
    void plan(Customer& customer);
    bool write_journal(const std::vector<Customer>& batch);
    void copy(Customer& customer, bool journaled);
    void carry_forward(Customer& customer);
    void finish(Customer& customer, bool synced, CloseSummary& summary);
    void put_back(const Customer& customer, CloseSummary& summary);

    FileServices& files_;
    CommandRunner& commands_;
    std::string data_path_;
    CloseYears years_;
    std::string journal_name_;
    std::vector<std::string> unsettled_;  // journal lines that must stay until settled
};

}  // namespace varn

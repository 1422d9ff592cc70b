#pragma once
// The day's payments, one after another as the checks lie on the desk: each is appended to the
// customer's current account file as the ledger form would save it, and the ones entered are
// kept to be added up against the deposit slip. Nothing here shows anything.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_services.h"
#include "records/account_entry.h"
#include "records/ledger_files.h"

namespace varn {

// The account entry's description: "Payment", then the note (a check number) after a blank,
// cut to the 35 characters of the field.
std::string payment_description(std::string_view note);

// What a payment is appended after: the last balance of the current account file when it
// holds an entry with amounts, else the opening balance, the last of the history year's file.
// ok, or the status of the first file that could not be read whole.
LedgerBalance balance_before_payment(FileServices& files, std::string_view data_path,
                                     std::string_view history_year, std::int32_t number);

struct Payment {
    std::int32_t customer = 0;
    std::string name{};  // as listed
    std::string date{};  // MM/DD/YY
    std::string note{};
    std::int32_t cents = 0;
};

struct EnteredPayment {
    Payment payment;
    AccountEntry entry;  // as written: its due is the balance after the payment
};

// The payments entered since the list was made, in order, and their total.
class PaymentsEntered {
  public:
    // Appends the payment to the customer's current account file, waiting until it is on the
    // disk. ok, and the payment is listed; otherwise the status of the file that could not be
    // read or written, and nothing is listed nor written.
    LedgerStatus enter(FileServices& files, std::string_view data_path,
                       std::string_view history_year, const Payment& payment);

    const std::vector<EnteredPayment>& list() const { return list_; }
    std::int32_t total() const { return total_; }

  private:
    std::vector<EnteredPayment> list_;
    std::int32_t total_ = 0;
};

}  // namespace varn

#pragma once
// The check of the books: every file read, and each thing that does not hold told, customer
// by customer. It changes nothing.
#include <cstdint>
#include <functional>
#include <string>

#include "books/book_sources.h"

namespace varn {

enum class FaultKind {
    due_not_running,          // an entry's due is not the due before it + billed - paid
    charge_missing,           // no monthly charge for a closed month of the year
    charge_twice,             // the monthly charge of a month posted more than once
    ledger_without_customer,  // a ledger file of a number the customer file does not have
    ledger_not_whole,         // a ledger file's size is not a whole number of entries
    ledger_fingerprint,       // entries of a ledger file bear another fingerprint
    ledger_unreadable,        // a ledger file that cannot be read to its end
    journal_present,          // an unfinished month end left its journal
    not_in_index,             // the selection by letter cannot find the customer
    customer_unreadable,      // a customer record that cannot be read or is damaged
    customer_file_not_whole,  // CUSTOMER.DAT's size is not a whole number of records
    bill_not_kept,            // a line of BILLS.REG not whole, or its bill's bytes not as kept
    invoice_gap,              // invoice numbers taken that no line of BILLS.REG holds
    invoice_twice,            // an invoice number on two bills of BILLS.REG
};

struct Finding {
    FaultKind kind;
    std::int32_t customer = -1;  // -1 for what belongs to the folder
    std::string text;            // what the owner is told
};

enum class CheckStatus {
    sound,         // everything holds
    faults_found,  // at least one finding
    cannot_read,   // the customer file could not be read: nothing was checked
};

// The folder's findings first (journal, customer file, index, files without customer, the
// register of the bills kept), then each customer's in number order.
CheckStatus check_books(const BookSources& sources,
                        const std::function<void(const Finding&)>& found);

// The sorted copy of the index that the selection by letter reads, in the current folder.
inline constexpr std::string_view sorted_index_name = "INDXSRTD";

}  // namespace varn

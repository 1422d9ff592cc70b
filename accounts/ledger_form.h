#pragma once
// The ledger form, shared by the current month and the history view: the customer's number,
// name and first street above ten lines of the working set, edited in place, page after page.
#include <cstdint>
#include <string>

#include "records/customer_record.h"
#include "records/ledger_files.h"
#include "screen/popups.h"
#include "screen/text_screen.h"

namespace varn {

// What the ledger shown is for: the current month is saved from it, a year's history only
// looked at.
enum class LedgerUse { editing, viewing };

// The positions of an amount typed into a ledger, billed, paid or due, as grouped money: the
// first is kept for the sign, so 9,999.99 is the most that is typed. A file's larger amount
// still shows, up to 99,999.99.
inline constexpr int ledger_amount_positions = 9;

// Shows page 0 and then each next page as long as the page before ends with a filled line, ten
// pages at most. What is typed lands in the working set; the key that ends a page is not
// examined and there is no way back to an earlier page. Editing, a page is not left while a
// line with an amount or a description has no date, since saving passes over such a line.
void show_ledger(TextScreen& screen, LedgerWorkingSet& ledger, std::int32_t customer_number,
                 const CustomerRecord& customer, LedgerUse use);

// The notice of a ledger file that is there but cannot be read to its end, or is too large to
// be a ledger: the file is left as it is and not shown. Until any key.
void tell_unreadable(Popups& popups, const std::string& file_name, LedgerStatus status);

}  // namespace varn

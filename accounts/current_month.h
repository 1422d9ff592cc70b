#pragma once
// Current month account maintenance: the operator picks customers one after another, edits
// each one's current account file in the ledger form, and every visit writes it back, sales
// tax computed afresh after each taxable line.
#include <cstdint>
#include <string>

#include "platform/file_services.h"
#include "records/ledger_files.h"
#include "screen/menu.h"

namespace varn {

struct App;

// The tax on an amount of cents: billed x rate + 0.5, cut toward zero, formed in double
// precision from the rate's 32-bit value (25 cents at .06 gives 1, -1000 gives -59).
std::int32_t sales_tax(std::int32_t billed, float rate);

// Writes the current account file anew from the working set: the filled lines in order, up to
// a run of ten empty lines, each taxable one followed by its "Tax charged" entry; the old tax
// entries are dropped. Dues run on from the opening balance (a note stores 0). The entries kept
// beyond the form's lines follow unchanged but for their dues. ok, or not_written with the
// old file whole.
LedgerStatus save_current_account_file(FileServices& files, const std::string& file_name,
                                       const LedgerWorkingSet& ledger, std::int32_t opening_balance,
                                       float rate);

// The menu action.
MenuOutcome update_current_month_accounts(App& app);

}  // namespace varn

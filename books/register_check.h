#pragma once
// The check of BILLS.REG, the register of the bills kept as issued: every line whole and its
// bill's bytes as they were kept, and the invoice numbers in the order they were issued without
// gaps or doubles (numbers run 10001 to 99999 and start again at 10001).
#include "books/book_check.h"

namespace varn {

// Tells each thing that does not hold; a folder without a register has nothing to tell.
void check_bill_register(const BookSources& sources,
                         const std::function<void(const Finding&)>& found);

}  // namespace varn

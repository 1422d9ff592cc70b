#pragma once
// The day's payments on the screen: a customer chosen as everywhere in the programs, the date,
// amount and note of the payment asked in a form, the balance after it told, and on leaving the
// list of the payments entered with their total, to compare with the deposit slip.
#include <string>
#include <vector>

#include "books/payments.h"
#include "screen/menu.h"

namespace varn {

struct App;

// The list's column head and rows, one per payment entered and the total, as shown.
std::string payment_column_head();
std::vector<std::string> payment_lines(const PaymentsEntered& entered);

MenuOutcome show_quick_payments(App& app);

}  // namespace varn

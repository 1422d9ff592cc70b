#pragma once
// The choice of customers that the labels and the customer report offer.
#include "screen/popups.h"

namespace varn {

enum class CustomerChoice { all, active_only, inactive_only };

// The pick list "Select one of the following!"; Esc counts as all customers.
CustomerChoice choose_customers(Popups& popups);

}  // namespace varn

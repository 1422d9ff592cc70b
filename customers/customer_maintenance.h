#pragma once
// The customer menu's actions over the customer form: adding customers one after the other,
// updating one chosen customer, and displaying chosen customers without storing anything.
// Every stored record is followed by its index line and a new sort of the index.
#include "screen/menu.h"

namespace varn {

struct App;

// The customer form over the record in memory and the current customer number, then sort_name
// and maintainer capitalised word by word. Whether it was left with Esc or Enter, everything
// typed stays in memory; the caller asks whether to store it.
void edit_customer(App& app);

// The menu actions; each stays in its menu.
MenuOutcome add_customers(App& app);
MenuOutcome update_customer(App& app);
MenuOutcome display_customers(App& app);

}  // namespace varn

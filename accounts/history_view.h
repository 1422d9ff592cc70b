#pragma once
// History account viewing: a two-digit year typed once, then each chosen customer's history
// account file of that year in the ledger form. Nothing typed there is kept; no file is
// written.
#include <string>

#include "screen/menu.h"

namespace varn {

struct App;

// The form that asks for the two-digit year of the history files, shown with what year holds
// (the current two-digit year); the key that ends it is not examined.
void ask_history_year(App& app, std::string& year);

MenuOutcome view_history_accounts(App& app);

}  // namespace varn

#pragma once
// History account viewing: a two-digit year typed once, then each chosen customer's history
// account file of that year in the ledger form. Nothing typed there is kept; no file is
// written.
#include "screen/menu.h"

namespace varn {

struct App;

MenuOutcome view_history_accounts(App& app);

}  // namespace varn

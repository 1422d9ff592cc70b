#pragma once
// History account viewing: a two-digit year typed once, then each chosen customer's history
// account file of that year in the ledger form. Nothing typed there is kept; no file is
// written.

namespace varn {

struct App;

// The menu action; returns 0.
int view_history_accounts(App& app);

}  // namespace varn

#pragma once
// End of month update, on the Month/Year end menu: every customer's month closed into the
// history (month_end_close.h), each customer named on the screen as it goes, then the month-end
// backup. Customers whose month could not be closed are named afterwards.

namespace varn {

struct App;

// True when it went on through the year-end backup to its end, as month_end_backup tells.
bool month_end_update(App& app);

// At start-up: a month end that was cut off is settled before any action can touch a ledger,
// and the operator is told to run it again. Nothing when none was cut off.
void settle_cut_off_month_end(App& app);

}  // namespace varn

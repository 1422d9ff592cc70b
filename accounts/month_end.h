#pragma once
// End of month update, on the Month/Year end menu: every customer's month closed into the
// history (month_end_close.h), each customer named on the screen as it goes, then the month-end
// backup. Customers whose month could not be closed are named afterwards.

namespace varn {

struct App;

// Returns 0.
int month_end_update(App& app);

}  // namespace varn

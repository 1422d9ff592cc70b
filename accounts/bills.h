#pragma once
// Bill printing, once a month before the month end: the current account files backed up, one
// bill per customer printed, and the monthly service charge posted once into each active
// customer's current account file.
#include "screen/menu.h"

namespace varn {

struct App;

// The menu action.
MenuOutcome print_bills(App& app);

}  // namespace varn

#pragma once
// Index build for customer file, on the Special programs menu.
#include "screen/menu.h"

namespace varn {

struct App;

// CUSTINDX.DAT written anew from every customer up to the first that cannot be read, INDXSRTD
// made again and the main screen redrawn. Stays in its menu.
MenuOutcome build_customer_index(App& app);

}  // namespace varn

#pragma once
// The export for the accountant on the screen: the folder and the year asked in a form, then
// what was written, or which file could not be.
#include "screen/menu.h"

namespace varn {

struct App;

MenuOutcome show_export(App& app);

}  // namespace varn

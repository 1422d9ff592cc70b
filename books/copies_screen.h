#pragma once
// The copies of the bills kept as issued on the screen: a bill found by invoice number,
// customer or month, then shown as its pages look, printed again as a copy, or written as a
// PDF; or a month's bills written as PDFs into a folder.
#include <string>

#include "screen/menu.h"

namespace varn {

struct App;

MenuOutcome show_bill_copies(App& app);

}  // namespace varn

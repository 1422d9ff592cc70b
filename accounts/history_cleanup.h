#pragma once
// Delete history accounts, on the Special menu: every history account file of one prior year,
// chosen by the operator, deleted with one DEL. The current year, or any year not before it,
// deletes nothing, which is how the operator backs out.

#include "screen/menu.h"

namespace varn {

struct App;

MenuOutcome delete_history_accounts(App& app);

}  // namespace varn

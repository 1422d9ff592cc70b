#pragma once
// The way back through the backups: the sets of drives A: and B: listed newest first with their
// date, what they hold and their count of files; the one chosen shown as what restoring it would
// change in the data folder; and on Yes the folder kept as a new set, then the set restored.
#include "screen/menu.h"

namespace varn {

struct App;

// end_program when a restore was begun and could not be finished: the next start finishes it,
// and nothing may work on the folder until then.
MenuOutcome show_restore(App& app);

}  // namespace varn

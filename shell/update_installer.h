#pragma once
// The program update installer: runs UPDATE from the update diskette with the program and data
// directories, then offers to end the program so the new version can be started.

#include "screen/menu.h"

namespace varn {

struct App;

// stay when the operator stays in the program, end_program when it must end so that the new
// version can be started.
MenuOutcome install_update(App& app);

}  // namespace varn

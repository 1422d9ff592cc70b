#pragma once
// The program update installer: runs UPDATE from the update diskette with the program and data
// directories, then offers to end the program so the new version can be started.

namespace varn {

struct App;

// The exit status of the program after an installed update; install_update returns it when
// the operator chooses to quit, and every menu up to the main loop passes it on.
constexpr int update_exit_status = 255;

// 0 when the operator stays in the program, update_exit_status when the program must end.
int install_update(App& app);

}  // namespace varn

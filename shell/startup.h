#pragma once
// The billing program's run: start-up, the main loop of menus, and the end.
#include <span>
#include <string>

#include "common/exit_status.h"

namespace varn {

struct App;
struct RunLocks;

struct Outcome {
    int status = exit_normal;
    std::string failure;  // the numbered message that ended the start-up, for standard error
};

// The start-up up to the main loop (main.hlp is looked for in the current directory, then in
// help_folders, as shipped_files.h says): main screen, date texts, configuration (with the
// customizer when it has no business name or fails its checks), derived texts, the lock of the
// data folder, history year, December flag and help. A failure status ends the program:
// exit_already_running when another copy holds the data folder, before any file in it is read.
Outcome start_up(App& app, std::span<const std::string> help_folders, RunLocks& locks);

// The main menu, until the operator answers Yes to leaving: exit_normal, or
// exit_after_update when an installed update ended the program.
int run_main_loop(App& app);

// The whole run: start-up, main loop and, after a normal end, CLS.
Outcome run_billing_program(App& app, std::span<const std::string> help_folders, RunLocks& locks);

}  // namespace varn

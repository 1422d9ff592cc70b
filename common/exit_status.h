#pragma once
// The billing program's exit statuses: what it ends with, and what the launcher that starts it
// tells the operator.

namespace varn {

constexpr int exit_normal = 0;
constexpr int exit_fatal_error = 1;           // a programming error stopped the program
constexpr int exit_no_terminal = 2;           // also a wrong option
constexpr int exit_configuration_failed = 3;  // E1001
constexpr int exit_help_missing = 4;          // E1000
constexpr int exit_already_running = 5;       // the folder or the data folder is in use
constexpr int exit_out_of_memory = 6;
constexpr int exit_restore_unfinished = 7;  // a restore cut off cannot be finished yet
constexpr int exit_after_update = 255;      // the new version is to be started

}  // namespace varn

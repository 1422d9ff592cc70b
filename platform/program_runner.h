#pragma once
// Outside programs, started without a shell: the command word names the program, its arguments
// go to it as an argument vector exactly as written.
#include <string>
#include <vector>

#include "platform/command_result.h"

namespace varn {

class FileServices;

// The host folder of the running executable; empty when it cannot be told.
std::string running_program_folder();

// The host path of the executable a command word names, found without regard to case:
// "A:UPDATE" in the current directory of A:, "SUB\PROG" from the current directory, and a bare
// "VARNBILL" in the current directory or else in program_folder (beside the running program).
// Empty when there is no such executable file.
std::string find_program(FileServices& files, const std::string& word,
                         const std::string& program_folder);

// Runs the program with working_folder as its current folder and waits for it to end: done,
// its non-zero exit status, the signal that ended it, or failed when it could not be started.
// Interrupt and quit keys reach the program, not the caller, while it runs.
CommandResult run_program(const std::string& path, const std::vector<std::string>& arguments,
                          const std::string& working_folder);

}  // namespace varn

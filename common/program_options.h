#pragma once
// The command line of the system's programs, read as Linux programs read theirs: --help and
// --version are answered on standard output and end the program with 0; a wrong word is told
// on standard error, naming it and pointing to --help, and ends the program with 2. Each
// program reads it first, before it locks a folder or opens the terminal, so it can be asked
// from a script or a pipe.
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varn {

// The status of a command line the program cannot use.
constexpr int exit_usage = 2;

// The version of the system, the one of its build.
std::string_view program_version();

struct ProgramOption {
    std::string_view name;     // as typed: "-o", "--png"
    bool takes_value = false;  // the next word is its value
};

struct ProgramInterface {
    std::string_view name;   // "varnprint", as in its messages
    std::string_view usage;  // the whole --help text, ending in a new line
    std::span<const ProgramOption> options = {};
    std::size_t least_operands = 0;
    std::size_t most_operands = 0;
    std::string_view missing_operand = {};  // said when there are too few: "no printer job named"
};

struct ProgramArguments {
    // Set when the program ends at once with it: 0 after --help or --version, exit_usage after
    // a mistake.
    std::optional<int> exit_status;
    std::vector<std::string> operands;
    std::vector<std::pair<std::string, std::string>> options;  // name and value, as given

    bool given(std::string_view option) const;
    // The value of the option's last use; empty when it was not given.
    std::string value(std::string_view option) const;
};

// Reads the words after the program's name in order. "--" ends the options: every word after
// it is an operand, even one that starts with "-".
ProgramArguments read_program_arguments(const ProgramInterface& program,
                                        std::span<const char* const> words, std::FILE* out,
                                        std::FILE* err);

// The same for main's argc and argv, on standard output and standard error.
ProgramArguments read_program_arguments(const ProgramInterface& program, int argc,
                                        const char* const* argv);

}  // namespace varn

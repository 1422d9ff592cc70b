#pragma once
// A command line taken apart as the DOS command interpreter took it: the command word, its
// arguments, the redirections "<name" and ">name", and a pipe into MORE. No character of it
// is special beyond these: ";", "$", quotes and blanks inside names are plain text.
#include <string>
#include <string_view>

namespace varn {

struct CommandLine {
    std::string word;       // as written: "SORT", "cd", "C:", "A:UPDATE"
    std::string arguments;  // the rest of the command, without blanks around it
    std::string input;      // the name after "<", or empty
    std::string output;     // the name after ">", or empty
    bool paged = false;     // "| MORE"
    std::string error;      // why the line cannot be carried out; empty when it can
};

// A word that starts with a built-in command (CD, CLS, DEL, MD, TYPE) followed by "\", "/" or "."
// is that command, and the rest of the word belongs to the arguments ("cd\", "cd..").
CommandLine parse_command_line(std::string_view text);

// What a command says when it names a drive that does not exist.
inline constexpr std::string_view invalid_drive = "Invalid drive";

// The text without the blanks and tabs around it.
std::string_view trimmed(std::string_view text);

}  // namespace varn

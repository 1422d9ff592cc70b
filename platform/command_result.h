#pragma once
// How a command line ended: what a caller needs to tell the user that it did not work, beyond
// the message the command interpreter has already shown.

namespace varn {

struct CommandResult {
    enum class End {
        done,         // it did what it says; a program ended with status 0
        failed,       // the interpreter's own command failed, or a program could not be started
        not_found,    // no such command or program ("Bad command or file name")
        exit_status,  // the program ended with the non-zero status in code
        signal,       // the signal numbered code ended the program
    };
    End end = End::done;
    int code = 0;

    bool ok() const { return end == End::done; }
    friend bool operator==(const CommandResult&, const CommandResult&) = default;
};

}  // namespace varn

#pragma once
// How the numbered messages and the failures of commands the program runs by itself are shown.
#include <string>
#include <string_view>

#include "platform/command_interpreter.h"
#include "program/messages.h"
#include "screen/popups.h"

namespace varn {

// A box message in a notice with the general failure text in a message box above it until Esc,
// then the notice removed; a notice message in a notice of its own until any key. The notice
// the caller had up is gone afterwards.
void show_message(Popups& popups, Message message);

// The failure box for any text: the text in the notice, the general failure text above it.
void report_failure(Popups& popups, std::string_view text);

// Runs a command line the program gives by itself. When it fails, a notice tells so with
// meaning, what the failure means for the user and what to do, until any key; the command's
// own messages stay on the screen behind it. True when the command did what it says.
bool run_command_or_tell(CommandRunner& commands, Popups& popups, const std::string& command_line,
                         std::string_view meaning);

}  // namespace varn

#pragma once
// VARNDOCS: the documents delivered with the billing program read or printed, and the billing
// program started, from one pick list. Every piece of work is a command line for the command
// interpreter; the launcher itself reads and writes no file.
#include "platform/command_interpreter.h"
#include "screen/popups.h"
#include "screen/text_screen.h"

namespace varn {

// Clears the screen, sets the launcher's translation table for the display and draws the title
// bar and the shading.
void draw_launcher_screen(TextScreen& screen);

// CLS, then the document list over the launcher screen until QUIT or Esc, then CLS. Each choice
// clears the screen and runs its command; what a document command printed stays until a key is
// pressed. Results of commands, the billing program's exit status among them, are ignored.
void run_launcher(Popups& popups, CommandRunner& commands);

}  // namespace varn

#pragma once
// The services a context runs on, and the one way they are put together. main builds them over
// the host's files, the printer device, the clock and the terminal; a test or a benchmark over
// its own folder, a fixed clock, scripted keys and a capturing printer.
//
//   ContextServices context({.names = names, .files = files, .printer = printer,
//                            .clock = clock},
//                           keys, folder);
//   App app{context.services()};
#include <string>

#include "platform/clock.h"
#include "platform/command_interpreter.h"
#include "platform/dos_names.h"
#include "platform/file_services.h"
#include "platform/printer.h"
#include "platform/terminal.h"
#include "screen/keys.h"
#include "screen/popups.h"
#include "screen/text_screen.h"

namespace varn {

// The services of one context, owned by whoever built it.
struct Services {
    DosNames& names;
    FileServices& files;
    CommandRunner& commands;
    Printer& printer;
    const Clock& clock;
    TextScreen& screen;  // with its key source, translation table and help hook
    Popups& popups;      // the one notice of the run
};

// What the builder of a context brings; the rest is made over it.
struct BaseServices {
    DosNames& names;
    FileServices& files;
    Printer& printer;
    const Clock& clock;
};

// The screen over a key source or a terminal, the pop-ups on it and the command interpreter
// (which looks for programs in program_folder), made over the base services; they live as long
// as this object.
class ContextServices {
  public:
    ContextServices(const BaseServices& base, KeySource& keys, const std::string& program_folder);
    ContextServices(const BaseServices& base, Terminal& terminal,
                    const std::string& program_folder);
    ContextServices(const ContextServices&) = delete;
    ContextServices& operator=(const ContextServices&) = delete;

    Services services() { return services(base_.printer, interpreter); }
    // The same with another printer and the commands going to a runner of the caller's, which
    // may hand them on to the interpreter.
    Services services(Printer& printer, CommandRunner& commands);

    TextScreen screen;
    Popups popups{screen};
    CommandInterpreter interpreter;

  private:
    BaseServices base_;
};

}  // namespace varn

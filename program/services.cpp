/*
 * Builds the screen and command interpreter over the base services and hands them out as one
 * bundle of references, valid only while the context lives.
 */
#include "program/services.h"

namespace varn {

// base_ is declared last and so initialised last; the interpreter must take its services from the
// parameter instead.
ContextServices::ContextServices(const BaseServices& base, KeySource& keys,
                                 const std::string& program_folder)
    : screen(keys), interpreter(base.files, screen, base.printer, program_folder), base_(base) {}

ContextServices::ContextServices(const BaseServices& base, Terminal& terminal,
                                 const std::string& program_folder)
    : screen(terminal),
      interpreter(base.files, screen, base.printer, program_folder),
      base_(base) {}

Services ContextServices::services(Printer& printer, CommandRunner& commands) {
    return {.names = base_.names,
            .files = base_.files,
            .commands = commands,
            .printer = printer,
            .clock = base_.clock,
            .screen = screen,
            .popups = popups};
}

}  // namespace varn

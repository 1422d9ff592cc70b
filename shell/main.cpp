// varnbill: the billing program on the real terminal.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "platform/clock.h"
#include "platform/dos_names.h"
#include "platform/file_services.h"
#include "platform/printer.h"
#include "platform/program_runner.h"
#include "platform/shipped_files.h"
#include "platform/terminal.h"
#include "program/app.h"
#include "program/services.h"
#include "shell/single_instance.h"
#include "shell/startup.h"

int main() {
    using namespace varn;
    std::error_code error;
    const std::string start_folder = std::filesystem::current_path(error).string();
    if (error) {
        std::fprintf(stderr, "VARNBILL cannot tell its working folder: %s\n",
                     error.message().c_str());
        return exit_fatal_error;
    }
    // Before anything is read or written: a second copy leaves every file alone.
    const FolderLock lock(start_folder);
    if (lock.state() != FolderLock::State::held) {
        std::fprintf(stderr, "%s\n", lock.complaint(start_folder).c_str());
        return exit_already_running;
    }

    DosNames names = DosNames::from_environment(start_folder);
    const auto files = make_host_file_services(names);
    const auto printer = make_printer_from_environment(start_folder);
    const SystemClock clock;

    const auto terminal = open_terminal();
    if (!terminal) {
        std::fprintf(stderr, "VARNBILL needs a terminal to run in.\n");
        return exit_no_terminal;
    }
    const std::string program_folder = running_program_folder();
    ContextServices context({.names = names, .files = *files, .printer = *printer, .clock = clock},
                            *terminal, program_folder);
    context.screen.set_fatal_error([](const std::string& message) {
        restore_terminal();
        std::fprintf(stderr, "%s\n", message.c_str());
        std::exit(exit_fatal_error);
    });
    App app{context.services()};
    Outcome outcome;
    try {
        outcome = run_billing_program(app, shipped_folders(program_folder));
    } catch (const std::bad_alloc&) {
        // The one place running out of memory is met: whatever was on the screen, the
        // terminal goes back to the shell with the reason the program stopped.
        outcome = {exit_out_of_memory, "VARNBILL ran out of memory."};
    }

    // The failure box is gone with the terminal; the shell keeps the message.
    restore_terminal();
    if (!outcome.failure.empty()) std::fprintf(stderr, "%s\n", outcome.failure.c_str());
    return outcome.status;
}

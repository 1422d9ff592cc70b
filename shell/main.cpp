// varnbill: the billing program on the real terminal.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>

#include "common/program_options.h"
#include "platform/clock.h"
#include "platform/dos_names.h"
#include "platform/file_services.h"
#include "platform/printer.h"
#include "platform/program_runner.h"
#include "platform/shipped_files.h"
#include "platform/terminal.h"
#include "program/app.h"
#include "program/services.h"
#include "program/single_instance.h"
#include "shell/startup.h"

namespace {

constexpr std::string_view usage =
    "Usage: varnbill [--help | --version]\n"
    "The monthly billing program of a small route-service business: customers,\n"
    "their ledgers with sales tax, bills, the month and year end, backups, labels\n"
    "and reports. It runs in a text terminal of at least 80 x 25 and works on the\n"
    "files of the folder it is started in (drive C:), which it makes on first use.\n"
    "One copy at a time works on a folder.\n"
    "\n"
    "  --help     show this text and end\n"
    "  --version  show the version and end\n"
    "\n"
    "Environment:\n"
    "  VARN_DRIVE_A .. VARN_DRIVE_Z  the folder a drive letter stands for (C: the\n"
    "                 start folder; A: and B: the folders A and B in it)\n"
    "  VARN_PRINTER   where printouts go: a file or device, a folder, NAME.pdf, or\n"
    "                 |command (the folder PRINT in the start folder when not set)\n"
    "  NO_COLOR       when set, the screen is shown as on a monochrome display\n"
    "\n"
    "Exit status: 0 normal end, 255 after an installed program update,\n"
    "1 internal error, 2 no terminal or a wrong option, 3 the settings file\n"
    "$CMIZER.DAT can be neither opened nor made, 4 no help file MAIN.HLP,\n"
    "5 the folder is in use by another copy, 6 out of memory.\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace varn;
    // Answered before the folder is locked or the terminal opened, so a second copy or a
    // script without a terminal can still ask.
    const ProgramArguments arguments =
        read_program_arguments({.name = "varnbill", .usage = usage}, argc, argv);
    if (arguments.exit_status) return *arguments.exit_status;

    std::error_code error;
    const std::string start_folder = std::filesystem::current_path(error).string();
    if (error) {
        std::fprintf(stderr, "VARNBILL cannot tell its working folder: %s\n",
                     error.message().c_str());
        return exit_fatal_error;
    }
    // Before anything is read or written: a second copy leaves every file alone.
    RunLocks locks(start_folder);
    if (locks.start.state() != FolderLock::State::held) {
        std::fprintf(stderr, "%s\n", locks.start.complaint(start_folder).c_str());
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
        outcome = run_billing_program(app, shipped_folders(program_folder), locks);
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

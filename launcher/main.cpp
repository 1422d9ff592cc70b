// varndocs: the document launcher on the real terminal.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/program_options.h"
#include "launcher/launcher.h"
#include "platform/command_interpreter.h"
#include "platform/dos_names.h"
#include "platform/file_services.h"
#include "platform/printer.h"
#include "platform/program_runner.h"
#include "platform/shipped_files.h"
#include "platform/terminal.h"
#include "screen/popups.h"
#include "screen/text_screen.h"

namespace {

constexpr int exit_fatal_error = 1;
constexpr int exit_no_terminal = 2;

constexpr std::string_view usage =
    "Usage: varndocs [--help | --version]\n"
    "The document launcher of the billing program: reads or prints the documents\n"
    "that come with it (README, HISTORY.DOC, PACKING.LST, TUTORIAL.DOC) and runs\n"
    "varnbill in the same folder. It runs in a text terminal of at least 80 x 25.\n"
    "The documents are looked for in the folder it is started in, then beside the\n"
    "program, then in the installed data folder.\n"
    "\n"
    "  --help     show this text and end\n"
    "  --version  show the version and end\n"
    "\n"
    "Environment: VARN_DRIVE_A .. VARN_DRIVE_Z, VARN_PRINTER and NO_COLOR, as for\n"
    "varnbill (see varnbill --help).\n"
    "\n"
    "Exit status: 0 normal end, 1 internal error, 2 no terminal or a wrong option.\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace varn;
    // Answered before the terminal is opened, so a script without one can still ask.
    const ProgramArguments arguments =
        read_program_arguments({.name = "varndocs", .usage = usage}, argc, argv);
    if (arguments.exit_status) return *arguments.exit_status;

    std::error_code error;
    const std::string start_folder = std::filesystem::current_path(error).string();
    if (error) {
        std::fprintf(stderr, "VARNDOCS cannot tell its working folder: %s\n",
                     error.message().c_str());
        return exit_fatal_error;
    }
    DosNames names = DosNames::from_environment(start_folder);
    const auto files = make_host_file_services(names);
    const auto printer = make_printer_from_environment(start_folder);

    const auto terminal = open_terminal();
    if (!terminal) {
        std::fprintf(stderr, "VARNDOCS needs a terminal to run in.\n");
        return exit_no_terminal;
    }
    // A fatal error of the kit gives the terminal back, prints its message and ends with 1.
    TextScreen screen(*terminal);
    Popups popups(screen);
    // The documents are found beside the program or in the installed data folder when the
    // working folder has none; the billing program is found beside the launcher.
    const std::string program_folder = running_program_folder();
    CommandInterpreter commands(*files, screen, *printer, program_folder,
                                shipped_folders(program_folder));
    run_launcher(popups, commands);
    return 0;
}

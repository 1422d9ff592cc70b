// varndocs: the document launcher on the real terminal.
#include <cstdio>
#include <filesystem>
#include <string>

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

}  // namespace

int main() {
    using namespace varn;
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

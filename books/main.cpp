// varnbooks: the books of the billing program's folder, on the terminal or as commands.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "books/books_command.h"
#include "books/books_menu.h"
#include "books/books_startup.h"
#include "common/program_options.h"
#include "platform/clock.h"
#include "platform/command_interpreter.h"
#include "platform/dos_names.h"
#include "platform/file_services.h"
#include "platform/printer.h"
#include "platform/program_runner.h"
#include "platform/shipped_files.h"
#include "platform/terminal.h"
#include "program/app.h"
#include "program/services.h"
#include "program/single_instance.h"
#include "screen/keys.h"
#include "screen/popups.h"
#include "screen/text_screen.h"

namespace {

constexpr std::string_view usage =
    "Usage: varnbooks [COMMAND] | --help | --version\n"
    "The books of the billing program's folder: who owes what and for how long, a\n"
    "check that the files hold, the sales tax of a period, and an export for the\n"
    "accountant. Without a command it runs in a text terminal of at least 80 x 25;\n"
    "a command prints to standard output. It reads $CMIZER.DAT of the folder it is\n"
    "started in and changes no file of the billing program. It and the billing\n"
    "program never work on one folder at once.\n"
    "\n"
    "Commands:\n"
    "  owes              who owes what, by age of the charges, as CSV\n"
    "  check             what does not hold in the files, one line each\n"
    "  tax FROM TO       the sales tax of the months FROM to TO (11/93 02/94), as CSV\n"
    "  export DIR [YEAR] customers.csv, entries.csv, quarters.csv and books.xlsx of\n"
    "                    the year (the current one) into the folder DIR\n"
    "  bills MONTH --pdf DIR\n"
    "                    the bills of the month (03/93) as they were issued, one PDF\n"
    "                    each, into the folder DIR: 10042-000017-Smith John.pdf\n"
    "\n"
    "  --help     show this text and end\n"
    "  --version  show the version and end\n"
    "\n"
    "Environment: VARN_DRIVE_A .. VARN_DRIVE_Z, VARN_PRINTER and NO_COLOR, as for\n"
    "varnbill.\n"
    "\n"
    "Exit status: 0 normal end (check: all holds), 1 the check found something,\n"
    "2 the files could not be read or written, no terminal, or wrong words,\n"
    "3 no $CMIZER.DAT, 4 no help file MAIN.HLP, 5 the folder is in use, 6 out of\n"
    "memory.\n";

void to_stdout(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void to_stderr(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

// The host services of one run, from which its context is made.
struct Run {
    explicit Run(const std::string& start_folder)
        : names(varn::DosNames::from_environment(start_folder)),
          files(varn::make_host_file_services(names)),
          printer(varn::make_printer_from_environment(start_folder)) {}

    varn::BaseServices base() {
        return {.names = names, .files = *files, .printer = *printer, .clock = clock};
    }

    varn::DosNames names;
    std::unique_ptr<varn::FileServices> files;
    std::unique_ptr<varn::Printer> printer;
    const varn::SystemClock clock;
};

// A folder a command is given as a host path, so that a relative one is taken from the folder
// the command was started in, as a shell user means it.
std::string absolute_host_folder(const std::string& folder) {
    if (folder.starts_with("/")) return folder;
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(folder, error);
    return error ? folder : path.lexically_normal().string();
}

// The command's words, the export's folder and the --pdf folder made host paths; --pdf and its
// folder last.
std::vector<std::string> command_words(const varn::ProgramArguments& arguments) {
    std::vector<std::string> words = arguments.operands;
    if (words.size() >= 2 && words[0] == "export") words[1] = absolute_host_folder(words[1]);
    if (arguments.given("--pdf")) {
        words.push_back("--pdf");
        words.push_back(absolute_host_folder(arguments.value("--pdf")));
    }
    return words;
}

constexpr varn::ProgramOption options[] = {{.name = "--pdf", .takes_value = true}};

}  // namespace

int main(int argc, char** argv) {
    using namespace varn;
    const ProgramArguments arguments = read_program_arguments(
        {.name = "varnbooks", .usage = usage, .options = options, .most_operands = 3}, argc, argv);
    if (arguments.exit_status) return *arguments.exit_status;

    std::error_code error;
    const std::string start_folder = std::filesystem::current_path(error).string();
    if (error) {
        std::fprintf(stderr, "varnbooks cannot tell its working folder: %s\n",
                     error.message().c_str());
        return exit_fatal_error;
    }
    // Before anything is read: a folder another program works on is left alone.
    RunLocks locks(start_folder);
    if (locks.start.state() != FolderLock::State::held) {
        const std::string complaint = locks.start.state() == FolderLock::State::busy
                                          ? folder_in_use(start_folder)
                                          : locks.start.complaint(start_folder);
        std::fprintf(stderr, "%s\n", complaint.c_str());
        return exit_already_running;
    }
    Run run(start_folder);
    const std::string program_folder = running_program_folder();

    try {
        if (!arguments.operands.empty() || arguments.given("--pdf")) {
            ScriptedKeys no_keys;
            ContextServices context(run.base(), no_keys, program_folder);
            App app{context.services()};
            const BooksStart start = start_books(app, locks);
            if (start.status != exit_normal) {
                std::fprintf(stderr, "%s\n", start.failure.c_str());
                return start.status;
            }
            if (!start.notice.empty())
                std::fprintf(stderr, "varnbooks: %s\n", start.notice.c_str());
            return run_books_command(app, command_words(arguments), to_stdout, to_stderr);
        }

        const auto terminal = open_terminal();
        if (!terminal) {
            std::fprintf(stderr, "varnbooks needs a terminal to run in, or a command.\n");
            return exit_no_terminal;
        }
        ContextServices context(run.base(), *terminal, program_folder);
        context.screen.set_fatal_error([](const std::string& message) {
            restore_terminal();
            std::fprintf(stderr, "%s\n", message.c_str());
            std::exit(exit_fatal_error);
        });
        App app{context.services()};
        BooksStart start = start_books(app, locks);
        if (start.status == exit_normal) {
            start.status = run_books_screens(app, shipped_folders(program_folder), start.notice);
            if (start.status == exit_help_missing)
                start.failure = "varnbooks: no help file MAIN.HLP.";
        }
        restore_terminal();
        if (!start.failure.empty()) std::fprintf(stderr, "%s\n", start.failure.c_str());
        return start.status;
    } catch (const std::bad_alloc&) {
        restore_terminal();
        std::fprintf(stderr, "varnbooks ran out of memory.\n");
        return exit_out_of_memory;
    }
}

#pragma once
// The DOS command interpreter of the programs. It takes the command lines they build, word for
// word, and carries them out without any shell: CLS, drive changes ("C:"), CD, MD, DEL, SORT,
// TYPE, PRINT, PAUSE, BACKUP and RESTORE inside the program; any other word runs the program it
// names, with its arguments as an argument vector. "<name" and ">name" redirect a command's input
// and output, and "| MORE" pages its text. Where DOS had a message for a failure, it is the one
// shown
// ("File not found", "Bad command or file name").
#include <string>
#include <vector>

#include "platform/command_result.h"

namespace varn {

class Console;
class FileServices;
class Printer;

// The command interpreter as its callers see it; tests put a recording one in its place.
class CommandRunner {
  public:
    virtual ~CommandRunner() = default;
    // Carries out one command line and tells how it ended.
    virtual CommandResult run(const std::string& command_line) = 0;
};

class CommandInterpreter : public CommandRunner {
  public:
    // Names are those of files.names(); program_folder is the host folder of the running
    // program, where programs are looked for after the current directory. A file that TYPE or
    // PRINT names without a folder, and that the current directory lacks, is looked for in
    // text_folders (as shipped_files.h finds it), as DOS's APPEND let data files of other
    // folders be found.
    CommandInterpreter(FileServices& files, Console& console, Printer& printer,
                       std::string program_folder, std::vector<std::string> text_folders = {});
    CommandResult run(const std::string& command_line) override;

  private:
    FileServices& files_;
    Console& console_;
    Printer& printer_;
    std::string program_folder_;
    std::vector<std::string> text_folders_;
};

// Keeps every command line it is given, and hands each on to next when there is one.
class RecordingCommandRunner : public CommandRunner {
  public:
    explicit RecordingCommandRunner(CommandRunner* next = nullptr) : next_(next) {}
    CommandResult run(const std::string& command_line) override;
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    CommandRunner* next_;
    std::vector<std::string> lines_;
};

}  // namespace varn

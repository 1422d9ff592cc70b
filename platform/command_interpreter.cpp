#include "platform/command_interpreter.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backup.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/console_text.h"
#include "platform/dos_names.h"
#include "platform/dos_sort.h"
#include "platform/file_services.h"
#include "platform/key_codes.h"
#include "platform/printer.h"
#include "platform/program_runner.h"
#include "platform/shipped_files.h"

namespace varn {
namespace {

constexpr std::string_view file_not_found = "File not found";
constexpr std::string_view missing_parameter = "Required parameter missing";
constexpr CommandResult command_failed{CommandResult::End::failed};
constexpr std::string_view insufficient_memory = "Insufficient memory";

std::vector<std::string> words_of(std::string_view text) {
    std::vector<std::string> words;
    while (!(text = trimmed(text)).empty()) {
        const std::size_t cut = std::min(text.find_first_of(" \t"), text.size());
        words.emplace_back(text.substr(0, cut));
        text.remove_prefix(cut);
    }
    return words;
}

std::string_view read_failure(FileStatus status) {
    if (status == FileStatus::not_found) return file_not_found;
    if (status == FileStatus::denied) return "Access denied";
    return "Read fault";
}

// What a built-in command works with.
struct Job {
    FileServices& files;
    Printer& printer;
    Console& console;
    ConsoleText& screen;  // messages, and the output when it is not redirected
    const std::string& arguments;
    std::span<const std::string> text_folders;
    File* input;                   // the redirected input, or nullptr
    const std::string& output;     // the name of the redirected output, or empty
    FileReplacement* output_file;  // the redirected output, or nullptr

    DosNames& names() { return files.names(); }
    void write(std::string_view bytes) {
        if (output_file != nullptr) {
            output_file->write(bytes);
        } else {
            screen.write(bytes);
        }
    }
    int fail(std::string_view message) {
        screen.line(message);
        return 1;
    }
};

int clear_screen(Job& job) {
    job.console.clear();
    return 0;
}

// "CD" or "CD X:" shows the current directory; "CD path" changes it.
int change_directory(Job& job) {
    const std::string& path = job.arguments;
    if (path.empty() || drive_letter(path) != 0) {
        const char drive = path.empty() ? job.names().current_drive() : drive_letter(path);
        if (job.names().drive_folder(drive).empty()) return job.fail(invalid_drive);
        job.write(std::string{drive, ':'} + job.names().current_directory(drive) + "\r\n");
        return 0;
    }
    return job.names().change_directory(path) ? 0 : job.fail("Invalid directory");
}

int make_directory(Job& job) {
    if (job.arguments.empty()) return job.fail(missing_parameter);
    return job.files.make_directory(job.arguments) == 0 ? 0
                                                        : job.fail("Unable to create directory");
}

// A folder is never deleted, so a name that ends in a folder deletes nothing.
int delete_files(Job& job) {
    const std::string& name = job.arguments;
    if (name.empty()) return job.fail(missing_parameter);
    if (!has_wildcard(name)) {
        if (!job.files.exists(name)) return job.fail(file_not_found);
        return job.files.remove(name) == 0 ? 0 : job.fail("Access denied");
    }
    const std::string folder = split_folder(name).first;
    bool found = false;
    bool failed = false;
    for (const DirectoryEntry& entry : job.files.list(name)) {
        if (entry.is_directory) continue;
        found = true;
        if (job.files.remove(folder + entry.name) != 0) {
            job.screen.line("Access denied - " + entry.name);
            failed = true;
        }
    }
    if (!found) return job.fail(file_not_found);
    return failed ? 1 : 0;
}

// "SORT [/+n]" with its input redirected; the sorted lines go to the output.
int sort_input(Job& job) {
    std::size_t column = 1;
    for (const std::string& word : words_of(job.arguments)) {
        const std::string_view number =
            word.starts_with("/+") ? std::string_view(word).substr(2) : std::string_view();
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), column);
        if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
            column == 0) {
            return job.fail("Invalid switch - " + word);
        }
    }
    if (job.input == nullptr) return job.fail(missing_parameter);
    // The runs of a large input lie beside the output, or in the current directory.
    const std::string work_name = job.output.empty() ? "SORTWORK" : job.output;
    switch (sort_file(job.files, *job.input, column, work_name, SortLimits{},
                      [&job](std::string_view line) { job.write(line); })) {
        case SortResult::sorted:
            return 0;
        case SortResult::unreadable:
            return job.fail(read_failure(job.input->status()));
        case SortResult::no_disk_space:
            return job.fail("Insufficient disk space");
        case SortResult::no_memory:
            break;
    }
    return job.fail(insufficient_memory);
}

// The file the arguments name: a plain name the current directory lacks may be in a text folder.
std::string named_file(Job& job) {
    const std::string& name = job.arguments;
    if (job.text_folders.empty() || has_wildcard(name) || !split_folder(name).first.empty()) {
        return name;
    }
    const std::string found = find_shipped_file(job.files, name, job.text_folders);
    return found.empty() ? name : found;
}

// The whole file; false, with DOS's message shown, when it cannot be read.
bool read_named_file(Job& job, const std::string& name, std::string& bytes) {
    if (name.empty()) {
        job.fail(missing_parameter);
        return false;
    }
    const FileStatus status = read_file(job.files, name, bytes);
    if (status != FileStatus::ok) job.fail(read_failure(status));
    return status == FileStatus::ok;
}

int type_file(Job& job) {
    std::string bytes;
    if (!read_named_file(job, named_file(job), bytes)) return 1;
    // A text ends at Ctrl+Z, where DOS editors closed it.
    job.write(std::string_view(bytes).substr(0, bytes.find('\x1a')));
    return 0;
}

int print_file(Job& job) {
    const std::string name = named_file(job);
    std::string bytes;
    if (!read_named_file(job, name, bytes)) return 1;
    job.printer.write(bytes);
    job.printer.end_job();
    if (!job.printer.ok()) {
        return job.fail(
            "Errors on list device indicate that it may be off-line.  Please check it.");
    }
    const auto [folder, leaf] = split_folder(name);
    job.screen.line(job.names().absolute_folder(folder) + leaf + " is currently being printed");
    return 0;
}

// What the commands before it printed stays on the screen until a key is pressed.
int pause(Job& job) {
    job.console.write_prompt("Press any key to continue . . .");
    while (job.console.wait_key() == key::resize) {
    }
    return 0;
}

int backup(Job& job) {
    return backup_command(job.files, job.arguments,
                          [&job](std::string_view line) { job.screen.line(line); });
}

int restore(Job& job) {
    return restore_command(job.files, job.arguments,
                           [&job](std::string_view line) { job.screen.line(line); });
}

using BuiltIn = int (*)(Job&);

constexpr std::pair<std::string_view, BuiltIn> built_ins[] = {
    {"BACKUP", backup},     {"CD", change_directory}, {"CLS", clear_screen}, {"DEL", delete_files},
    {"MD", make_directory}, {"PAUSE", pause},         {"PRINT", print_file}, {"RESTORE", restore},
    {"SORT", sort_input},   {"TYPE", type_file},
};

BuiltIn find_built_in(std::string_view word) {
    for (const auto& [name, command] : built_ins) {
        if (same_text(word, name)) return command;
    }
    return nullptr;
}

struct Services {
    FileServices& files;
    Console& console;
    Printer& printer;
    const std::string& program_folder;
    std::span<const std::string> text_folders;
};

// The output of a built-in goes to the screen, or into its output file, which takes the place of
// the old one only when the command has succeeded; a failed command leaves it as it was.
int run_built_in(Services& services, BuiltIn command, const CommandLine& line,
                 ConsoleText& screen) {
    std::unique_ptr<File> input;
    if (!line.input.empty()) {
        input = services.files.open(line.input, OpenMode::read);
        if (input == nullptr) {
            screen.line(read_failure(services.files.status()));
            return 1;
        }
    }
    // Only SORT's outputs are redirected, work files the program makes again, so they are not
    // flushed to the disk.
    std::optional<FileReplacement> output;
    if (!line.output.empty()) output.emplace(services.files, line.output, Durability::work_file);
    Job job{services.files, services.printer, services.console,
            screen,         line.arguments,   services.text_folders,
            input.get(),    line.output,      output ? &*output : nullptr};
    int result = 1;
    try {
        result = command(job);
    } catch (const std::bad_alloc&) {
        // A file too large to hold: the command fails as DOS's did, the program goes on.
        screen.line(insufficient_memory);
    }
    if (result != 0 || !output) return result;
    if (output->commit() == 0) return 0;
    screen.line("File creation error");
    return 1;
}

// An outside program has the terminal to itself while it runs.
CommandResult run_outside(Services& services, const CommandLine& line, ConsoleText& screen) {
    const std::string path = find_program(services.files, line.word, services.program_folder);
    if (path.empty()) {
        screen.line("Bad command or file name");
        return {CommandResult::End::not_found};
    }
    if (line.paged || !line.input.empty() || !line.output.empty()) {
        screen.line("A program's input and output cannot be redirected");
        return command_failed;
    }
    services.console.release_terminal();
    const CommandResult result =
        run_program(path, words_of(line.arguments), services.files.names().current_folder());
    services.console.take_back_terminal();
    if (result.end == CommandResult::End::failed) screen.line("Cannot run " + line.word);
    return result;
}

CommandResult carry_out(Services& services, const CommandLine& line, ConsoleText& screen) {
    if (!line.error.empty()) {
        screen.line(line.error);
        return command_failed;
    }
    if (line.word.empty()) return {};
    if (const char drive = drive_letter(line.word)) {
        if (services.files.names().set_current_drive(drive)) return {};
        screen.line(invalid_drive);
        return command_failed;
    }
    if (const BuiltIn command = find_built_in(line.word)) {
        return run_built_in(services, command, line, screen) == 0 ? CommandResult{}
                                                                  : command_failed;
    }
    return run_outside(services, line, screen);
}

}  // namespace

CommandInterpreter::CommandInterpreter(FileServices& files, Console& console, Printer& printer,
                                       std::string program_folder,
                                       std::vector<std::string> text_folders)
    : files_(files),
      console_(console),
      printer_(printer),
      program_folder_(std::move(program_folder)),
      text_folders_(std::move(text_folders)) {}

CommandResult CommandInterpreter::run(const std::string& command_line) {
    const CommandLine line = parse_command_line(command_line);
    ConsoleText screen(console_, line.paged);
    Services services{files_, console_, printer_, program_folder_, text_folders_};
    const CommandResult result = carry_out(services, line, screen);
    screen.finish();
    return result;
}

CommandResult RecordingCommandRunner::run(const std::string& command_line) {
    lines_.push_back(command_line);
    return next_ == nullptr ? CommandResult{} : next_->run(command_line);
}

}  // namespace varn

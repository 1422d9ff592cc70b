/*
 * Finds the host program that a command word stands for and runs it to its end. The lookup tries
 * the host path of the word first and then, for a bare word, the folder given by the caller; an
 * empty string means nothing was found. Running forks a child that changes folder and executes the
 * program, while the parent ignores the interrupt keys and waits. A pipe between the two tells a
 * program that could not be started from one that ran and ended with an error status.
 */
#include "platform/program_runner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <system_error>

#include "platform/dos_names.h"
#include "platform/file_services.h"

namespace varn {

// Reads the Linux link to the running executable. On failure the result is empty, which
// beside_program() takes as no folder to search.
std::string running_program_folder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

namespace {

bool is_executable(const std::string& path) {
    struct stat info {};
    // The regular file test matters because folders usually carry execute permission too.
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

std::string beside_program(FileServices& files, const std::string& word,
                           const std::string& program_folder) {
    if (program_folder.empty()) return {};
    const std::string folder = program_folder.back() == '/' ? program_folder : program_folder + "/";
    for (const DirectoryEntry& entry : files.list(folder + word)) {
        // The name is taken as the listing spells it, not as the word was typed.
        if (!entry.is_directory) return folder + entry.name;
    }
    return {};
}

// Takes the interrupt and quit keys away from the caller while a program runs, as a DOS
// program had the keyboard to itself.
class IgnoredInterrupts {
  public:
    // Saves the old handling as it sets the new one, so restore() can put back exactly what the
    // caller had.
    IgnoredInterrupts() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGINT, &ignore, &old_interrupt_);
        ::sigaction(SIGQUIT, &ignore, &old_quit_);
    }
    ~IgnoredInterrupts() { restore(); }
    IgnoredInterrupts(const IgnoredInterrupts&) = delete;
    IgnoredInterrupts& operator=(const IgnoredInterrupts&) = delete;
    // Safe between fork and exec.
    void restore() const {
        ::sigaction(SIGINT, &old_interrupt_, nullptr);
        ::sigaction(SIGQUIT, &old_quit_, nullptr);
    }

  private:
    struct sigaction old_interrupt_ {};
    struct sigaction old_quit_ {};
};

constexpr CommandResult not_started{CommandResult::End::failed};

CommandResult wait_for(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        // A signal handled during the wait interrupts it without the child having ended, so the
        // wait is repeated.
        if (errno != EINTR) return not_started;
    }
    if (WIFSIGNALED(status)) return {CommandResult::End::signal, WTERMSIG(status)};
    if (!WIFEXITED(status)) return not_started;
    if (WEXITSTATUS(status) == 0) return {};
    return {CommandResult::End::exit_status, WEXITSTATUS(status)};
}

}  // namespace

std::string find_program(FileServices& files, const std::string& word,
                         const std::string& program_folder) {
    if (word.empty() || has_wildcard(word)) return {};
    const std::string here = files.names().host_path(word);
    if (is_executable(here)) return here;
    // A word with a folder or drive in it, such as TOOLS\FMT, already says where to look, so the
    // second place is not tried.
    if (word.find_first_of("\\/:") != std::string::npos) return {};
    const std::string beside = beside_program(files, word, program_folder);
    return is_executable(beside) ? beside : std::string();
}

CommandResult run_program(const std::string& path, const std::vector<std::string>& arguments,
                          const std::string& working_folder) {
    // Borrows the strings of path and arguments, which stay alive through the call. It is built
    // before the fork so that the child allocates nothing.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const char* folder = working_folder.empty() ? nullptr : working_folder.c_str();

    // The child reports a failed exec through this pipe; it closes unread when exec succeeds.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return not_started;
    // In place before the fork, so no key press can slip in between. The child inherits the
    // ignoring, and exec would keep it, hence the restore there.
    const IgnoredInterrupts interrupts;
    const pid_t child = ::fork();
    if (child == 0) {
        interrupts.restore();
        if (folder == nullptr || ::chdir(folder) == 0) ::execv(argv[0], argv.data());
        // Reached when either the folder change or the exec failed; saved at once because write()
        // may change errno.
        const int error = errno;
        [[maybe_unused]] const ssize_t sent = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    CommandResult result = not_started;
    // When the fork itself failed there is no child to wait for, and the result stays not_started.
    if (child > 0) {
        int error = 0;
        ssize_t got = 0;
        // Blocks until the child reports or its exec succeeds. End of file can arrive only because
        // the parent has closed its own write end first.
        do {
            got = ::read(report[0], &error, sizeof error);
        } while (got < 0 && errno == EINTR);
        // Waits after a failed exec as well, so that no zombie is left behind.
        const CommandResult ended = wait_for(child);
        // Zero bytes means the program really started. The child's own 127 is thus not taken for
        // an exit status, while a program that itself ends with 127 is reported as such.
        if (got == 0) result = ended;
    }
    ::close(report[0]);
    return result;
}

}  // namespace varn

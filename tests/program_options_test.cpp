/*
 * Checks how command-line words are read, first within the test and then on the built programs.
 * The first tests hand read_program_arguments() a small interface and two memory streams, and
 * compare exit status, arguments and output. The later ones run varnbill, varndocs and varnprint
 * as child processes with their output caught in files. One of them holds a lock on the working
 * folder, to show that options are answered before the lock is tried and that no file is left
 * behind.
 */
#include "common/program_options.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "testing/temp_folder.h"

namespace varn {
namespace {

using testing::read_host_file;
using testing::TempFolder;

constexpr std::string_view test_usage = "Usage: job JOB [-o OUT] [--png]\n";
// "-o" takes the next word as its value, while "--png" is a plain switch. "--help" and "--version"
// are not listed, yet the reader must know them.
constexpr ProgramOption test_options[] = {{.name = "-o", .takes_value = true}, {.name = "--png"}};
constexpr ProgramInterface test_program{.name = "job",
                                        .usage = test_usage,
                                        .options = test_options,
                                        .least_operands = 1,
                                        .most_operands = 1,
                                        .missing_operand = "no job named"};

// What a program wrote on a stream, caught in memory.
class Caught {
  public:
    // The stream keeps the addresses of text_ and size_ and updates both on a flush or close, so
    // the object must not move.
    Caught() : stream_(open_memstream(&text_, &size_)) {}
    ~Caught() {
        // Closing comes first because it may still write to the buffer, which is the caller's to
        // free.
        if (stream_ != nullptr) std::fclose(stream_);
        std::free(text_);
    }
    Caught(const Caught&) = delete;
    Caught& operator=(const Caught&) = delete;

    std::FILE* stream() { return stream_; }
    std::string text() {
        std::fflush(stream_);
        return std::string(text_, size_);
    }

  private:
    // These two must stay declared before stream_. Members are set up in this order, and initial
    // values set after open_memstream() would wipe out what it stored.
    char* text_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* stream_;
};

// The fields from operands to png are compared when the program is to run, out and err in every
// case.
struct ReadCase {
    std::vector<const char*> words;
    std::optional<int> status;  // none: the program runs
    std::vector<std::string> operands = {};
    std::string output_file = {};  // the value of -o
    bool png = false;
    std::string out = {};  // all of standard output
    std::string err = {};  // all of standard error
};

std::string refused(const std::string& complaint) {
    return "job: " + complaint + "\nTry 'job --help' for more information.\n";
}

TEST(ProgramOptionsTest, ReadsTheWordsInOrder) {
    const std::string version = "job " + std::string(program_version()) + "\n";
    // Words are judged from left to right, and the first that settles the matter wins: "--version
    // --help" prints the version, and "a.prn b.prn --help" is refused at b.prn. A missing operand
    // shows only when the words run out, as with "--png" alone.
    const ReadCase cases[] = {
        {{"a.prn"}, {}, {"a.prn"}},
        {{"a.prn", "-o", "b.pdf", "--png"}, {}, {"a.prn"}, "b.pdf", true},
        {{"--png", "-o", "b", "a.prn"}, {}, {"a.prn"}, "b", true},
        // The last use of an option counts.
        {{"-o", "first", "a.prn", "-o", "second"}, {}, {"a.prn"}, "second"},
        // A value is the next word, whatever it starts with.
        {{"-o", "-b.pdf", "a.prn"}, {}, {"a.prn"}, "-b.pdf"},
        {{"-o", "--help", "a.prn"}, {}, {"a.prn"}, "--help"},
        // After "--" every word is an operand.
        {{"--", "-a.prn"}, {}, {"-a.prn"}},
        {{"--", "--help"}, {}, {"--help"}},
        {{"--help"}, 0, {}, "", false, std::string(test_usage)},
        {{"a.prn", "b.prn", "--help"},
         2,
         {},
         "",
         false,
         "",
         refused("unexpected argument 'b.prn'")},
        {{"a.prn", "--help", "--bogus"}, 0, {}, "", false, std::string(test_usage)},
        {{"--version"}, 0, {}, "", false, version},
        {{"--version", "--help"}, 0, {}, "", false, version},
        {{"--bogus", "--help"}, 2, {}, "", false, "", refused("unknown option '--bogus'")},
        // Options are whole words: no abbreviations, no joined values.
        {{"--hel"}, 2, {}, "", false, "", refused("unknown option '--hel'")},
        {{"--helpme"}, 2, {}, "", false, "", refused("unknown option '--helpme'")},
        {{"-ob.pdf", "a.prn"}, 2, {}, "", false, "", refused("unknown option '-ob.pdf'")},
        {{"-"}, 2, {}, "", false, "", refused("unknown option '-'")},
        {{"a.prn", "-o"}, 2, {}, "", false, "", refused("option '-o' needs a value")},
        {{}, 2, {}, "", false, "", refused("no job named")},
        {{"--png"}, 2, {}, "", false, "", refused("no job named")},
        {{"--"}, 2, {}, "", false, "", refused("no job named")},
    };
    for (const ReadCase& c : cases) {
        std::string words;
        for (const char* word : c.words) words += std::string(" ") + word;
        SCOPED_TRACE("job" + words);
        Caught out;
        Caught err;
        const ProgramArguments read =
            read_program_arguments(test_program, c.words, out.stream(), err.stream());
        EXPECT_EQ(read.exit_status, c.status);
        EXPECT_EQ(out.text(), c.out);
        EXPECT_EQ(err.text(), c.err);
        // This asks whether a status is set, not whether it is nonzero, so help and version with
        // status 0 also stop here.
        if (c.status) continue;
        EXPECT_EQ(read.operands, c.operands);
        EXPECT_EQ(read.value("-o"), c.output_file);
        // Worked out from the expected value, so this table cannot hold a case that gives -o an
        // empty value.
        EXPECT_EQ(read.given("-o"), !c.output_file.empty());
        EXPECT_EQ(read.given("--png"), c.png);
    }
}

TEST(ProgramOptionsTest, AProgramWithoutArgumentsRefusesEveryOtherWord) {
    const ProgramInterface plain{.name = "plain", .usage = "Usage: plain\n"};
    for (const char* word : {"work", "-o", "--png", "-"}) {
        SCOPED_TRACE(word);
        Caught out;
        Caught err;
        const std::vector<const char*> words{word};
        EXPECT_EQ(read_program_arguments(plain, words, out.stream(), err.stream()).exit_status,
                  exit_usage);
        EXPECT_EQ(out.text(), "");
        // Only the quoted word is looked for, as the complaint may differ between an operand and
        // an option.
        EXPECT_NE(err.text().find(std::string("'") + word + "'"), std::string::npos) << err.text();
    }
    Caught out;
    Caught err;
    const ProgramArguments none = read_program_arguments(plain, {}, out.stream(), err.stream());
    EXPECT_EQ(none.exit_status, std::nullopt);
    EXPECT_TRUE(none.operands.empty());
}

TEST(ProgramOptionsTest, TheVersionIsTheProjects) {
    EXPECT_EQ(program_version(), VARN_VERSION);
}

// One run of a built program, in a folder of its own, with no terminal: standard input from
// /dev/null, standard output and error to files.
struct ProgramRun {
    // Stays -1 when the child cannot be started or is ended by a signal; a normal exit replaces
    // it.
    int status = -1;
    std::string out;
    std::string err;
};

ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& folder) {
    // Kept apart from the program's working folder, where the caught output would look like files
    // the program left behind.
    const TempFolder caught;
    const std::string out_path = caught / "out";
    const std::string err_path = caught / "err";
    const std::string path = std::string(VARN_BUILD_DIR) + "/" + program;
    // The pointers lead into path and arguments, so both must stay unchanged until execv(). The
    // casts only suit its signature.
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    // The child leaves by _exit(), because exit() would flush output buffers copied from the test
    // program and run its exit handlers a second time.
    if (child == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // 127 marks a child that never became the program and matches no status expected here. The
        // program is started after chdir(), so VARN_BUILD_DIR must be absolute, or it would be
        // looked up in the new folder.
        if (in < 0 || out < 0 || err < 0 || ::chdir(folder.c_str()) != 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    ProgramRun run;
    int status = 0;
    // The wait comes before the files are read, since the output is complete only when the program
    // has ended.
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    }
    run.out = read_host_file(out_path);
    run.err = read_host_file(err_path);
    return run;
}

bool folder_is_empty(const std::string& folder) {
    // Over an empty folder the iterator equals the end at once, as "." and ".." are not listed. A
    // folder that cannot be opened throws.
    return std::filesystem::directory_iterator(folder) == std::filesystem::directory_iterator();
}

// The folder locked as a running copy of the billing program locks it.
class HeldFolder {
  public:
    // O_CLOEXEC closes the descriptor in the programs that are started, so the lock stays with the
    // test.
    explicit HeldFolder(const std::string& folder)
        : descriptor_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~HeldFolder() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;
    // This call takes the lock, so nothing is locked before it. With LOCK_NB it returns false at
    // once if another holder has the folder, and a repeated call keeps the lock.
    bool held() const { return descriptor_ >= 0 && ::flock(descriptor_, LOCK_EX | LOCK_NB) == 0; }

  private:
    int descriptor_;
};

struct ProgramCase {
    std::string program;
    std::vector<std::string> arguments;
    int status;
    std::string out_begins;  // standard output begins with it; empty: nothing is written there
    std::string err;         // all of standard error
};

std::string refusal(const std::string& program, const std::string& complaint) {
    return program + ": " + complaint + "\nTry '" + program + " --help' for more information.\n";
}

// The programs answer before anything else: in a folder another copy holds, without a terminal,
// and without leaving a file behind.
TEST(ProgramOptionsTest, TheProgramsAnswerTheirOptionsBeforeAnythingElse) {
    const std::string version = std::string(program_version()) + "\n";
    std::vector<ProgramCase> cases;
    for (const std::string program : {"varnbill", "varndocs", "varnprint"}) {
        const std::string usage = program == "varnprint"
                                      ? "Usage: varnprint JOB.PRN"
                                      : "Usage: " + program + " [--help | --version]";
        cases.push_back({program, {"--help"}, 0, usage, ""});
        cases.push_back({program, {"--version"}, 0, program + " " + version, ""});
        cases.push_back(
            {program, {"--bogus"}, 2, "", refusal(program, "unknown option '--bogus'")});
        cases.push_back({program, {"-h"}, 2, "", refusal(program, "unknown option '-h'")});
    }
    cases.push_back(
        {"varnbill", {"work"}, 2, "", refusal("varnbill", "unexpected argument 'work'")});
    cases.push_back(
        {"varndocs", {"README"}, 2, "", refusal("varndocs", "unexpected argument 'README'")});
    cases.push_back({"varnprint", {}, 2, "", refusal("varnprint", "no printer job named")});
    cases.push_back({"varnprint",
                     {"a.prn", "b.prn"},
                     2,
                     "",
                     refusal("varnprint", "unexpected argument 'b.prn'")});
    cases.push_back(
        {"varnprint", {"a.prn", "-o"}, 2, "", refusal("varnprint", "option '-o' needs a value")});

    const TempFolder folder;
    // Declared after the folder, so the lock is given up before the folder is removed.
    const HeldFolder lock(folder.path());
    ASSERT_TRUE(lock.held());
    for (const ProgramCase& c : cases) {
        std::string words;
        for (const std::string& word : c.arguments) words += " " + word;
        SCOPED_TRACE(c.program + words);
        const ProgramRun run = run_program(c.program, c.arguments, folder.path());
        EXPECT_EQ(run.status, c.status);
        // Handled apart because every string starts with an empty one, and starts_with() would let
        // stray output pass.
        if (c.out_begins.empty()) {
            EXPECT_EQ(run.out, "");
        } else {
            EXPECT_TRUE(run.out.starts_with(c.out_begins)) << run.out;
        }
        EXPECT_EQ(run.err, c.err);
        EXPECT_TRUE(folder_is_empty(folder.path()));
    }
    // Without an option the billing program finds the folder in use, so the cases above were
    // answered before the lock, and not because there was none.
    const ProgramRun plain = run_program("varnbill", {}, folder.path());
    EXPECT_EQ(plain.status, 5);
    EXPECT_NE(plain.err.find("already running"), std::string::npos) << plain.err;
}

// The help texts name every option, the settings and the exit statuses, in lines that an
// 80-column terminal shows whole.
TEST(ProgramOptionsTest, TheHelpTextsNameEveryOptionAndExitStatus) {
    const TempFolder folder;
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"varnbill", {"--help", "--version", "VARN_PRINTER", "VARN_DRIVE_A", "NO_COLOR", "255"}},
        {"varndocs", {"--help", "--version", "VARN_PRINTER", "NO_COLOR"}},
        {"varnprint", {"-o OUTPUT", "--png", "--help", "--version"}},
    };
    for (const auto& [program, words] : expected) {
        const ProgramRun run = run_program(program, {"--help"}, folder.path());
        for (const std::string& word : words) {
            EXPECT_NE(run.out.find(word), std::string::npos) << program << " --help lacks " << word;
        }
        // An 80-column terminal shows each line whole.
        std::size_t start = 0;
        // Lengths leave out the line feed, so a line of 80 bytes passes and one of 81 fails. The
        // ASSERT on a missing line feed also ends the loop: npos + 1 is 0, and the search would
        // start again from the top without end.
        while (start < run.out.size()) {
            const std::size_t end = run.out.find('\n', start);
            ASSERT_NE(end, std::string::npos) << program << " --help does not end its last line";
            EXPECT_LE(end - start, 80u) << run.out.substr(start, end - start);
            start = end + 1;
        }
    }
}

}  // namespace
}  // namespace varn

/*
 * Drives the command interpreter with typed command lines over a temporary folder that stands for
 * drives C and A, and checks the files left behind, the text shown and how each command ended. The
 * fixture wires the interpreter to real host files, a console that records its output in order and
 * a printer that keeps its jobs. Tests write files under the host folder, run a line, then compare
 * the recorded lines and often the whole tree, so a stray temporary file fails them too. Programs
 * are small shell scripts that leave their arguments and folder in files for the test to read.
 */
#include "platform/command_interpreter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/dos_names.h"
#include "platform/dos_sort.h"
#include "platform/file_services.h"
#include "platform/key_codes.h"
#include "platform/printer.h"
#include "testing/temp_folder.h"

namespace varn {
namespace {

using testing::read_host_file;
using testing::TempFolder;
using testing::write_host_file;
using testing::write_host_program;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Keeps what the commands show; pauses and terminal hand-overs are marked in line.
class CaptureConsole : public Console {
  public:
    void write_line(std::string_view line) override { shown.emplace_back(line); }
    void clear() override { shown.push_back("<CLS>"); }
    // Each call leaves a mark, so a test can count the keys that were asked for. With no key
    // queued it answers with a space, which keeps a test that scripts no keys from waiting
    // forever.
    int wait_key() override {
        shown.push_back("<KEY>");
        if (keys.empty()) return key::space;
        const int next = keys.front();
        keys.pop_front();
        return next;
    }
    int rows() const override { return screen_rows; }
    void release_terminal() override { shown.push_back("<RELEASE>"); }
    void take_back_terminal() override { shown.push_back("<TAKE BACK>"); }

    Lines shown;
    std::deque<int> keys;
    // Tests lower this to make a screenful short; the paging of MORE depends on it.
    int screen_rows = 25;
};

class CommandInterpreterTest : public ::testing::Test {
  protected:
    // Drive A gets no folder here; a test that runs something from the diskette makes it itself.
    void SetUp() override {
        fs::create_directories(folder / "C/$$DATA");
        fs::create_directories(folder / "bin");
    }

    // Host path of a name below drive C. Several tests name their loop variable c as well, which
    // hides this method, so inside those loops it is called as this->c.
    std::string c(const std::string& relative) const { return folder / ("C/" + relative); }

    // A program that writes its arguments, one a line, and its current folder beside the test
    // folder's root, then ends with status.
    void write_program(const std::string& path, int status = 0) const {
        // Given no arguments, printf still applies its format once, so the args file then holds a
        // single newline. Because the script writes both files whenever it runs, a missing args
        // file proves that it never started.
        write_host_program(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + folder / "args" +
                                     "'\npwd > '" + folder / "cwd" + "'\nexit " +
                                     std::to_string(status) + "\n");
    }

    CommandResult run(const std::string& line) { return commands.run(line); }

    // Every path below host_folder, relative to it, sorted.
    Lines tree_of(const std::string& host_folder) const {
        // Folders are listed as well as files. The iterator gives no fixed order, so the sort is
        // what makes the result comparable; it goes by byte value, which puts upper case names
        // before lower case ones.
        Lines found;
        for (const auto& entry : fs::recursive_directory_iterator(host_folder)) {
            found.push_back(fs::relative(entry.path(), host_folder).string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    // Members are built in this order: names needs the folder, files needs names, and commands
    // takes files, console and printer, so commands has to stay last. Tests also change names
    // directly to set the current drive and directory before a command runs.
    TempFolder folder;
    DosNames names{folder / "C", {{'C', folder / "C"}, {'A', folder / "A"}}};
    std::unique_ptr<FileServices> files = make_host_file_services(names);
    CaptureConsole console;
    CapturePrinter printer;
    CommandInterpreter commands{*files, console, printer, folder / "bin"};
};

// Nine digits come before the name, so the name starts in column 10, the column that /+10 sorts
// from.
const std::string unsorted_index =
    "000000001Smith John\r\n000000002Smit Al\r\n000000003Smith Jo\r\n";
// Smit Al comes first because its fifth character is a space, which sorts before the h of Smith;
// Smith Jo precedes Smith John because it ends where the other goes on.
const std::string sorted_by_name =
    "000000002Smit Al\r\n000000003Smith Jo\r\n000000001Smith John\r\n";

// The lines vary the spacing, the letter case and the place of the output. An output typed as
// indxsrtd replaces the existing INDXSRTD instead of adding a second file, while a name that is
// new keeps the case it was typed in. The last line has no /+ switch and so compares from column
// 1, where the numbers already ascend, and the lines come out in their input order.
TEST_F(CommandInterpreterTest, SortLinesOfTheProgramsMakeTheirFiles) {
    const struct {
        const char* line;
        const char* made;  // the host file expected, below C
        std::string expected;
        Lines tree;  // everything below C afterwards
    } cases[] = {
        {"SORT /+10 <C:\\$$DATA\\CUSTINDX.DAT >INDXSRTD",
         "INDXSRTD",
         sorted_by_name,
         {"$$DATA", "$$DATA/CUSTINDX.DAT", "INDXSRTD"}},
        {"SORT /+10 <C:\\$$DATA\\CUSTINDX.DAT >indxsrtd ",
         "INDXSRTD",
         sorted_by_name,
         {"$$DATA", "$$DATA/CUSTINDX.DAT", "INDXSRTD"}},
        {"SORT /+10 <C:\\$$DATA\\CUSTINDX.DAT  >C:\\$$DATA\\SORTOUT.DAT  ",
         "$$DATA/SORTOUT.DAT",
         sorted_by_name,
         {"$$DATA", "$$DATA/CUSTINDX.DAT", "$$DATA/SORTOUT.DAT", "INDXSRTD"}},
        {"SORT /+10<c:\\$$data\\custindx.dat>INDXSRTD",
         "INDXSRTD",
         sorted_by_name,
         {"$$DATA", "$$DATA/CUSTINDX.DAT", "INDXSRTD"}},
        {"sort <C:\\$$DATA\\CUSTINDX.DAT >outsort.dat",
         "outsort.dat",
         unsorted_index,
         {"$$DATA", "$$DATA/CUSTINDX.DAT", "INDXSRTD", "outsort.dat"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Every case starts from a fresh drive C with an old INDXSRTD in place, so the expected
        // tree also shows whether that file was reused or left standing beside the new output.
        fs::remove_all(this->c(""));
        fs::create_directories(this->c("$$DATA"));
        write_host_file(this->c("$$DATA/CUSTINDX.DAT"), unsorted_index);
        write_host_file(this->c("INDXSRTD"), "old");
        EXPECT_TRUE(run(c.line).ok());
        EXPECT_EQ(read_host_file(this->c(c.made)), c.expected);
        EXPECT_EQ(tree_of(this->c("")), c.tree);
    }
    // A sort whose output is redirected shows nothing on the screen.
    EXPECT_TRUE(console.shown.empty());
}

TEST_F(CommandInterpreterTest, SortWithoutOutputRedirectionShowsTheLines) {
    write_host_file(c("IN"), "b\r\na\r\n");
    EXPECT_TRUE(run("SORT <IN").ok());
    // The lines reach the console without their CR LF endings.
    EXPECT_EQ(console.shown, (Lines{"a", "b"}));
}

// Each line fails with exactly one message, whether the fault lies in the redirections, the
// switch, the input or the output path. OUT must still read old after every one of them, so a
// failing SORT may not truncate its output, and the tree at the end shows that no temporary file
// stays behind.
TEST_F(CommandInterpreterTest, BrokenSortLinesChangeNothing) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"SORT /+10 <NOFILE >OUT", "File not found"},
        {"SORT /+10 <", "Syntax error"},
        {"SORT /+10 <IN >", "Syntax error"},
        {"SORT <IN <IN >OUT", "Syntax error"},
        {"SORT <IN >>OUT", "Syntax error"},
        {"<IN >OUT", "Syntax error"},
        {"SORT /+0 <IN >OUT", "Invalid switch - /+0"},
        {"SORT /R <IN >OUT", "Invalid switch - /R"},
        {"SORT >OUT", "Required parameter missing"},
        {"SORT <IN >NOWHERE\\OUT", "File creation error"},
    };
    write_host_file(c("IN"), "b\na\n");
    write_host_file(c("OUT"), "old");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        console.shown.clear();
        EXPECT_FALSE(run(c.line).ok());
        EXPECT_EQ(console.shown, (Lines{c.message}));
        EXPECT_EQ(read_host_file(this->c("OUT")), "old");
    }
    EXPECT_EQ(tree_of(c("")), (Lines{"$$DATA", "IN", "OUT"}));
}

// A sort stopped by a kill left its temporary output, a run and the marker of its runs; the
// next sort of that output takes them away.
TEST_F(CommandInterpreterTest, SortRemovesWhatAStoppedSortLeft) {
    write_host_file(c("IN"), "b\na\n");
    // The leftover is in lower case while the command names the output in upper case, so the
    // cleanup has to match names without regard to case.
    write_host_file(c("indxsrtd.$$$"), "half a sort");
    write_host_file(c("INDXSRTD.$0"), "");
    // Run 3 stands here without runs 1 and 2, so the removal cannot stop at the first number that
    // is absent.
    write_host_file(c("INDXSRTD.$3"), "a run");
    EXPECT_TRUE(run("SORT <IN >INDXSRTD").ok());
    EXPECT_EQ(tree_of(c("")), (Lines{"$$DATA", "IN", "INDXSRTD"}));
    EXPECT_EQ(read_host_file(c("INDXSRTD")), "a\nb\n");
}

// A line longer than all the memory SORT takes is a message, and the output stays as it was.
TEST_F(CommandInterpreterTest, SortOfALineTooLongToHoldIsAMessage) {
    // One byte more than the default memory limit. Taking the size from SortLimits keeps the test
    // at the edge if the limit changes.
    write_host_file(c("IN"), std::string(SortLimits{}.memory + 1, 'x') + "\n");
    write_host_file(c("OUT"), "old");
    EXPECT_FALSE(run("SORT <IN >OUT").ok());
    EXPECT_EQ(console.shown, (Lines{"Insufficient memory"}));
    EXPECT_EQ(read_host_file(c("OUT")), "old");
    EXPECT_EQ(tree_of(c("")), (Lines{"$$DATA", "IN", "OUT"}));
}

TEST_F(CommandInterpreterTest, DirectoryRecoveryMakesTheDataDirectory) {
    fs::create_directories(c("VARNBILL"));
    ASSERT_TRUE(names.change_directory("C:\\VARNBILL"));
    ASSERT_TRUE(names.set_current_drive('A'));
    fs::remove(c("$$DATA"));

    for (const char* line : {"C:", "cd\\", "md C:\\$$DATA ", "cd C:\\VARNBILL "}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(run(line).ok());
    }
    EXPECT_TRUE(fs::is_directory(c("$$DATA")));
    EXPECT_EQ(names.current_drive(), 'C');
    EXPECT_EQ(names.current_folder(), folder / "C/VARNBILL");
    EXPECT_TRUE(console.shown.empty());

    // Of these lines only cd.. shows nothing. CD alone prints the current directory, and cd A:
    // prints the directory of A without leaving C, as the checks on names confirm. Making a
    // directory that exists, entering one that does not and switching to an unmapped drive each
    // give one message.
    EXPECT_TRUE(run("CD").ok());
    EXPECT_TRUE(run("cd..").ok());
    EXPECT_TRUE(run("cd A:").ok());
    EXPECT_FALSE(run("md C:\\$$DATA ").ok());
    EXPECT_FALSE(run("cd C:\\NOWHERE").ok());
    EXPECT_FALSE(run("Q:").ok());
    EXPECT_EQ(console.shown, (Lines{"C:\\VARNBILL", "A:\\", "Unable to create directory",
                                    "Invalid directory", "Invalid drive"}));
    EXPECT_EQ(names.current_folder(), folder / "C");
    EXPECT_EQ(names.current_drive(), 'C');
}

TEST_F(CommandInterpreterTest, DelDeletesMatchingFilesOnly) {
    // The names mix upper and lower case on purpose, since the patterns below must match either.
    for (const char* name : {"000001.CUR", "000002.cur", "93000001.HIS", "93000002.his",
                             "94000001.HIS", "93month.end", "92MONTH.END"}) {
        write_host_file(c("$$DATA/") + name, name);
    }
    fs::create_directories(c("$$DATA/93999999.HIS"));

    // The steps share one folder and build on each other: the third repeats the first and fails
    // because the file is already gone. Naming the directory itself, with or without the closing
    // backslash, is refused and does not empty it.
    const struct {
        const char* line;
        int result;
        Lines shown;
    } steps[] = {
        {"DEL C:\\$$DATA\\000001.CUR", 0, {}},
        {"DEL C:\\$$DATA\\000002.CUR", 0, {}},
        {"DEL C:\\$$DATA\\000001.CUR", 1, {"File not found"}},
        {"del C:\\$$DATA\\93??????.HIS", 0, {}},
        {"DEL C:\\$$DATA\\*.end", 0, {}},
        {"del C:\\$$DATA\\89??????.HIS", 1, {"File not found"}},
        {"DEL C:\\$$DATA", 1, {"Access denied"}},
        {"DEL C:\\$$DATA\\", 1, {"Access denied"}},
        {"DEL", 1, {"Required parameter missing"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.line);
        console.shown.clear();
        EXPECT_EQ(!run(step.line).ok(), step.result != 0);
        EXPECT_EQ(console.shown, step.shown);
    }
    EXPECT_EQ(tree_of(c("$$DATA")), (Lines{"93999999.HIS", "94000001.HIS"}));
}

TEST_F(CommandInterpreterTest, TypeShowsTextLinesUpToCtrlZ) {
    // Covers both line endings and a tab, which is passed on unexpanded. The Ctrl-Z byte ends the
    // text, yet the unfinished line before it is still shown.
    write_host_file(c("README"), "one\r\ntwo\n\tthree\x1a after the end\r\n");
    EXPECT_TRUE(run("type readme").ok());
    EXPECT_EQ(console.shown, (Lines{"one", "two", "\tthree"}));

    console.shown.clear();
    EXPECT_FALSE(run("TYPE TUTORIAL.DOC").ok());
    EXPECT_FALSE(run("TYPE $$DATA").ok());
    EXPECT_EQ(console.shown, (Lines{"File not found", "Access denied"}));
}

TEST_F(CommandInterpreterTest, MorePausesAfterEveryScreenful) {
    std::string text;
    Lines expected;
    for (int n = 1; n <= 60; ++n) {
        text += "line " + std::to_string(n) + "\r\n";
        expected.push_back("line " + std::to_string(n));
        if (n == 24 || n == 48) {
            expected.push_back("-- More --");
            expected.push_back("<KEY>");
        }
    }
    write_host_file(c("README"), text);
    EXPECT_TRUE(run("type readme | more").ok());
    EXPECT_EQ(console.shown, expected);
}

TEST_F(CommandInterpreterTest, MoreCountsWrappedRowsAndStopsAtCtrlC) {
    console.screen_rows = 5;  // four rows of text a screen
    // A line of 100 characters counts as two rows, so a, the wide line and b fill the four rows
    // and the first prompt comes after only three lines.
    const std::string wide(100, 'w');
    write_host_file(c("DOC"), "a\n" + wide + "\nb\nc\nd\ne\nf\ng\nh\n");
    // The resize is not taken as an answer, so the first prompt reads two keys. The space brings c
    // to f, and the 3, Ctrl-C, ends the listing before g; the command still counts as successful.
    console.keys = {key::resize, key::space, 3};
    EXPECT_TRUE(run("TYPE DOC |MORE").ok());
    EXPECT_EQ(console.shown, (Lines{"a", wide, "b", "-- More --", "<KEY>", "<KEY>", "c", "d", "e",
                                    "f", "-- More --", "<KEY>"}));
}

TEST_F(CommandInterpreterTest, PrintQueuesTheFileAsOneJob) {
    // The literal is split after the escape byte because an E directly behind it would be read as
    // another hex digit. The length of 25 is given because the text contains a zero byte, where a
    // plain C string would end.
    const std::string bytes(
        "\x1b"
        "E"
        "Upgrade history\r\n\f\x1a\0end",
        25);
    write_host_file(c("HISTORY.DOC"), bytes);
    EXPECT_TRUE(run("Print history.doc | more").ok());
    // The printer gets the bytes unchanged, including the Ctrl-Z and the zero byte, whereas TYPE
    // stops at a Ctrl-Z.
    EXPECT_EQ(printer.jobs(), (Lines{bytes}));
    EXPECT_EQ(console.shown, (Lines{"C:\\history.doc is currently being printed"}));

    console.shown.clear();
    EXPECT_FALSE(run("Print packing.lst | more").ok());
    EXPECT_EQ(console.shown, (Lines{"File not found"}));
    // The failed line queued nothing; the one job is still the first file's.
    EXPECT_EQ(printer.jobs().size(), 1u);
}

TEST_F(CommandInterpreterTest, TypeAndPrintLookForPlainNamesInTheTextFolders) {
    fs::create_directories(folder / "beside/history.doc");  // a folder is no document
    fs::create_directories(folder / "data");
    fs::create_directories(c("SUB"));
    write_host_file(folder / "beside/README", "beside");
    write_host_file(folder / "data/readme", "installed");
    write_host_file(folder / "data/HISTORY.DOC", "history");
    // A second interpreter on the same files, console and printer, given a list of text folders to
    // search. The first of them does not exist and must simply be passed over; the others count in
    // the order listed, so README comes from beside and not from data.
    CommandInterpreter documents{*files,
                                 console,
                                 printer,
                                 folder / "bin",
                                 {folder / "missing", folder / "beside", folder / "data"}};
    const struct {
        const char* here;  // a file written in the current directory first, or nullptr
        const char* line;
        Lines shown;
    } cases[] = {
        {"README", "type readme", {"here"}},
        {nullptr, "type readme", {"beside"}},
        {nullptr, "TYPE History.Doc", {"history"}},
        {nullptr, "type sub\readme", {"File not found"}},
        {nullptr, "type read*", {"File not found"}},
        {nullptr, "type tutorial.doc", {"File not found"}},
        {nullptr,
         "Print history.doc | more",
         {folder / "data/HISTORY.DOC is currently being printed"}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.line);
        // Removing README first keeps the copy written for the first case from answering the later
        // ones, as the current directory comes before the text folders.
        fs::remove(c("README"));
        if (t.here) write_host_file(c(t.here), "here");
        console.shown.clear();
        documents.run(t.line);
        EXPECT_EQ(console.shown, t.shown);
    }
    // Only the Print line may queue a job; the TYPE lines that found the same document did not.
    EXPECT_EQ(printer.jobs(), (Lines{"history"}));

    // Without text folders only the current directory counts.
    console.shown.clear();
    EXPECT_FALSE(run("type history.doc").ok());
    EXPECT_EQ(console.shown, (Lines{"File not found"}));
}

TEST_F(CommandInterpreterTest, PauseWaitsForAKey) {
    // A resize does not count as pressing a key, so PAUSE asks again and two key marks appear.
    console.keys = {key::resize, key::esc};
    EXPECT_TRUE(run("PAUSE").ok());
    EXPECT_EQ(console.shown, (Lines{"Press any key to continue . . .", "<KEY>", "<KEY>"}));
}

// A blank line succeeds and shows nothing. The refused lines show that cd needs more than a
// matching start, that a pipe to anything but MORE is not accepted and that a wildcard does not
// name a program.
TEST_F(CommandInterpreterTest, ClsAndUnknownCommands) {
    EXPECT_TRUE(run("CLS").ok());
    EXPECT_TRUE(run("   ").ok());
    for (const char* line : {"FOOBAR", "cdx", "type readme | sort", "VARN*"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(run(line).ok());
    }
    EXPECT_EQ(console.shown, (Lines{"<CLS>", "Bad command or file name", "Bad command or file name",
                                    "Bad command or file name", "Bad command or file name"}));
}

TEST_F(CommandInterpreterTest, ProgramBesideTheRunningOneGetsTheTerminal) {
    write_program(folder / "bin/varnbill", 255);
    // The program file is in lower case and the line in upper case, and the largest exit status a
    // process can return comes back whole.
    EXPECT_EQ(run("VARNBILL"), (CommandResult{CommandResult::End::exit_status, 255}));
    // The terminal is handed over before the program and taken back after it, with nothing shown
    // in between.
    EXPECT_EQ(console.shown, (Lines{"<RELEASE>", "<TAKE BACK>"}));
    // A single newline means that the program was given no arguments. The folder checked next is
    // the host folder of the current DOS directory, not the one that holds the program.
    EXPECT_EQ(read_host_file(folder / "args"), "\n");
    EXPECT_EQ(read_host_file(folder / "cwd"), folder / "C\n");
}

TEST_F(CommandInterpreterTest, UpdateRunsFromTheDisketteWithItsTwoArguments) {
    fs::create_directories(folder / "A");
    write_program(folder / "A/update");
    // The two paths reach the program as typed, with their DOS backslashes, and are not turned
    // into host paths.
    EXPECT_TRUE(run("A:UPDATE C:\\VARNBILL\\ C:\\$$DATA\\").ok());
    EXPECT_EQ(read_host_file(folder / "args"), "C:\\VARNBILL\\\nC:\\$$DATA\\\n");

    fs::remove(folder / "A/update");
    const CommandResult not_found{CommandResult::End::not_found};
    // An unmapped drive and a mapped drive without the program end the same way, as not found, so
    // a caller can tell this from a program that ran and failed.
    EXPECT_EQ(run("b:UPDATE C:\\VARNBILL\\ C:\\$$DATA\\"), not_found);
    EXPECT_EQ(run("A:UPDATE C:\\VARNBILL\\ C:\\$$DATA\\"), not_found);
}

// The caller is told how a program ended, beyond what the interpreter shows.
TEST_F(CommandInterpreterTest, HowAProgramEndedIsTold) {
    write_program(folder / "bin/failing", 3);
    EXPECT_EQ(run("FAILING"), (CommandResult{CommandResult::End::exit_status, 3}));
    // In the script $$ is the shell's own process number, so it ends itself by the signal and
    // returns no exit status.
    write_host_program(folder / "bin/killed", "#!/bin/sh\nkill -TERM $$\n");
    EXPECT_EQ(run("KILLED"), (CommandResult{CommandResult::End::signal, SIGTERM}));
    // The file can be found, but the interpreter it names does not exist, so starting it fails.
    // That is reported as failed and not as not found, with a message naming the command.
    write_host_program(folder / "bin/broken", "#!/nowhere/sh\n");
    EXPECT_EQ(run("BROKEN"), (CommandResult{CommandResult::End::failed}));
    EXPECT_EQ(run("DEL NOFILE"), (CommandResult{CommandResult::End::failed}));
    EXPECT_EQ(console.shown.back(), "File not found");
    // Searched for in the whole record because the DEL that ran afterwards has added its own
    // message at the end.
    EXPECT_NE(std::find(console.shown.begin(), console.shown.end(), "Cannot run BROKEN"),
              console.shown.end());
}

// A file without execute permission is treated like an unknown command. Redirecting or piping a
// program is refused before it starts, which the missing args file confirms.
TEST_F(CommandInterpreterTest, ProgramsThatCannotRun) {
    write_host_file(c("NOTEXEC"), "#!/bin/sh\n");
    write_program(folder / "bin/varnbill");
    for (const char* line : {"NOTEXEC", "NOPROG x", "VARNBILL >OUT", "VARNBILL | MORE"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(run(line).ok());
    }
    EXPECT_EQ(console.shown, (Lines{"Bad command or file name", "Bad command or file name",
                                    "A program's input and output cannot be redirected",
                                    "A program's input and output cannot be redirected"}));
    EXPECT_FALSE(fs::exists(folder / "args"));
}

TEST_F(CommandInterpreterTest, ShellCharactersInNamesAreJustNames) {
    write_program(folder / "bin/varnbill");
    // The line is split at spaces and nowhere else: quotes, backquotes, semicolons and && stay
    // ordinary characters, and 'a b' arrives as two arguments with its quotes still on.
    EXPECT_TRUE(run("VARNBILL $(touch pwned) ;touch pwned 'a b' \"q\" `touch pwned` && x").ok());
    EXPECT_EQ(read_host_file(folder / "args"),
              "$(touch\npwned)\n;touch\npwned\n'a\nb'\n\"q\"\n`touch\npwned`\n&&\nx\n");

    // The same holds for file names. SORT and DEL take names with spaces, quotes and semicolons
    // whole, as the redirections and the deletion below show.
    const std::string odd = "my data;$(touch pwned) 'q'";
    fs::create_directories(c(odd));
    write_host_file(c(odd + "/in \"x\".txt"), "b\na\n");
    EXPECT_TRUE(run("SORT <C:\\" + odd + "\\in \"x\".txt >C:\\" + odd + "\\out;rm -rf ~.txt").ok());
    EXPECT_EQ(read_host_file(c(odd + "/out;rm -rf ~.txt")), "a\nb\n");
    EXPECT_TRUE(run("DEL C:\\" + odd + "\\in \"x\".txt").ok());
    EXPECT_EQ(tree_of(c(odd)), (Lines{"out;rm -rf ~.txt"}));

    // Looks in each folder where a touch run by a shell could have left its file.
    for (const std::string& place : {folder.path(), c(""), folder / "bin", c(odd)}) {
        EXPECT_FALSE(fs::exists(place + "/pwned")) << place;
    }
}

TEST_F(CommandInterpreterTest, BackupAndRestoreLinesOfThePrograms) {
    // Seven bytes with a zero in the middle, so the length is given. The round trip must bring
    // back all of them, not just those before the zero.
    write_host_file(c("$$DATA/CUSTOMER.DAT"), std::string("\x34\x12\0data", 7));
    EXPECT_TRUE(run("BACKUP C:\\$$DATA\\*.* A:").ok());
    // Overwritten after the backup, so the old bytes can only come from the restore. Clearing the
    // console drops what BACKUP showed and leaves the restore's lines alone to compare.
    write_host_file(c("$$DATA/CUSTOMER.DAT"), "changed");
    console.shown.clear();
    EXPECT_TRUE(run("restore A: C:\\$$DATA\\*.*").ok());
    EXPECT_EQ(read_host_file(c("$$DATA/CUSTOMER.DAT")), std::string("\x34\x12\0data", 7));
    EXPECT_EQ(console.shown,
              (Lines{"*** Restoring files from drive A: ***", "C:\\$$DATA\\CUSTOMER.DAT"}));
}

// The recorder passes each line to the interpreter it wraps and returns that one's result, so a
// failing line is kept in the list like a successful one.
TEST_F(CommandInterpreterTest, RecordingRunnerKeepsLinesAndHandsThemOn) {
    RecordingCommandRunner recorder(&commands);
    EXPECT_TRUE(recorder.run("CLS").ok());
    EXPECT_FALSE(recorder.run("FOOBAR").ok());
    EXPECT_EQ(recorder.lines(), (Lines{"CLS", "FOOBAR"}));
    EXPECT_EQ(console.shown, (Lines{"<CLS>", "Bad command or file name"}));
}

}  // namespace
}  // namespace varn

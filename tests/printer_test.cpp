/*
 * Checks what becomes of printed jobs by comparing the bytes, file names and PDF text that come
 * out. The VARN_PRINTER setting chooses the printer: empty, a PDF path, a folder, a file or
 * device, or a command after "|". Fixture tests set or clear the variable, make the printer in a
 * start folder of their own, write, end the job, and then read ok() and the results. The last two
 * tests build a capturing printer and a gathering one directly, the second passing its bytes on to
 * the first.
 */
#include "platform/printer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/command_output.h"
#include "testing/temp_folder.h"

namespace varn {
namespace {

using testing::command_output;
using testing::host_names;
using testing::read_host_file;
using testing::TempFolder;
using testing::write_host_file;
namespace fs = std::filesystem;

// Every control byte the reports use, and a NUL, pass unchanged.
constexpr char control_bytes[] =
    "\x1b"
    "B\x06\x0c\x00\x0b\x0e WIDE\r\n\ttab\n\r\x0c";
// The length is given because the bytes hold a NUL: built from the pointer alone, the string would
// stop after 4 bytes.
const std::string job_one(control_bytes, sizeof control_bytes - 1);
// Counts the bytes without the closing NUL. The literal is split after "\x1b" because a B right
// behind it would be read as another hex digit.
static_assert(sizeof control_bytes - 1 == 21);
const std::string job_two = "second job\r\n\x0c";

class PrinterTest : public ::testing::Test {
  protected:
    // The variable belongs to the whole process, so a setting left here would reach later tests.
    // It runs even when an ASSERT ends a test early.
    void TearDown() override { ::unsetenv("VARN_PRINTER"); }

    std::unique_ptr<Printer> printer_for(const std::string& setting) {
        ::setenv("VARN_PRINTER", setting.c_str(), 1);
        return make_printer_from_environment(start.path());
    }

    // Job one comes in two pieces, cut just after its NUL, so a printer has to join writes.
    // Callers expect two jobs from three calls of end_job().
    static void print_two_jobs(Printer& printer) {
        printer.write(job_one.substr(0, 5));
        printer.write(job_one.substr(5));
        printer.end_job();
        printer.end_job();  // no bytes, no job
        printer.write(job_two);
        printer.end_job();
    }

    TempFolder start;
};

// The text pdftotext finds in a PDF, with its blanks and line breaks closed up.
std::string words_in_pdf(const std::string& path) {
    std::string words;
    for (const char c : command_output("pdftotext '" + path + "' -")) {
        // A run of blanks and control characters becomes one blank, with none at the start: "\n
        // WIDE\n\ntab\f" ends as "WIDE tab". Where char is signed, bytes from 0x80 up are negative
        // and count as blanks too.
        if (c > ' ')
            words += c;
        else if (!words.empty() && words.back() != ' ')
            words += ' ';
    }
    while (!words.empty() && words.back() == ' ') words.pop_back();
    return words;
}

TEST_F(PrinterTest, DefaultKeepsEveryJobAndItsPdfInThePrintFolder) {
    ::unsetenv("VARN_PRINTER");
    auto printer = make_printer_from_environment(start.path());
    printer->end_job();
    EXPECT_FALSE(fs::exists(start / "PRINT"));
    print_two_jobs(*printer);
    EXPECT_TRUE(printer->ok());
    EXPECT_EQ(host_names(start / "PRINT"),
              (std::vector<std::string>{"job-000001.pdf", "job-000001.prn", "job-000002.pdf",
                                        "job-000002.prn"}));
    EXPECT_EQ(read_host_file(start / "PRINT/job-000001.prn"), job_one);
    EXPECT_EQ(read_host_file(start / "PRINT/job-000002.prn"), job_two);
    EXPECT_EQ(words_in_pdf(start / "PRINT/job-000001.pdf"), "WIDE tab");
    EXPECT_EQ(words_in_pdf(start / "PRINT/job-000002.pdf"), "second job");

    // A job numbered after a PDF left alone, so the pair never mixes jobs.
    fs::remove(start / "PRINT/job-000002.prn");
    printer->write(job_two);
    printer->end_job();
    EXPECT_TRUE(fs::exists(start / "PRINT/job-000003.pdf"));
    EXPECT_FALSE(fs::exists(start / "PRINT/job-000002.prn"));
}

TEST_F(PrinterTest, APdfPathGetsOneNewPdfPerJobBesideIt) {
    // Number 7 is taken, so the two jobs get 8 and 9. The number goes before the extension, and no
    // plain "bills.pdf" is made.
    write_host_file(start / "bills-000007.pdf", "kept");
    auto printer = printer_for("bills.pdf");
    print_two_jobs(*printer);
    EXPECT_TRUE(printer->ok());
    EXPECT_EQ(
        host_names(start.path()),
        (std::vector<std::string>{"bills-000007.pdf", "bills-000008.pdf", "bills-000009.pdf"}));
    EXPECT_EQ(read_host_file(start / "bills-000007.pdf"), "kept");
    EXPECT_EQ(words_in_pdf(start / "bills-000009.pdf"), "second job");

    auto upper_case = printer_for(start / "LABELS.PDF");
    upper_case->write(job_two);
    upper_case->end_job();
    EXPECT_TRUE(upper_case->ok());
    EXPECT_EQ(words_in_pdf(start / "LABELS-000001.PDF"), "second job");

    auto nowhere = printer_for(start / "missing/bills.pdf");
    nowhere->write(job_two);
    nowhere->end_job();
    EXPECT_FALSE(nowhere->ok());
}

// A PDF is drawn as the job's bytes come, under a name of its own, and takes its name only when
// the job ends, whole.
TEST_F(PrinterTest, APdfHasItsNameOnlyWhenWhole) {
    const struct {
        const char* what;
        // Empty must act like unset: that case expects the PRINT folder.
        std::string setting;
        std::string folder;
        std::vector<std::string> names_in_progress;
        std::vector<std::string> names_at_end;
    } cases[] = {
        {"the PRINT folder", "", "PRINT", {"job-000001.prn"}, {"job-000001.pdf", "job-000001.prn"}},
        {"a PDF path", "bills.pdf", ".", {}, {"bills-000001.pdf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder start_folder;
        ::setenv("VARN_PRINTER", c.setting.c_str(), 1);
        auto printer = make_printer_from_environment(start_folder.path());
        const std::string folder = start_folder / c.folder;
        // The job must be long enough for part of its PDF to reach the disk before end_job(): 300
        // copies are 6300 bytes with 600 form feeds. A short one might still sit in a buffer and
        // fail the size check.
        for (int copy = 0; copy < 300; ++copy) printer->write(job_one);
        std::vector<std::string> drawing;
        for (const std::string& name : host_names(folder)) {
            if (name.ends_with(".part")) drawing.push_back(name);
        }
        ASSERT_EQ(drawing.size(), 1u);
        EXPECT_GT(fs::file_size(folder + "/" + drawing.front()), 0u);  // drawn as it goes
        std::vector<std::string> in_progress = c.names_in_progress;
        in_progress.push_back(drawing.front());
        std::sort(in_progress.begin(), in_progress.end());
        EXPECT_EQ(host_names(folder), in_progress);

        printer->end_job();
        EXPECT_TRUE(printer->ok());
        EXPECT_EQ(host_names(folder), c.names_at_end);
        EXPECT_EQ(words_in_pdf(folder + "/" + c.names_at_end.front()).substr(0, 8), "WIDE tab");
    }
}

// The files may grow no larger than the job's bytes: each PDF, fonts and all, fails partway. The
// printer tells it, and no PDF, whole or not, is left.
TEST_F(PrinterTest, APdfThatCannotBeWrittenIsToldAndLeavesNothing) {
    const std::string job(200, '\f');
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with an error the printer can report.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    // 400 bytes for a job of 200, so the raw .prn fits and the PDF does not. Only the soft limit
    // drops, which lets the process raise it again without privileges.
    small.rlim_cur = 2 * job.size();
    for (const std::string& setting : {std::string(), std::string("bills.pdf")}) {
        SCOPED_TRACE(setting);
        TempFolder start_folder;
        ::setenv("VARN_PRINTER", setting.c_str(), 1);
        auto printer = make_printer_from_environment(start_folder.path());
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        printer->write(job);
        printer->end_job();
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
        EXPECT_FALSE(printer->ok());
        const std::vector<std::string> left =
            setting.empty() ? std::vector<std::string>{"PRINT"} : std::vector<std::string>{};
        EXPECT_EQ(host_names(start_folder.path()), left);
        if (setting.empty()) {
            EXPECT_EQ(host_names(start_folder / "PRINT"),
                      std::vector<std::string>{"job-000001.prn"});
        }
    }
    std::signal(SIGXFSZ, SIG_DFL);
}

TEST_F(PrinterTest, FolderJobsFollowTheHighestNumberAndOverwriteNothing) {
    fs::create_directories(start / "out");
    // The highest number is 41, so the first job takes 42, and "job-x.prn" does not count. The
    // second job finds 43 taken and goes on to 44.
    write_host_file(start / "out/job-000041.prn", "kept");
    write_host_file(start / "out/job-x.prn", "other");
    auto printer = printer_for("out");
    printer->write("a");
    // A file that appears under the next number meanwhile is left alone.
    write_host_file(start / "out/job-000043.prn", "also kept");
    printer->end_job();
    printer->write("b");
    printer->end_job();
    EXPECT_TRUE(printer->ok());
    EXPECT_EQ(read_host_file(start / "out/job-000041.prn"), "kept");
    EXPECT_EQ(read_host_file(start / "out/job-000042.prn"), "a");
    EXPECT_EQ(read_host_file(start / "out/job-000043.prn"), "also kept");
    EXPECT_EQ(read_host_file(start / "out/job-000044.prn"), "b");
    EXPECT_EQ(host_names(start / "out").size(), 5u);  // a folder of one's own gets no PDFs
}

TEST_F(PrinterTest, AFileOrDeviceIsAppendedTo) {
    write_host_file(start / "printer.out", "earlier|");
    auto printer = printer_for(start / "printer.out");
    print_two_jobs(*printer);
    EXPECT_TRUE(printer->ok());
    EXPECT_EQ(read_host_file(start / "printer.out"), "earlier|" + job_one + job_two);
}

TEST_F(PrinterTest, UndeliverableBytesTurnOkFalse) {
    write_host_file(start / "plain", "");
    // The failures come at different points: some paths cannot be opened, /dev/full opens but
    // refuses each write, and "false" starts but exits with status 1. So ok() is read after
    // end_job().
    for (const std::string& setting :
         {start / "missing/printer.out", start / "plain/sub/", std::string("/dev/full"),
          std::string("|/no/such/program"), std::string("|false"), std::string("|")}) {
        SCOPED_TRACE(setting);
        auto printer = printer_for(setting);
        printer->write(job_one);
        printer->end_job();
        EXPECT_FALSE(printer->ok());
    }
}

TEST_F(PrinterTest, EachJobIsPipedToTheCommand) {
    const std::string out = start / "tee.out";
    // The two blanks must split like one, since tee cannot open a file with an empty name. With -a
    // the second job adds to the file even from a new tee.
    auto printer = printer_for("|tee  -a " + out);
    print_two_jobs(*printer);
    EXPECT_TRUE(printer->ok());
    EXPECT_EQ(read_host_file(out), job_one + job_two);
}

TEST_F(PrinterTest, ACommandThatStopsReadingDoesNotEndTheProgram) {
    auto printer = printer_for("|true");
    // 1 MiB is more than a pipe usually holds and "true" reads none of it, so the write meets a
    // closed pipe. SIGPIPE would by default end the test program; the loss must show in ok()
    // instead, though the command itself succeeds.
    printer->write(std::string(1 << 20, 'x'));
    printer->end_job();
    EXPECT_FALSE(printer->ok());
}

TEST_F(PrinterTest, TheCommandNeverReachesAShell) {
    const std::string marker = start / "X";
    // Split at blanks, this gives cat three file names: ";", "touch" and the marker's path. A
    // shell would have run touch and made the marker.
    auto with_separator = printer_for("|cat ; touch " + marker);
    with_separator->write(job_one);
    with_separator->end_job();
    EXPECT_FALSE(with_separator->ok());  // cat finds no file ";"

    // Two words, so tee writes two files named by them.
    auto with_substitution =
        printer_for("|/usr/bin/tee " + start.path() + "/$(touch " + marker + ")");
    with_substitution->write(job_two);
    with_substitution->end_job();
    EXPECT_TRUE(with_substitution->ok());
    EXPECT_EQ(read_host_file(start / "$(touch"), job_two);
    EXPECT_EQ(read_host_file(marker + ")"), job_two);
    EXPECT_FALSE(fs::exists(marker));
}

TEST(CapturePrinter, KeepsEveryJob) {
    CapturePrinter printer;
    printer.write(job_one);
    printer.end_job();
    printer.end_job();
    printer.write(job_two);
    // The second job is listed before it is ended, and ending it must not list it twice.
    EXPECT_EQ(printer.jobs(), (std::vector<std::string>{job_one, job_two}));
    printer.end_job();
    EXPECT_EQ(printer.jobs(), (std::vector<std::string>{job_one, job_two}));
    EXPECT_EQ(printer.all_bytes(), job_one + job_two);
}

// Small writes reach the printer together, in order, at the job's end or when the gathering
// printer ends; a printout larger than a block goes on while it is written.
TEST(GatheringPrinter, PassesTheBytesOnUnchangedInBlocks) {
    CapturePrinter printer;
    {
        // The printer is declared outside this block because it must outlive the gathering one,
        // whose destructor passes on the unfinished second job.
        GatheringPrinter gathered(printer);
        gathered.write(job_one);
        EXPECT_EQ(printer.all_bytes(), "");
        gathered.end_job();
        EXPECT_EQ(printer.jobs(), std::vector<std::string>{job_one});
        gathered.write(job_two);
    }
    EXPECT_EQ(printer.jobs(), (std::vector<std::string>{job_one, job_two}));

    CapturePrinter long_job;
    GatheringPrinter gathered(long_job);
    const std::string line(100, 'x');
    std::size_t written = 0;
    // Stops at the first write that makes a block go through, the last line included. A printer
    // that held everything until end_job() would never leave this loop.
    while (long_job.all_bytes().empty()) {
        gathered.write(line);
        written += line.size();
    }
    EXPECT_EQ(long_job.all_bytes(), std::string(written, 'x'));
    EXPECT_LT(written, 100'000u);
}

}  // namespace
}  // namespace varn

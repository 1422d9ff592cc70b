// varnprint: draws a printer job's bytes as the printer would print them, as a PDF document
// or as one PNG image per page.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "common/program_options.h"
#include "platform/printer_stream.h"
#include "platform/printout.h"

namespace {

constexpr std::string_view usage =
    "Usage: varnprint JOB.PRN [-o OUTPUT.pdf] [--png]\n"
    "  or:  varnprint --help | --version\n"
    "Draws a printer job's bytes (as kept in the folder PRINT: job-000001.prn) as\n"
    "the billing program's dot-matrix printer prints them on letter paper: 81\n"
    "columns, 10 characters and 6 lines an inch, with its tab stops, double width,\n"
    "page length and form feeds.\n"
    "\n"
    "  -o OUTPUT  the PDF to write (JOB.pdf beside the job when not given); with\n"
    "             --png, the name of the images: OUTPUT-1.png, OUTPUT-2.png, ...\n"
    "  --png      one PNG image a page instead of a PDF document\n"
    "  --help     show this text and end\n"
    "  --version  show the version and end\n"
    "\n"
    "Exit status: 0 when every page was written, 1 when the job cannot be read or\n"
    "an output cannot be written, 2 a wrong option or no job named.\n";

constexpr varn::ProgramOption options[] = {{.name = "-o", .takes_value = true}, {.name = "--png"}};

constexpr std::size_t piece_size = 64 * 1024;

// Hands the job's bytes to feed a piece at a time while feed is true, so that a job of any length
// takes no more memory than a short one. False, told, when the job cannot be read (a folder, say).
bool read_job(const std::string& path, const std::function<bool(std::string_view)>& feed) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    bool read_whole = fd >= 0;
    std::string piece(piece_size, '\0');
    while (read_whole) {
        const ssize_t got = ::read(fd, piece.data(), piece.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            read_whole = got == 0;
            break;
        }
        if (!feed(std::string_view(piece.data(), static_cast<std::size_t>(got)))) break;
    }
    if (!read_whole)
        std::fprintf(stderr, "varnprint: cannot read %s: %s\n", path.c_str(), std::strerror(errno));
    if (fd >= 0) ::close(fd);
    return read_whole;
}

bool write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Closing flushes what is still buffered and records a failure in the stream's state, so it
    // has to come before good() is asked.
    out.close();
    // No bytes count as a failure too, though the file has been created or emptied by now.
    return !bytes.empty() && out.good();
}

// OUTPUT.pdf gives OUTPUT-1.png, OUTPUT-2.png, ...
std::string png_name(const std::filesystem::path& output, std::size_t page) {
    std::filesystem::path name = output;
    // Only the last extension goes: page 3 of may.v2.pdf becomes may.v2-3.png.
    name.replace_extension();
    return name.string() + "-" + std::to_string(page) + ".png";
}

int cannot_write(const std::string& path) {
    std::fprintf(stderr, "varnprint: cannot write %s\n", path.c_str());
    return 1;
}

// Each page written as an image as soon as it ends; the pages after one that cannot be written
// are not drawn.
int write_pngs(const std::string& input, const std::string& output) {
    std::size_t written = 0;
    std::string unwritten;
    varn::PrinterStream stream([&](varn::PrintedPage page) {
        if (!unwritten.empty()) return;
        const std::string name = png_name(output, ++written);
        if (!write_file(name, varn::png_image(page))) unwritten = name;
    });
    if (!read_job(input, [&](std::string_view bytes) {
            stream.feed(bytes);
            return unwritten.empty();
        })) {
        return 1;
    }
    stream.finish();
    return unwritten.empty() ? 0 : cannot_write(unwritten);
}

// The PDF is drawn beside the output under a temporary name, which it leaves only when whole,
// so that a job that cannot be read or drawn leaves no half PDF and an earlier one stays.
int write_pdf(const std::string& input, const std::string& output) {
    const std::filesystem::path path(output);
    varn::PdfFile pdf(path.parent_path().empty() ? "." : path.parent_path().string(),
                      path.filename().string() + ".");
    if (!read_job(input, [&pdf](std::string_view bytes) {
            pdf.feed(bytes);
            return !pdf.failed();
        })) {
        return 1;
    }
    return pdf.finish() && pdf.name(output, true) ? 0 : cannot_write(output);
}

}  // namespace

int main(int argc, char** argv) {
    const varn::ProgramArguments arguments =
        varn::read_program_arguments({.name = "varnprint",
                                      .usage = usage,
                                      .options = options,
                                      .least_operands = 1,
                                      .most_operands = 1,
                                      .missing_operand = "no printer job named"},
                                     argc, argv);
    if (arguments.exit_status) return *arguments.exit_status;
    const std::string& input = arguments.operands.front();
    const bool png = arguments.given("--png");
    std::string output = arguments.value("-o");
    if (output.empty()) output = std::filesystem::path(input).replace_extension(".pdf").string();

    return png ? write_pngs(input, output) : write_pdf(input, output);
}

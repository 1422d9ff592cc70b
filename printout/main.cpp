// varnprint: draws a printer job's bytes as the printer would print them, as a PDF document
// or as one PNG image per page.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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

bool read_file(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.good() || in.eof();
}

bool write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    return !bytes.empty() && out.good();
}

// OUTPUT.pdf gives OUTPUT-1.png, OUTPUT-2.png, ...
std::string png_name(const std::filesystem::path& output, std::size_t page) {
    std::filesystem::path name = output;
    name.replace_extension();
    return name.string() + "-" + std::to_string(page) + ".png";
}

bool write_pngs(const std::vector<varn::PrintedPage>& pages, const std::string& output) {
    for (std::size_t page = 0; page < pages.size(); ++page) {
        const std::string name = png_name(output, page + 1);
        if (!write_file(name, varn::png_image(pages[page]))) {
            std::fprintf(stderr, "varnprint: cannot write %s\n", name.c_str());
            return false;
        }
    }
    return true;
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

    std::string bytes;
    if (!read_file(input, bytes)) {
        std::fprintf(stderr, "varnprint: cannot read %s\n", input.c_str());
        return 1;
    }
    const std::vector<varn::PrintedPage> pages = varn::interpret_printer_stream(bytes);
    if (png) return write_pngs(pages, output) ? 0 : 1;
    if (!write_file(output, varn::pdf_document(pages))) {
        std::fprintf(stderr, "varnprint: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}

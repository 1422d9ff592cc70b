// varnprint: draws a printer job's bytes as the printer would print them, as a PDF document
// or as one PNG image per page.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/printer_stream.h"
#include "platform/printout.h"

namespace {

constexpr const char* usage = "usage: varnprint JOB.PRN [-o OUTPUT.pdf] [--png]\n";

// True for a file that could be opened, an empty one included: a failed open sets the stream's
// failbit, while the buffer iterators read without touching the stream's state.
bool read_file(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.good() || in.eof();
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

// Stops at the first page that cannot be written and leaves those before it on disk. An empty list
// writes nothing and counts as success.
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
    std::string input;
    std::string output;
    bool png = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--png") {
            png = true;
        } else if (word == "-o" && i + 1 < argc) {
            output = argv[++i];
        } else if (input.empty() && !word.starts_with("-")) {
            input = word;
        } else {
            // An -o with no word after it ends up here, as do unknown options and a second input
            // name.
            std::fputs(usage, stderr);
            return 2;
        }
    }
    if (input.empty()) {
        std::fputs(usage, stderr);
        return 2;
    }
    // JOB.PRN gives JOB.pdf beside it; with --png the same name supplies the stem, as in
    // JOB-1.png.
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

#include "platform/printout.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/printer_stream.h"
#include "testing/command_output.h"
#include "testing/printout.h"
#include "testing/temp_folder.h"

namespace varn {
namespace {

using testing::command_output;
using testing::host_names;
using testing::read_host_file;
using testing::TempFolder;
using testing::write_host_file;
using namespace std::string_literals;

constexpr double column_points = 7.2;
constexpr double line_points = 12;
constexpr double left_margin_points = 2 * column_points;

std::size_t characters_in(const std::string& utf8) {
    std::size_t count = 0;
    for (const char byte : utf8) count += (byte & 0xC0) != 0x80;
    return count;
}

// One UTF-8 character from the start of the text.
std::string first_character(const std::string& utf8, std::size_t& at) {
    std::size_t end = at + 1;
    while (end < utf8.size() && (utf8[end] & 0xC0) == 0x80) ++end;
    std::string character = utf8.substr(at, end - at);
    at = end;
    return character;
}

struct ExtractedPage {
    int lines = 0;
    std::vector<std::vector<std::string>> cells;  // one UTF-8 character a cell

    void put(int line, int column, const std::string& character) {
        if (cells.size() <= static_cast<std::size_t>(line)) cells.resize(line + 1);
        auto& row = cells[line];
        if (row.size() <= static_cast<std::size_t>(column)) row.resize(column + 1, " ");
        row[column] = character;
    }
};

// The text of a PDF where poppler finds it, word by word (pdftotext -tsv gives each word's box),
// set back into the printer's lines and columns: a double-width character is followed by a
// blank, the other half of its cell. pdftotext -layout itself closes up blank lines, so a
// vertical tab could not be seen with it.
std::string extracted_pages(const std::string& pdf_path) {
    std::istringstream table(command_output("pdftotext -tsv '" + pdf_path + "' -"));
    std::vector<ExtractedPage> pages;
    std::string row;
    std::getline(table, row);  // the column names
    while (std::getline(table, row)) {
        std::istringstream fields(row);
        int level = 0;
        int page = 0, paragraph = 0, block = 0, line = 0, word = 0;
        double left = 0, top = 0, width = 0, height = 0, confidence = 0;
        fields >> level >> page >> paragraph >> block >> line >> word >> left >> top >> width >>
            height >> confidence;
        std::string text;
        fields.ignore(1);
        std::getline(fields, text);
        if (level == 1) {
            pages.emplace_back().lines = static_cast<int>(std::lround(height / line_points));
        } else if (level == 5 && !pages.empty()) {
            const double advance = width / characters_in(text);
            const int step = advance > 1.5 * column_points ? 2 : 1;
            int column = static_cast<int>(std::lround((left - left_margin_points) / column_points));
            const int at_line = static_cast<int>(std::lround(top / line_points));
            for (std::size_t at = 0; at < text.size(); column += step) {
                pages.back().put(at_line, column, first_character(text, at));
            }
        }
    }
    std::string all;
    for (const ExtractedPage& page : pages) {
        all += "<page of " + std::to_string(page.lines) + " lines>\n";
        for (const auto& cells : page.cells) {
            for (const std::string& cell : cells) all += cell;
            all += '\n';
        }
    }
    return all;
}

// Each golden printout NAME of tests/data/printouts is drawn as renderings/NAME.txt shows it;
// with VARN_UPDATE_PRINTOUTS set the renderings are written anew, for a reviewer to read.
TEST(Printout, PdfTextLandsWhereThePrinterPutsIt) {
    for (const char* name :
         {"page_head_acme", "bill_stream", "label_stream", "report_stream", "bill_example",
          "bill_continuation_page", "labels_all", "customer_report_all",
          "maintainer_report_two_maintainers", "accounting_39_entries", "income_examples"}) {
        SCOPED_TRACE(name);
        TempFolder folder;
        const std::string pdf = folder / "job.pdf";
        const std::string document =
            pdf_document(interpret_printer_stream(testing::GoldenPrintout(name).printout()));
        ASSERT_TRUE(document.starts_with("%PDF-"));
        write_host_file(pdf, document);
        const std::string rendering = std::string(VARN_TEST_DATA "/renderings/") + name + ".txt";
        if (std::getenv("VARN_UPDATE_PRINTOUTS") != nullptr) {
            write_host_file(rendering, extracted_pages(pdf));
        } else {
            EXPECT_EQ(extracted_pages(pdf), read_host_file(rendering));
        }
    }
}
// A long document reaches its output in blocks while its pages are drawn, not at its end; an
// output that fails makes the document fail.
TEST(Printout, APdfGoesToItsOutputAsItIsDrawn) {
    const std::vector<PrintedPage> bill =
        interpret_printer_stream(testing::GoldenPrintout("bill_example").printout());
    std::string document;
    std::size_t blocks = 0;
    PdfWriter writer([&](std::string_view bytes) {
        ++blocks;
        document.append(bytes);
        return true;
    });
    for (int copy = 0; copy < 200 && blocks < 2; ++copy) {
        for (const PrintedPage& page : bill) writer.add_page(page);
    }
    EXPECT_EQ(blocks, 2u);
    EXPECT_LT(document.size(), 200 * 1024u);
    EXPECT_TRUE(writer.finish());
    EXPECT_TRUE(document.starts_with("%PDF-"));
    EXPECT_TRUE(document.ends_with("%%EOF\n"));

    for (const bool at_once : {true, false}) {
        SCOPED_TRACE(at_once);
        std::size_t tries = 0;
        PdfWriter failing([&](std::string_view) { return !at_once && ++tries > 1; });
        for (int copy = 0; copy < 100; ++copy) {
            for (const PrintedPage& page : bill) failing.add_page(page);
        }
        EXPECT_TRUE(failing.failed());
        EXPECT_FALSE(failing.finish());
    }
}

// Width and height from a PNG's header.
std::pair<int, int> png_size(const std::string& png) {
    if (png.size() < 24 || !png.starts_with("\x89PNG")) return {0, 0};
    const auto number = [&](std::size_t at) {
        int value = 0;
        for (std::size_t i = at; i < at + 4; ++i)
            value = value * 256 + static_cast<std::uint8_t>(png[i]);
        return value;
    };
    return {number(16), number(20)};
}

TEST(Printout, VarnprintWritesAPdfOrOneImageAPage) {
    TempFolder folder;
    const std::string varnprint = VARN_BUILD_DIR "/varnprint";
    write_host_file(folder / "labels.prn", testing::GoldenPrintout("label_stream").printout());

    EXPECT_EQ(std::system((varnprint + " " + folder / "labels.prn").c_str()), 0);
    EXPECT_EQ(extracted_pages(folder / "labels.pdf"),
              read_host_file(VARN_TEST_DATA "/renderings/label_stream.txt"));

    EXPECT_EQ(
        std::system((varnprint + " " + folder / "labels.prn --png -o " + folder / "label").c_str()),
        0);
    // Letter width and one label of 6 lines tall, at 120 dots per inch.
    for (const char* page : {"label-1.png", "label-2.png"}) {
        EXPECT_EQ(png_size(read_host_file(folder / page)), std::make_pair(1020, 120)) << page;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "label-3.png"));

    EXPECT_NE(std::system((varnprint + " " + folder / "missing.prn 2>/dev/null").c_str()), 0);
    EXPECT_NE(std::system((varnprint + " 2>/dev/null").c_str()), 0);
}

// A job longer than the pieces it is read in (64 KiB), ESC sequences across their ends, is drawn
// as a whole one is.
TEST(Printout, VarnprintDrawsALongJobAsAShortOne) {
    TempFolder folder;
    std::string job;
    while (job.size() < 3 * 64 * 1024) {
        for (const char* name : {"bill_stream", "label_stream", "report_stream"}) {
            job += testing::GoldenPrintout(name).printout();
        }
    }
    job.insert(64 * 1024 - 2, "\033D\005\012\000\t\t"s);
    job.insert(2 * 64 * 1024 - 1, "\033C\000\011"s);
    write_host_file(folder / "long.prn", job);
    write_host_file(folder / "whole.pdf", pdf_document(interpret_printer_stream(job)));
    ASSERT_EQ(std::system((VARN_BUILD_DIR "/varnprint " + folder / "long.prn").c_str()), 0);
    EXPECT_EQ(extracted_pages(folder / "long.pdf"), extracted_pages(folder / "whole.pdf"));
    EXPECT_EQ(host_names(folder.path()),
              (std::vector<std::string>{"long.pdf", "long.prn", "whole.pdf"}));
}

// What cannot be read or written is told, with status 1, and leaves no half PDF: an earlier
// output stays as it was.
TEST(Printout, VarnprintTellsWhatItCannotReadOrWrite) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "jobs");
    write_host_file(folder / "job.prn", "page\f");
    write_host_file(folder / "earlier.pdf", "earlier");
    const struct {
        const char* what;
        std::string arguments;
        std::string message;
    } cases[] = {
        {"a folder", folder / "jobs -o " + folder / "earlier.pdf",
         "cannot read " + folder / "jobs: Is a directory"},
        {"a missing job", folder / "missing.prn -o " + folder / "earlier.pdf",
         "cannot read " + folder / "missing.prn: No such file or directory"},
        {"a PDF in a missing folder", folder / "job.prn -o " + folder / "no/job.pdf",
         "cannot write " + folder / "no/job.pdf"},
        {"images in a missing folder", folder / "job.prn --png -o " + folder / "no/job",
         "cannot write " + folder / "no/job-1.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string command = VARN_BUILD_DIR "/varnprint " + c.arguments;
        // The first line: a sanitizer build adds its own report below.
        const std::string told = command_output(command + " 2>&1");
        EXPECT_EQ(told.substr(0, told.find('\n')), "varnprint: " + c.message);
        const int status = std::system((command + " 2>/dev/null").c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        EXPECT_EQ(host_names(folder.path()),
                  (std::vector<std::string>{"earlier.pdf", "job.prn", "jobs"}));
        EXPECT_EQ(read_host_file(folder / "earlier.pdf"), "earlier");
    }
}

}  // namespace
}  // namespace varn

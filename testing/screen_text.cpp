/*
 * Turns a region of a screen image into UTF-8 text and compares it, row by row, with expected text
 * given by the caller or read from a file. Each expectation ends in compare, which passes both
 * sides through lines_of, so trailing spaces and trailing blank rows make no difference. Only
 * characters are compared, not attributes. A mismatch is a nonfatal failure reported at the source
 * location passed in, and the test goes on.
 */
#include "testing/screen_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/cp437.h"
#include "testing/temp_folder.h"

namespace varn::testing {

namespace {

std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    // Text after the last line break is a line too, even an empty one: "a\n" gives "a" and "", and
    // the loop at the end drops the "". Blank lines above text stay, because they hold the rows
    // below in place.
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(at, end - at));
        // On a blank line the search gives npos, and npos + 1 wraps to 0, so the whole line is
        // erased.
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(std::move(line));
        at = end + 1;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// Every row, the ones that differ marked with their expected and their shown text.
std::string difference(const std::vector<std::string>& expected,
                       const std::vector<std::string>& shown) {
    std::string text = "the screen differs (- expected, + shown):\n";
    const std::size_t rows = std::max(expected.size(), shown.size());
    // Rows count from the top of the region, not of the screen. The shorter side is filled up with
    // empty rows: 3 expected against 5 shown marks row 4 if it holds text.
    for (std::size_t r = 0; r < rows; ++r) {
        const std::string want = r < expected.size() ? expected[r] : "";
        const std::string got = r < shown.size() ? shown[r] : "";
        const std::string number = (r < 10 ? " " : "") + std::to_string(r);
        if (want == got) {
            text += "  " + number + "|" + got + "\n";
        } else {
            text += "- " + number + "|" + want + "\n";
            text += "+ " + number + "|" + got + "\n";
        }
    }
    return text;
}

void compare(const std::vector<std::string>& expected, const ScreenImage& image,
             ScreenRegion region, std::source_location where) {
    const std::vector<std::string> shown = lines_of(screen_text(image, region));
    if (shown != expected) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
            << difference(expected, shown);
    }
}

}  // namespace

std::string screen_text(const ScreenImage& image, ScreenRegion region) {
    std::string text;
    for (int r = region.row; r < region.row + region.height; ++r) {
        std::string row;
        for (int c = region.column; c < region.column + region.width; ++c) {
            // One cell can become several bytes, so a position in the row's text is not a column.
            // The region must lie within the screen, as a column past the right edge would index
            // into the next row.
            append_cp437_as_utf8(row, image.chars[r * screen_columns + c]);
        }
        row.erase(row.find_last_not_of(' ') + 1);
        text += row + "\n";
    }
    return text;
}

void expect_screen(const ScreenImage& image, std::string_view expected, ScreenRegion region,
                   std::source_location where) {
    // Lets a raw string literal start on the line below its opening quote. Just one break is
    // dropped; a second stands for a blank first row.
    if (expected.starts_with('\n')) expected.remove_prefix(1);
    compare(lines_of(expected), image, region, where);
}

void expect_screen(const TextScreen& screen, std::string_view expected, ScreenRegion region,
                   std::source_location where) {
    expect_screen(screen.image(), expected, region, where);
}

void expect_screen_file(const ScreenImage& image, const std::string& name,
                        std::source_location where) {
    const std::string path = VARN_TEST_DATA "/screens/" + name + ".txt";
    // The file's text is taken from its first byte, so here a leading line break does count as a
    // blank first row.
    compare(lines_of(read_host_file(path)), image, {}, where);
}

}  // namespace varn::testing

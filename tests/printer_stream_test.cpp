#include "platform/printer_stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testing/printout.h"
#include "testing/temp_folder.h"

namespace varn {
namespace {

using testing::read_host_file;
using namespace std::string_literals;

// A page as the lines of text on it, trailing blanks left off.
std::vector<std::string> picture(const PrintedPage& page) {
    std::vector<std::string> lines;
    for (const PrintRow& row : page.rows) {
        std::string line;
        // The second half of a double-width character is a cell holding a blank, so a wide "ab"
        // reads as "a b".
        for (const PrintCell& cell : row) line += static_cast<char>(cell.byte);
        // On a line of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the line
        // becomes empty.
        lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    }
    return lines;
}

std::vector<std::vector<std::string>> pictures(std::string_view bytes) {
    std::vector<std::vector<std::string>> all;
    for (const PrintedPage& page : interpret_printer_stream(bytes)) all.push_back(picture(page));
    return all;
}

TEST(PrinterStream, PlacesTextAsThePrinterWould) {
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> page;
    } cases[] = {
        {"CR LF and LF CR both end a line", "one\r\ntwo\n\rthree", {"one", "two", "three"}},
        {"a line feed returns the carriage", "ab\ncd", {"ab", "cd"}},
        {"a carriage return alone overprints", "abcd\rX \rxy", {"xycd"}},
        {"tabs every 8 columns at first", "a\tb\tc", {"a       b       c"}},
        {"tabs at the ESC D stops", "\033D\003\006\000a\tb\tc\td"s, {"a  b  cd"}},
        {"ESC D NUL clears the stops", "\033D\000a\tb"s, {"ab"}},
        {"a tab past the last stop is ignored", "\033D\002\000abc\td"s, {"abcd"}},
        {"vertical tabs at the ESC B stops", "\033B\002\004\000a\vb\vc"s, {"a", "", "b", "", "c"}},
        {"a vertical tab without stops feeds a line", "\033B\000a\vb"s, {"a", "b"}},
        {"double width to the end of the line", "\016ab\r\ncd", {"a b", "cd"}},
        {"DC4 ends double width", "\016ab\024cd", {"a b cd"}},
        {"a carriage return keeps double width", "\016ab\rX", {"X b"}},
        {"NUL and other control bytes print nothing", "a\0\001\007\177b"s, {"ab"}},
        {"code page 437 bytes print", "\311\315\273", {"\311\315\273"}},
        {"the 82nd column goes on the next line",
         std::string(81, '-') + "82",
         {std::string(81, '-'), "82"}},
        {"a double-width character that does not fit goes on the next line",
         std::string(80, '-') + "\016W",
         {std::string(80, '-'), "W"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pictures(c.bytes), (std::vector<std::vector<std::string>>{c.page}));
    }
}

TEST(PrinterStream, DoubleWidthCharactersTakeTwoColumns) {
    const auto pages = interpret_printer_stream("\016AB\r\nC");
    ASSERT_EQ(pages.size(), 1u);
    const PrintRow& wide = pages[0].rows[0];
    EXPECT_EQ(wide[0], (PrintCell{'A', CellWidth::wide}));
    EXPECT_EQ(wide[1], (PrintCell{' ', CellWidth::wide_tail}));
    EXPECT_EQ(wide[2], (PrintCell{'B', CellWidth::wide}));
    // Double width ended with the line, without a DC4.
    EXPECT_EQ(pages[0].rows[1][0], (PrintCell{'C', CellWidth::single}));

    // Striking over one half of a double-width character leaves a blank in the other half.
    const auto struck = interpret_printer_stream("\016AB\r\024xyz");
    EXPECT_EQ(picture(struck[0]), (std::vector<std::string>{"xyz"}));
    // The "z" lands in column 2, where B began, so B's second half in column 3 must become an
    // ordinary blank cell.
    EXPECT_EQ(struck[0].rows[0][3], PrintCell{});
}

TEST(PrinterStream, TheReportPageHeadStartsAtTheThirdLine) {
    const auto pages = pictures(testing::GoldenPrintout("page_head_acme").printout());
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].size(), 8u);
    EXPECT_EQ(pages[0][2], "");
    EXPECT_EQ(pages[0][3], std::string(26, ' ') + "A c m e   P o o l   C a r e");
    EXPECT_EQ(pages[0][7], std::string(26, ' ') + "( 2 1 7 )   5 5 5 - 0 1 0 0");
}

TEST(PrinterStream, FormFeedsAndPageLengthMakePages) {
    // Every form feed ends a page, a blank one too; nothing after the last one, no page.
    EXPECT_EQ(pictures("one\f\ftwo\f"),
              (std::vector<std::vector<std::string>>{{"one"}, {}, {"two"}}));
    EXPECT_EQ(pictures("one\ftwo"), (std::vector<std::vector<std::string>>{{"one"}, {"two"}}));
    // Setting a length prints nothing, so it starts no page.
    EXPECT_TRUE(interpret_printer_stream("\033C\102").empty());

    // A vertical tab past the last stop goes on to the next page.
    EXPECT_EQ(pictures("\033B\001\000\v\va"s), (std::vector<std::vector<std::string>>{{}, {"a"}}));

    // A page already printed past a shorter length set on it ends at its own length.
    const auto shortened = interpret_printer_stream(std::string(10, '\n') + "x\033C\006y");
    ASSERT_EQ(shortened.size(), 2u);
    EXPECT_EQ(shortened[0].lines, 66);
    EXPECT_EQ(shortened[0].rows.size(), 11u);
    EXPECT_EQ(shortened[1].lines, 6);
    EXPECT_EQ(picture(shortened[1]), std::vector<std::string>{"y"});

    const struct {
        const char* what;
        std::string setting;
        // An inch holds six lines, so 2 inches make 12. The refused values lie one past the
        // limits: octal 200 is 128 lines and octal 027 is 23 inches.
        int lines;
    } lengths[] = {
        {"the power-on length", "", 66},
        {"ESC C n: n lines", "\033C\006", 6},
        {"ESC C NUL n: n inches", "\033C\000\002"s, 12},
        {"ESC C 0 is ignored", "\033C\000\000"s, 66},
        {"more than 127 lines is ignored", "\033C\200", 66},
        {"more than 22 inches is ignored", "\033C\000\027"s, 66},
    };
    for (const auto& c : lengths) {
        SCOPED_TRACE(c.what);
        // One line more than the page holds: the last line feed starts the next page.
        std::string bytes = c.setting;
        // Counting from 0 up to and including the length prints one line too many. With 6 lines, 0
        // to 5 fill the first page and "6" stands alone on the second; the line feed after it adds
        // no row.
        for (int line = 0; line <= c.lines; ++line) bytes += std::to_string(line) + "\r\n";
        const auto pages = interpret_printer_stream(bytes);
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(pages[0].lines, c.lines);
        EXPECT_EQ(pages[0].rows.size(), static_cast<std::size_t>(c.lines));
        EXPECT_EQ(picture(pages[1]), std::vector<std::string>{std::to_string(c.lines)});
    }
}

TEST(PrinterStream, MalformedStreamsPrintWhatTheyCan) {
    for (const std::string& ending :
         std::vector<std::string>{"\033", "\033B", "\033D\005", "\033C", "\033C\000"s}) {
        EXPECT_EQ(pictures("text" + ending), (std::vector<std::vector<std::string>>{{"text"}}));
    }
    // As on the printer, a stop not beyond the one before ends the list: here after 20.
    EXPECT_EQ(pictures("\033D\024\012\036\000a\tb\tc"s),
              (std::vector<std::vector<std::string>>{{"a" + std::string(19, ' ') + "bc"}}));
    // 10,125 columns on one line wrap onto 125 lines of 81, over two pages.
    const auto long_line = interpret_printer_stream(std::string(10125, 'x') + "\r\n");
    ASSERT_EQ(long_line.size(), 2u);
    EXPECT_EQ(long_line[0].rows.size(), 66u);
    EXPECT_EQ(long_line[1].rows.size(), 59u);
    EXPECT_EQ(long_line[1].rows[58].back().byte, 'x');
    EXPECT_EQ(long_line[0].wrapped_lines, 66);
    EXPECT_EQ(long_line[1].wrapped_lines, 58);
}

// The bills and reports end some lines in column 81 ("CUSTOMER NUMBER:" and "INVOICE:" at the
// last tab stop, a balance followed by " CR"): on the paper each line is whole.
TEST(PrinterStream, NoLineOfAGoldenPrintoutWraps) {
    std::size_t printouts = 0;
    for (const auto& file : std::filesystem::directory_iterator(VARN_TEST_DATA "/printouts")) {
        if (file.path().extension() != ".txt") continue;
        const std::string name = file.path().stem().string();
        ++printouts;
        int wrapped = 0;
        for (const PrintedPage& page :
             interpret_printer_stream(testing::GoldenPrintout(name).printout()))
            wrapped += page.wrapped_lines;
        EXPECT_EQ(wrapped, 0) << name;
    }
    EXPECT_GT(printouts, 0u);
}

// Each ESC sequence split at every place between two pieces, amid text, tabs and page ends.
std::string escape_sequences() {
    std::string bytes;
    for (int repeat = 0; repeat < 3; ++repeat) {
        bytes += "\033B\002\005\000\vtop\v\016wide\024 \033D\003\007\011\000a\tb\tc\td\r\n"s;
        bytes += "\033C\010eight lines\r\n\033C\000\001one inch\r\n\033C\000\030"s;
        bytes += "\033\033Cx\033Z\033D\012\005\000tab\there\f\033B\000\v"s;
        bytes += std::string(90, 'w') + "\033C\102\f";
    }
    return bytes;
}

// Fed in pieces of any size, a stream makes the pages it makes fed whole, page by page as they
// end.
TEST(PrinterStream, PiecesOfEverySizeMakeTheSamePages) {
    std::mt19937 random(1994);
    // The bytes of ESC sequences and control bytes, in any order.
    const std::string alphabet = "\033BCD\000\002\005\011\100\t\v\f\r\n\016\024x "s;
    std::string noise(1 << 12, '\0');
    for (char& byte : noise) byte = alphabet[random() % alphabet.size()];
    const struct {
        const char* what;
        std::string bytes;
    } streams[] = {
        {"ESC sequences", escape_sequences()},
        {"noise of ESC sequences and control bytes", noise},
        {"a bill", testing::GoldenPrintout("bill_continuation_page").printout()},
        {"labels", testing::GoldenPrintout("label_stream").printout()},
    };
    for (const auto& stream : streams) {
        SCOPED_TRACE(stream.what);
        const std::vector<PrintedPage> whole = interpret_printer_stream(stream.bytes);
        ASSERT_GT(whole.size(), 1u);
        for (std::size_t size = 1; size <= 64; ++size) {
            SCOPED_TRACE(size);
            std::vector<PrintedPage> pages;
            PrinterStream printer([&pages](PrintedPage page) { pages.push_back(std::move(page)); });
            for (std::size_t at = 0; at < stream.bytes.size(); at += size) {
                printer.feed(std::string_view(stream.bytes).substr(at, size));
            }
            printer.finish();
            ASSERT_EQ(pages, whole);
        }
    }
}

TEST(PrinterStream, EachPageGoesOnAsItEnds) {
    std::vector<std::vector<std::string>> pages;
    PrinterStream printer([&pages](PrintedPage page) { pages.push_back(picture(page)); });
    printer.feed("one\f\033");
    EXPECT_EQ(pages, (std::vector<std::vector<std::string>>{{"one"}}));
    printer.feed("C\002two\r\nthree\r\nfour");
    EXPECT_EQ(pages, (std::vector<std::vector<std::string>>{{"one"}, {"two", "three"}}));
    printer.finish();
    EXPECT_EQ(pages, (std::vector<std::vector<std::string>>{{"one"}, {"two", "three"}, {"four"}}));
}

TEST(PrinterStream, BinaryNoiseStaysOnThePage) {
    // The seed is fixed, so the same noise comes on each run and a failure can be repeated.
    std::mt19937 random(1993);
    std::string noise(1 << 20, '\0');
    for (char& byte : noise) byte = static_cast<char>(random());
    const auto pages = interpret_printer_stream(noise);
    EXPECT_FALSE(pages.empty());
    for (const PrintedPage& page : pages) {
        ASSERT_GE(page.lines, 1);
        ASSERT_LE(page.rows.size(), static_cast<std::size_t>(page.lines));
        for (const PrintRow& row : page.rows) {
            for (int column = 0; column < print_columns; ++column) {
                const bool tail = row[column].width == CellWidth::wide_tail;
                // The halves must stay paired: this fails on a tail without a wide cell directly
                // to its left, and on a wide cell whose right neighbour is not a tail. Column 0
                // can hold no tail.
                ASSERT_EQ(tail, column > 0 && row[column - 1].width == CellWidth::wide);
            }
        }
    }
}

}  // namespace
}  // namespace varn

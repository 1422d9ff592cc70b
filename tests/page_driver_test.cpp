/*
 * Sends formatted text and raw bytes through a page driver into a printer that keeps them, then
 * compares the bytes. Counting lines is a separate step from printing, and it is the count that
 * calls the page-full handler.
 */
#include "common/page_driver.h"

#include <gtest/gtest.h>

#include <string>

namespace varn {
namespace {

TEST(PageDriver, PrintsAsPrintfWouldWithTextsOfAnyLength) {
    CapturePrinter printer;
    PageDriver pages(printer, {});
    const std::string long_name(300, 'n');
    pages.print("INVOICE: %6ld|%-4ld|%s\r\n", 10001L, 7L, long_name.c_str());
    // The length is given because the bytes start with a NUL, where a plain C string would end.
    pages.write(std::string_view("\0\f", 2));
    EXPECT_EQ(printer.all_bytes(),
              "INVOICE:  10001|7   |" + long_name + "\r\n" + std::string("\0\f", 2));
    EXPECT_EQ(format_text("%s", ""), "");
}

// A line of exactly the buffer's size is the one that cannot be formatted in it with its NUL.
TEST(PageDriver, TextsAroundTheBufferSizeComeOutWhole) {
    for (const std::size_t length : {255u, 256u, 257u}) {
        SCOPED_TRACE(length);
        // The two characters taken off are the line end that the format adds back.
        const std::string text(length - 2, 'x');
        CapturePrinter printer;
        PageDriver pages(printer, {});
        pages.print("%s\r\n", text.c_str());
        EXPECT_EQ(printer.all_bytes(), text + "\r\n");
        EXPECT_EQ(format_text("%s\r\n", text.c_str()), text + "\r\n");
    }
}

TEST(PageDriver, BreaksWhenTheCountReachesTheLimit) {
    CapturePrinter printer;
    // Counting starts at 3, so two lines reach 5.
    PageDriver pages(printer, {.limit = 5, .line_count = 3});
    pages.on_page_full([](PageDriver& p) {
        p.print("<break %d>", p.page());
        p.next_page();
        // Each new page starts at 2, leaving three lines before the next break.
        p.set_line_count(2);
    });
    for (int line = 1; line <= 6; ++line) {
        pages.print("%d", line);
        pages.count_line();
    }
    // Lines 1 and 2 fill the first page; 3, 4 and 5 the second.
    EXPECT_EQ(printer.all_bytes(), "12<break 1>345<break 2>6");
    EXPECT_EQ(pages.page(), 3);
    EXPECT_EQ(pages.line_count(), 3);
}

TEST(PageDriver, NoLimitNeverBreaks) {
    CapturePrinter printer;
    // Without a limit the lines are still counted.
    PageDriver pages(printer, {});
    int breaks = 0;
    pages.on_page_full([&](PageDriver&) { ++breaks; });
    for (int line = 0; line < 100; ++line) pages.count_line();
    EXPECT_EQ(breaks, 0);
    EXPECT_EQ(pages.line_count(), 100);
}

}  // namespace
}  // namespace varn

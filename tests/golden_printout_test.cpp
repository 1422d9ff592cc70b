/*
 * Checks the readable text form of printer bytes, converting both ways, and the golden file that
 * compares a printout kept in that form. GoldenPrintout reads its inputs and the expected printout
 * from sections of bill.txt in a temporary folder. With VARN_UPDATE_PRINTOUTS set, expect writes
 * the printout section where it would otherwise compare it.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "testing/printout.h"
#include "testing/temp_folder.h"

namespace varn::testing {
namespace {

TEST(PrintoutText, NamesTheControlBytesAndKeepsTheLines) {
    // Between ESC D and the next NUL the bytes are written as decimal numbers, so '<' becomes <60>
    // there but \< in plain text, and 0x0b is <11> inside the run and <VT> after it.
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"Total\r\n", "Total\\r\n"},
        {"\x0e"
         "Acme\r\n\x0c",
         "<SO>Acme\\r\n<FF>"},
        {std::string("\x1b"
                     "D\0\x1b"
                     "D\x0b\x0e<D\0\x0b",
                     11),
         "<ESC>D<NUL><ESC>D<11><14><60><68><NUL><VT>"},
        {"a<b\\c\td", "a\\<b\\\\c<HT>d"},
        {"\x8e\x7f\x01", "<0x8E><0x7F><0x01>"},
        {"<ESC>", "\\<ESC>"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printout_text(c.bytes), c.text);
        EXPECT_EQ(printout_bytes(c.text), c.bytes) << c.text;
    }
}

TEST(PrintoutText, EveryByteReadsBackAsItself) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(printout_bytes(printout_text(all)), all);
    // A NUL would end the run after ESC D, so substr(1) leaves it out; the last run has no closing
    // NUL at all.
    const std::string stops =
        "\x1b"
        "D" +
        all.substr(1) + '\0' +
        "\x1b"
        "B" +
        all.substr(1);
    EXPECT_EQ(printout_bytes(printout_text(stops)), stops);
    EXPECT_EQ(printout_bytes("<0x1b><27><ESC>"), "\x1b\x1b\x1b");
}

TEST(PrintoutText, TextThatIsNoPrintoutIsRefused) {
    for (const char* text :
         {"<BEL>", "<256>", "<0x1G>", "<-1>", "< 5>", "<>", "<ESC", "\\q", "end\\"}) {
        EXPECT_THROW(printout_bytes(text), std::invalid_argument) << text;
    }
}

class GoldenPrintoutTest : public ::testing::Test {
  protected:
    // The environment belongs to the whole process, so a value set outside or by an earlier test
    // would turn comparisons into rewrites.
    GoldenPrintoutTest() { unsetenv("VARN_UPDATE_PRINTOUTS"); }
    ~GoldenPrintoutTest() override { unsetenv("VARN_UPDATE_PRINTOUTS"); }
    std::string golden() const { return read_host_file(folder / "bill.txt"); }

    TempFolder folder;
    // The line feed just before a ==== line belongs to the layout: "<SO>Smith\n\n" reads as
    // "\x0eSmith\n".
    const std::string kept = "A bill.\nFrom the customer below.\n==== customer\n<SO>Smith\n\n";
};

TEST_F(GoldenPrintoutTest, ReadsItsInputsAndComparesThePrintout) {
    write_host_file(folder / "bill.txt", kept + "==== printout\n<SO>Smith\\r\n<FF>\n==== end\n");
    GoldenPrintout bill("bill", folder.path());
    EXPECT_EQ(bill.input("customer"), "\x0eSmith\n");
    bill.expect("\x0eSmith\r\n\x0c");
    // GoogleTest prints the strings escaped, so the \r of the golden text shows up with its
    // backslash doubled.
    EXPECT_NONFATAL_FAILURE(bill.expect("\x0eSmith\r\n"), "<SO>Smith\\\\r\\n<FF>");
    EXPECT_NONFATAL_FAILURE(bill.input("options"), "has no section options");
}

TEST_F(GoldenPrintoutTest, UpdateWritesThePrintoutAndKeepsTheHeadAndInputs) {
    write_host_file(folder / "bill.txt", kept + "==== printout\nold\n==== end\n");
    setenv("VARN_UPDATE_PRINTOUTS", "1", 1);
    GoldenPrintout("bill", folder.path()).expect("new\r\n");
    EXPECT_EQ(golden(), kept + "==== printout\nnew\\r\n\n==== end\n");
    unsetenv("VARN_UPDATE_PRINTOUTS");
    GoldenPrintout("bill", folder.path()).expect("new\r\n");
}

TEST_F(GoldenPrintoutTest, AMissingPrintoutFailsUnlessItIsBeingMade) {
    EXPECT_NONFATAL_FAILURE(GoldenPrintout("bill", folder.path()).expect("x"), "has no printout");
    setenv("VARN_UPDATE_PRINTOUTS", "1", 1);
    GoldenPrintout("bill", folder.path()).expect("x");
    EXPECT_EQ(golden(),
              "Printed by GoldenPrintoutTest.AMissingPrintoutFailsUnlessItIsBeingMade.\n"
              "==== printout\nx\n==== end\n");
}

}  // namespace
}  // namespace varn::testing

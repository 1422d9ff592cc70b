/*
 * Compares the bytes that print_report_page_head sends to a capturing printer with golden
 * printouts. Each golden printout gives both the heading lines to print and the bytes expected.
 */
#include "common/page_head.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "common/printer_codes.h"
#include "testing/printout.h"

namespace varn {
namespace {

using testing::GoldenPrintout;

// The income report's stops, as byte values.
constexpr char quarter_stops[] = {27, 68, 0, 27, 68, 20, 32, 47, 62, 0};
// The length comes from the array, as the bytes hold zeros at which a C string would end.
static_assert(printer_code::horizontal_tab_stops<20, 32, 47, 62> ==
              std::string_view(quarter_stops, sizeof quarter_stops));

// The heading lines of a golden printout, one a line.
ReportHeading heading_of(const GoldenPrintout& golden) {
    std::istringstream lines(golden.input("heading"));
    ReportHeading heading;
    // Past the end of the input getline fails and the line stays empty.
    for (std::string& line : heading) std::getline(lines, line);
    return heading;
}

TEST(ReportPageHead, PrintsTabStopsAndTheFiveHeadingLines) {
    GoldenPrintout golden("page_head_acme");
    CapturePrinter printer;
    print_report_page_head(printer, heading_of(golden));
    golden.expect(printer.all_bytes());
}

TEST(ReportPageHead, LeavesOutAnEmptyThirdLine) {
    GoldenPrintout golden("page_head_acme_no_street2");
    const ReportHeading lines = heading_of(golden);
    ASSERT_TRUE(lines[2].empty());
    ASSERT_FALSE(lines[3].empty());
    CapturePrinter printer;
    print_report_page_head(printer, lines);
    golden.expect(printer.all_bytes());
}

}  // namespace
}  // namespace varn

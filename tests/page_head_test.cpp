#include "common/page_head.h"

#include <gtest/gtest.h>

#include <string>

#include "common/printer_codes.h"
#include "tests/temp_folder.h"

namespace varn {
namespace {

using testing::read_host_file;

// The income report's stops, as byte values.
constexpr char quarter_stops[] = {27, 68, 0, 27, 68, 20, 32, 47, 62, 0};
static_assert(printer_code::horizontal_tab_stops<20, 32, 47, 62> ==
              std::string_view(quarter_stops, sizeof quarter_stops));

const ReportHeading acme = {
    "\x0e             Acme Pool Care", "\x0e            123 Main Street",
    "\x0e                Suite 4",     "\x0e         Springfield, IL  62701",
    "\x0e             (217) 555-0100",
};

TEST(ReportPageHead, PrintsTabStopsAndTheFiveHeadingLines) {
    CapturePrinter printer;
    print_report_page_head(printer, acme);
    EXPECT_EQ(printer.all_bytes(), read_host_file(VARN_TEST_DATA "/page_head_acme.bin"));
}

TEST(ReportPageHead, LeavesOutAnEmptyThirdLine) {
    ReportHeading lines = acme;
    lines[2].clear();
    CapturePrinter printer;
    print_report_page_head(printer, lines);
    EXPECT_EQ(printer.all_bytes(), read_host_file(VARN_TEST_DATA "/page_head_acme_no_street2.bin"));
}

}  // namespace
}  // namespace varn

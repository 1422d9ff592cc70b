/*
 * Joins the tab settings, a vertical tab and the heading lines into one byte string, which is
 * returned or printed.
 */
#include "common/page_head.h"

#include "common/printer_codes.h"

namespace varn {

std::string report_page_head(const ReportHeading& lines) {
    std::string bytes(printer_code::report_vertical_tab_stops);
    bytes += printer_code::report_horizontal_tab_stops;
    bytes += printer_code::vt;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Other empty lines still print their CR LF, which keeps the lines below in place.
        if (i == 2 && lines[i].empty()) continue;
        bytes += lines[i];
        bytes += "\r\n";
    }
    return bytes;
}

void print_report_page_head(Printer& printer, const ReportHeading& lines) {
    printer.write(report_page_head(lines));
}

}  // namespace varn

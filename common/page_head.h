#pragma once
// The report page head that starts the first page of every bill and every page of the reports.
#include <array>
#include <string>
#include <string_view>

#include "platform/printer.h"

namespace varn {

// Report heading lines 1 to 5 (business name, street lines, city line, telephone), built from
// the configuration; line 3 is empty when the business has no second street line.
using ReportHeading = std::array<std::string, 5>;

// What heads the pages of a report: the heading lines and today's date text ("03/15/93").
struct ReportHead {
    const ReportHeading& heading;
    std::string_view today;
};

// Sets the report tab stops, advances to the first vertical stop and prints the heading lines,
// each ending in CR LF; an empty line 3 is left out.
void print_report_page_head(Printer& printer, const ReportHeading& lines);
// The same bytes, for a printout that prints them on every page.
std::string report_page_head(const ReportHeading& lines);

}  // namespace varn

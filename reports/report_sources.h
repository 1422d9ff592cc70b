#pragma once
// What the ledger reports print from besides the customer file, taken from the program context
// once, so their printouts run and are tested without a screen.
#include <cstdint>
#include <functional>
#include <string>

#include "common/page_head.h"
#include "platform/file_services.h"

namespace varn {

struct App;

struct ReportSources {
    FileServices& files;
    std::string data_path;
    std::string today;  // today's date text
    ReportHeading heading;
    // Told the number of each customer before it is read; may be empty.
    std::function<void(std::int32_t number)> progress{};
};

// The sources of the context, with a notice that tells every few hundred customers how far a
// long run has come.
ReportSources report_sources(App& app);

// The text, its first character replaced by SO: the line prints in double width.
std::string double_width(std::string text);

}  // namespace varn

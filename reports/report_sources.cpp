/*
 * Collects what the ledger reports need from the program context, together with a progress
 * callback that keeps a reference to that context, so the App must outlive the sources and their
 * copies.
 */
#include "reports/report_sources.h"

#include "common/printer_codes.h"
#include "program/app.h"

namespace varn {
namespace {

constexpr std::int32_t customers_between_notices = 500;
constexpr PopupPlacement progress_place{.row = 20, .column = 28};

}  // namespace

ReportSources report_sources(App& app) {
    ReportSources sources{.files = app.files,
                          .data_path = app.configuration.data_path,
                          .today = app.dates.today,
                          .heading = app.configuration_texts.heading};
    sources.progress = [&app](std::int32_t number) {
        // 0 % 500 is 0 as well, so customer 0 needs its own test; 500 and 1000 give a notice, 501
        // none.
        if (number % customers_between_notices != 0 || number == 0) return;
        app.popups.notice("Working on customer " + std::to_string(number), progress_place);
        app.screen.refresh();
    };
    return sources;
}

std::string double_width(std::string text) {
    if (!text.empty()) text[0] = printer_code::so;
    return text;
}

}  // namespace varn

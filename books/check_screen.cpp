#include "books/check_screen.h"

#include "books/book_printout.h"
#include "books/books_help.h"
#include "books/commands.h"
#include "program/app.h"

namespace varn {
namespace {

constexpr PopupPlacement report_place{
    .row = 2, .column = 0, .height = 17, .width = 76, .attr = 0x1F, .frame = FrameStyle::list};

}  // namespace

CheckReport check_report(const BookSources& sources) {
    CheckReport report;
    report.status = check_books(sources, [&report](const Finding& finding) {
        report.lines.push_back(finding_place(finding.customer) + ": " + finding.text);
    });
    if (report.status == CheckStatus::cannot_read) {
        report.lines.push_back(
            "The customer file CUSTOMER.DAT cannot be read: nothing was checked.");
    } else if (report.status == CheckStatus::sound) {
        report.lines.push_back("The books hold: every file was read and nothing is amiss.");
    } else {
        report.lines.push_back(findings_summary(static_cast<long>(report.lines.size())));
    }
    return report;
}

MenuOutcome show_book_check(App& app) {
    const BookSources sources = book_sources(app);
    app.popups.notice("Checking every file of the books ...", {.width = 30});
    app.screen.refresh();
    const CheckReport report = check_report(sources);
    app.popups.remove_notice();
    std::string text;
    for (const std::string& line : report.lines) text += line + "\n";
    app.popups.text_window("CHECK OF THE BOOKS, " + sources.today_text, text, report_place,
                           books_help_chapter);
    if (app.popups.ask_yes_no("Should I print the check of the books ?")) {
        print_book_lines(sources, {"CHECK OF THE BOOKS", "What does not hold"}, report.lines,
                         app.printer);
    }
    return MenuOutcome::stay;
}

}  // namespace varn

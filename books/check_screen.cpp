/*
 * Runs the check once and keeps its outcome as lines of text, which the window shows and the
 * printer gets if the owner answers Yes. Because check_report gathers the lines first, paper and
 * screen carry the same findings and the check is not run again for printing.
 */
#include "books/check_screen.h"

#include "books/book_printout.h"
#include "books/books_help.h"
#include "books/commands.h"
#include "program/app.h"
#include "screen/wrap.h"

namespace varn {
namespace {

constexpr PopupPlacement report_place{
    .row = 2, .column = 0, .height = 17, .width = 76, .attr = 0x1F, .frame = FrameStyle::list};

}  // namespace

CheckReport check_report(const BookSources& sources) {
    CheckReport report;
    // The findings come in through the callback while the check runs; the status it returns at the
    // end picks the closing line below.
    report.status = check_books(sources, [&report](const Finding& finding) {
        report.lines.push_back(finding_place(finding.customer) + ": " + finding.text);
    });
    if (report.status == CheckStatus::cannot_read) {
        report.lines.push_back(
            "The customer file CUSTOMER.DAT cannot be read: nothing was checked.");
    } else if (report.status == CheckStatus::sound) {
        report.lines.push_back("The books hold: every file was read and nothing is amiss.");
    } else {
        // The count is taken before this line is added, so three findings give 3, not 4.
        report.lines.push_back(findings_summary(static_cast<long>(report.lines.size())));
    }
    return report;
}

// A finding is longer than the sheet is wide: its words go on to lines of their own, indented,
// so that each line the page driver counts is one line on paper.
void print_check_report(const BookSources& sources, const CheckReport& report, Printer& printer) {
    constexpr int width = 77;
    std::vector<std::string> lines;
    for (const std::string& finding : report.lines) {
        bool first = true;
        for (const std::string& line : wrap_lines(finding, width)) {
            // Lines after the first get two blanks in front, so text wrapped at 77 may take 79
            // columns.
            lines.push_back(first ? line : "  " + line);
            first = false;
        }
    }
    print_book_lines(sources, {"CHECK OF THE BOOKS", "What does not hold"}, lines, printer);
}

MenuOutcome show_book_check(App& app) {
    const BookSources sources = book_sources(app);
    // The notice is put on the screen before the check starts, as nothing else is drawn here until
    // the check returns.
    app.popups.notice("Checking every file of the books ...", {.width = 30});
    app.screen.refresh();
    const CheckReport report = check_report(sources);
    app.popups.remove_notice();
    std::string text;
    for (const std::string& line : report.lines) text += line + "\n";
    app.popups.text_window("CHECK OF THE BOOKS, " + sources.today_text, text, report_place,
                           books_help_chapter, books_check_entry);
    if (app.popups.ask_yes_no("Should I print the check of the books ?")) {
        print_check_report(sources, report, app.printer);
    }
    return MenuOutcome::stay;
}

}  // namespace varn

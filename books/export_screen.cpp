#include "books/export_screen.h"

#include "books/book_export.h"
#include "books/sales_tax.h"
#include "common/text.h"
#include "program/app.h"
#include "screen/form.h"

namespace varn {
namespace {

constexpr Placement export_place{.row = 7,
                                 .column = 6,
                                 .frame = FrameStyle::form,
                                 .height = 5,
                                 .width = 66,
                                 .title = "Export for the accountant"};
constexpr PopupPlacement told_place{.width = 50};

}  // namespace

MenuOutcome show_export(App& app) {
    const BookSources sources = book_sources(app);
    std::string folder = "C:\\EXPORT";
    std::string year = app.dates.two_digit_year;
    Form form(app.screen);
    form.add("@p[1,2]Folder:");
    form.add("@p[1,10]@fd[@[50,#]]",
             {bind::text(folder), "A folder, C:\\EXPORT or /home/owner/books; made when missing"});
    form.add("@p[3,2]Year:");
    form.add("@p[3,10]@fd[@[4,#]]", {bind::text(year), "The year of the ledgers: 93 or 1993"});
    // As every form of the programs, it is left with Esc to go on.
    form.execute(export_place);
    trim_trailing_blanks(folder);
    trim_trailing_blanks(year);
    const std::optional<Month> chosen = parse_month("01/" + year, sources.today);
    if (folder.empty() || !chosen) {
        app.popups.message_box("Give a folder and a year of two or four digits.", {.width = 30});
        return MenuOutcome::stay;
    }
    app.popups.notice("Writing the export ...", {.width = 30});
    app.screen.refresh();
    const ExportResult result = export_books(sources, folder, chosen->year);
    app.popups.remove_notice();
    switch (result.status) {
        case ExportStatus::written:
            app.popups.message_box("customers.csv, entries.csv, quarters.csv and books.xlsx of " +
                                       std::to_string(chosen->year) + " are in\n" + folder + "\n" +
                                       std::to_string(result.customers) + " customers, " +
                                       std::to_string(result.entries) + " entries.",
                                   told_place);
            break;
        case ExportStatus::no_customers:
            app.popups.message_box("The customer file CUSTOMER.DAT cannot be read.", told_place);
            break;
        case ExportStatus::cannot_read:
            app.popups.message_box(
                result.file + "\ncannot be read to its end. Nothing was exported.", told_place);
            break;
        case ExportStatus::cannot_write:
            app.popups.message_box(result.file +
                                       "\ncannot be written. No file of the export is "
                                       "left half written.",
                                   told_place);
            break;
    }
    return MenuOutcome::stay;
}

}  // namespace varn

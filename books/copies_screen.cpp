/*
 * Lets the owner find kept bills and show, print or write them as PDFs. show_bill_copies asks for
 * the way to search and the value, and then takes one of two paths: a whole month goes straight to
 * write_month_pdfs, while the other ways search with find_kept_bills and go round between
 * choose_bill and act_on_bill until Esc. An empty answer from ask_value means the owner gave up,
 * and the callers go back without doing anything.
 */
#include "books/copies_screen.h"

#include <array>
#include <string_view>
#include <vector>

#include "books/bill_copies.h"
#include "books/books_help.h"
#include "common/money.h"
#include "common/page_driver.h"
#include "common/text.h"
#include "program/app.h"
#include "screen/form.h"
#include "screen/text_view.h"
#include "screen/wrap.h"

namespace varn {
namespace {

constexpr PopupPlacement choice_place{.row = 6, .column = 18, .attr = 0x1F};
constexpr PopupPlacement bills_place{
    .row = 3, .column = 4, .height = 15, .width = 70, .attr = 0x1F, .frame = FrameStyle::list};
constexpr std::uint8_t paper_attr = 0x70;
constexpr std::uint8_t title_attr = 0x1F;
constexpr PopupPlacement told_place{.width = 50};

// What is typed to find the bills by, as a form of one field; empty after Esc with nothing typed.
std::string ask_value(App& app, std::string_view label, std::string_view help,
                      std::string value = {}) {
    Form form(app.screen);
    form.add("@p[1,2]" + std::string(label));
    // The field is bound to value, this function's own copy, so a default passed in is what the
    // field starts with and the typed text is what is returned.
    form.add("@p[1,30]@fd[@[30,#]]", {bind::text(value), std::string(help)});
    form.execute({.row = 8, .column = 10, .height = 3, .width = 64, .title = "Copies of bills"});
    // A field holding nothing but blanks becomes empty here, and so counts as no answer for the
    // callers.
    trim_trailing_blanks(value);
    return value;
}

// One line of the list, with its columns kept in place: the name is cut to 24 characters and then
// filled up with blanks to 24, and the numbers have fixed widths. Invoice 1234 of customer 12
// starts "  1234  000012".
std::string bill_choice(const KeptBill& bill) {
    std::string name = bill.sort_name.substr(0, 24);
    name.resize(24, ' ');
    return format_text("%6ld  %06ld  %s  %s %s", static_cast<long>(bill.invoice),
                       static_cast<long>(bill.customer), bill.date.c_str(), name.c_str(),
                       money_text(bill.total).c_str());
}

// The bill chosen of those found, or none for Esc.
const KeptBill* choose_bill(App& app, const std::vector<KeptBill>& bills) {
    std::vector<std::string> texts;
    for (const KeptBill& bill : bills) texts.push_back(bill_choice(bill));
    // These are views into texts, so texts must be complete before they are made and must stay
    // until pick_list returns.
    std::vector<std::string_view> choices(texts.begin(), texts.end());
    const int chosen = app.popups.pick_list("  Invoice Customer  Date      Name", choices,
                                            bills_place, books_help_chapter, books_copies_entry);
    // pick_list answers 0 for Esc and counts the choices from 1, so choice 1 is bills[0]. The
    // pointer leads into the caller's vector, which must outlive it and stay unchanged.
    return chosen == 0 ? nullptr : &bills[static_cast<std::size_t>(chosen - 1)];
}

// The same four statuses as in the bills command, told in message boxes. The name of the file at
// fault comes from result.file; the folder is shown when the PDFs are written.
void tell_pdfs(App& app, const PdfsResult& result, const std::string& folder) {
    switch (result.status) {
        case PdfsStatus::written:
            app.popups.message_box(
                std::to_string(result.files.size()) + " PDF files of the bills are in\n" + folder,
                told_place);
            break;
        case PdfsStatus::no_register:
            app.popups.message_box("No bill is kept yet.", told_place);
            break;
        case PdfsStatus::cannot_read:
            app.popups.message_box(result.file + "\ncannot be read as it was kept.", told_place);
            break;
        case PdfsStatus::cannot_write:
            app.popups.message_box(result.file + "\ncannot be written.", told_place);
            break;
    }
}

// Shared by the one bill and the whole month, so both offer the same default folder. Empty means
// the owner gave none.
std::string ask_folder(App& app) {
    return ask_value(app, "Folder for the PDF files:",
                     "A folder, C:\\BILLS or /home/owner/bills; made when missing", "C:\\BILLS");
}

// The bill's pages on the whole screen, a title row above them, scrolled until Esc. A printed
// line may be one column wider than the screen: Right shows its end.
void show_pages(App& app, const std::string& title, std::string_view bytes) {
    // The text is kept in a variable because its length is needed as the wrapping width.
    const std::string text = bill_pages_text(bytes);
    // Wrapped at the whole text's length, its lines stay as they are.
    const std::vector<std::string> rows = wrap_lines(text, static_cast<int>(text.size()));
    const std::string head_row[] = {title + "   Esc: back  PgUp PgDn Home End, arrows: move"};
    const HiddenCursor cursor(app.screen);
    // The title has a window of its own, one row high at row 0, so it stays put while the pages
    // scroll in the screen_rows - 1 rows below it.
    Window head(app.screen, {title_attr, title_attr, title_attr});
    head.set_size(1, screen_columns);
    head.place(0, 0);
    head.open();
    draw_text_rows(head, head_row, title_attr);
    Window pages(app.screen, {paper_attr, paper_attr, paper_attr});
    pages.set_size(screen_rows - 1, screen_columns);
    pages.place(1, 0);
    pages.open();
    scroll_text(pages, rows, paper_attr);
}

// Shows, prints or writes the one bill until Esc.
void act_on_bill(App& app, const BookSources& sources, const KeptBill& bill) {
    std::string bytes;
    // The bill is read once, before the actions are offered, so showing, printing and writing work
    // on the same bytes. If it cannot be read as kept, no action is offered.
    if (read_kept_bill(sources.files, sources.data_path, bill, bytes) != ArchiveStatus::ok) {
        app.popups.message_box(bill_archive_name(sources.data_path, bill.month) +
                                   "\ndoes not hold this bill as it was kept.",
                               told_place);
        return;
    }
    constexpr std::array<std::string_view, 3> actions = {"Show it on the screen", "Print a copy",
                                                         "Write it as a PDF"};
    // After an action the list of actions comes back, so one bill can be shown and then printed;
    // Esc (0) is the way out.
    for (;;) {
        const int action =
            app.popups.pick_list("Invoice " + std::to_string(bill.invoice), actions, choice_place,
                                 books_help_chapter, books_copies_entry);
        if (action == 0) return;
        if (action == 1) {
            show_pages(app, "INVOICE " + std::to_string(bill.invoice) + " OF " + bill.date, bytes);
        } else if (action == 2) {
            // The printer gets what copy_of_bill makes of the bytes, not the bytes themselves;
            // end_job closes the copy as a job of its own.
            app.printer.write(copy_of_bill(bytes));
            app.printer.end_job();
        } else {
            const std::string folder = ask_folder(app);
            // Without a folder nothing is written, and the owner is back at the list of actions.
            if (folder.empty()) continue;
            // The answer of make_directory is not looked at here: what the owner is told depends
            // on whether write_bill_pdf succeeds.
            if (!sources.files.exists(folder)) sources.files.make_directory(folder);
            const std::string path = bill_pdf_path(sources, folder, bill_pdf_name(bill));
            app.popups.message_box(write_bill_pdf(bytes, path) ? "The bill is written as\n" + path
                                                               : path + "\ncannot be written.",
                                   told_place);
        }
    }
}

}  // namespace

MenuOutcome show_bill_copies(App& app) {
    const BookSources sources = book_sources(app);
    constexpr std::array<std::string_view, 4> ways = {"By invoice number", "By customer number",
                                                      "By month",
                                                      "A month's bills as PDFs into a folder"};
    const int way = app.popups.pick_list("Find the bills", ways, choice_place, books_help_chapter,
                                         books_copies_entry);
    if (way == 0) return MenuOutcome::stay;
    // Takes the day out of today's text: "03/15/93" gives "03/" and "93", so the month field
    // starts with 03/93.
    const std::string this_month = sources.today_text.substr(0, 3) + sources.today_text.substr(6);
    std::string value;
    if (way == 1) value = ask_value(app, "Invoice number:", "The number printed on the bill");
    if (way == 2) value = ask_value(app, "Customer number:", "The customer's number, from 0");
    if (way >= 3) value = ask_value(app, "Month (MM/YY):", "The month of the bills", this_month);
    // Covers Esc in the list's follow-up question as well as a field left blank.
    if (value.empty()) return MenuOutcome::stay;
    // Worked out for each way but used by the two that ask for a month; that is why an empty
    // result is a mistake just for way 3 and up, and an invoice or customer number passes.
    const std::string month = archive_month_of_month(value);
    if (way >= 3 && month.empty()) {
        app.popups.message_box("A month is MM/YY: 03/93.", told_place);
        return MenuOutcome::stay;
    }
    if (way == 4) {
        const std::string folder = ask_folder(app);
        if (folder.empty()) return MenuOutcome::stay;
        // The notice is refreshed onto the screen before the writing starts and taken away before
        // the outcome is told.
        app.popups.notice("Writing the PDF files ...", {.width = 30});
        app.screen.refresh();
        const PdfsResult result = write_month_pdfs(sources, month, folder);
        app.popups.remove_notice();
        tell_pdfs(app, result, folder);
        return MenuOutcome::stay;
    }
    const BillKey key = way == 1 ? BillKey::invoice : way == 2 ? BillKey::customer : BillKey::month;
    // A search by month passes the archive month, not the typed MM/YY; the other two pass the
    // number as typed. found must last through the loop below, because choose_bill returns
    // pointers into its bills.
    const FoundBills found = find_kept_bills(sources, key, way == 3 ? month : value);
    // An empty list has two causes, told apart by the status: a register that cannot be read, or a
    // search that matched no bill.
    if (found.bills.empty()) {
        app.popups.message_box(found.status == ArchiveStatus::unreadable
                                   ? "BILLS.REG cannot be read."
                                   : "No bill kept is found.",
                               told_place);
        return MenuOutcome::stay;
    }
    while (const KeptBill* bill = choose_bill(app, found.bills)) act_on_bill(app, sources, *bill);
    // Reached when Esc leaves the list of bills. After work on one bill the same list is offered
    // again without a new search.
    return MenuOutcome::stay;
}

}  // namespace varn

/*
 * Builds the books menu and runs the screens around it. run_books_screens draws the main screen,
 * shows the notice, loads the help and then runs the menu in a loop; the entries for the books'
 * tasks carry calls that work on the same App. The help comes before the menu, since a start
 * without main.hlp ends there.
 */
#include "books/books_menu.h"

#include <memory>

#include "books/books_help.h"
#include "books/check_screen.h"
#include "books/copies_screen.h"
#include "books/export_screen.h"
#include "books/owes_screen.h"
#include "books/payments_screen.h"
#include "books/restore_screen.h"
#include "books/tax_screen.h"
#include "common/exit_status.h"
#include "platform/shipped_files.h"
#include "program/app.h"
#include "program/main_screen.h"

namespace varn {
namespace {

// As the billing program's menus look and open.
constexpr int books_menu_row = screen_rows / 2 - 10;
constexpr int books_menu_column = 20;
constexpr MenuStyle books_menu_style{
    .entry = 0x31, .current = 0x17, .frame = 0x3E, .frame_style = FrameStyle::form};
constexpr HelpColours help_colours{.link = 0x1F, .text = 0x1F, .current_link = 0xF1, .frame = 0x71};
constexpr int help_text_limit = 6000;

}  // namespace

// The actions hold app by reference, so the App must outlive the list. Quit has no action; the
// last entry has an empty text and carries the help chapter.
MenuList books_menu(App& app) {
    return {
        {" Who owes what    ",
         "Balances by the age of the charges unpaid",
         {},
         [&app] { return show_who_owes(app); }},
        {" Check the books",
         "Read every file and tell what does not hold",
         {},
         [&app] { return show_book_check(app); }},
        {" Sales tax",
         "Taxable sales, tax and payments of a period",
         {},
         [&app] { return show_sales_tax(app); }},
        {" Export",
         "CSV files and a workbook for the accountant",
         {},
         [&app] { return show_export(app); }},
        {" Copies of bills",
         "The bills as issued: on the screen, printed again, as PDFs",
         {},
         [&app] { return show_bill_copies(app); }},
        // Not "Quick ...": Q leaves the menu, as it always has.
        {" Payments",
         "Quick payments: the day's checks entered, listed and added up",
         {},
         [&app] { return show_quick_payments(app); }},
        {" Restore a backup",
         "A backup set chosen, shown as what it changes, restored",
         {},
         [&app] { return show_restore(app); }},
        {" Quit", "Leave the books"},
        {"", "BOOKS MENU (PF1 HELP).", {}, {}, books_help_chapter},
    };
}

int run_books_screens(App& app, std::span<const std::string> help_folders,
                      const std::string& notice) {
    draw_main_screen(app.screen);
    // Told before the help is looked for, so the owner sees the notice even when the help file is
    // missing.
    if (!notice.empty()) app.popups.message_box(notice, {.width = 60});
    const std::string help_name = find_shipped_file(app.files, "main.hlp", help_folders);
    std::unique_ptr<File> help_file =
        help_name.empty() ? nullptr : app.files.open(help_name, OpenMode::read);
    // One test serves two cases: no file found, where nothing is opened, and a null from open.
    if (!help_file) return exit_help_missing;
    // The viewer is built on app.help, so the text is loaded first.
    app.help.load(std::move(help_file), help_text_limit);
    app.help_viewer.emplace(app.screen, app.help, help_colours);
    app.help_viewer->install();

    Menu menu(app.screen, books_menu(app), books_menu_style);
    for (;;) {
        if (menu.run(books_menu_row, books_menu_column, 0) == MenuOutcome::end_program) break;
        // An outcome other than end_program asks first, and No goes round to the menu again;
        // end_program leaves without the question.
        if (app.popups.ask_yes_no("Do you wish to leave the BOOKS program?")) break;
    }
    app.commands.run("CLS");
    return exit_normal;
}

}  // namespace varn

/*
 * Builds the menus as plain data for the menu runner: an item has a label and a description, and
 * may carry a nested list or an action. Small helpers shape the items, and build_menu_tree fills
 * the five submenus first because the main list takes them over. An action calls into another part
 * of the program with the shared App, and the MenuOutcome it returns tells the menu whether to
 * stay or to end the program. The month and year end updates and backups pass through
 * after_backup, which may add a report before the menu comes back.
 */
#include "shell/menu_tree.h"

#include <utility>

#include "accounts/backups.h"
#include "accounts/bills.h"
#include "accounts/current_month.h"
#include "accounts/history_cleanup.h"
#include "accounts/history_view.h"
#include "accounts/month_end.h"
#include "customers/customer_maintenance.h"
#include "customers/index_build.h"
#include "program/app.h"
#include "program/main_screen.h"
#include "reports/accounting_report.h"
#include "reports/customer_report.h"
#include "reports/income_report.h"
#include "reports/labels.h"
#include "reports/maintainer_report.h"
#include "shell/customizer.h"
#include "shell/update_installer.h"

namespace varn {

namespace {

constexpr std::size_t wide = 29;    // main, customer and accounts menus
constexpr std::size_t narrow = 25;  // print, month/year end and special menus

// An item that does something: its nested list stays empty and its action is set.
MenuItem entry(std::string_view name, std::size_t width, std::string description,
               MenuAction action) {
    return {menu_label(name, width), std::move(description), {}, std::move(action)};
}

// An item that opens another list, with no action of its own. Submenus hang only from the main
// menu, so the label takes the wide width.
MenuItem submenu(std::string_view name, std::string description, MenuList list) {
    return {menu_label(name, wide), std::move(description), std::move(list), {}};
}

// Has neither a list nor an action, which is what sets it apart from the items made by entry and
// submenu.
MenuItem quit(std::size_t width, std::string description) {
    return {menu_label("Quit", width), std::move(description), {}, {}};
}

// The last item of a list. Its label is empty, the description field carries the title of the
// menu, and the final field holds the number of its help.
MenuItem end_of_list(std::string title, int help_number) {
    return {"", std::move(title), {}, {}, help_number};
}

// A year-end backup taken to its end is followed by the accounting report for the tax year.
MenuOutcome after_backup(App& app, bool year_ended) {
    // False adds nothing. After the report the main screen is drawn again, so that the menu comes
    // back over its usual backdrop.
    if (year_ended) {
        print_accounting_report(app);
        draw_main_screen(app.screen);
    }
    // Either way the operator stays in the menu; a backup does not end the program.
    return MenuOutcome::stay;
}

}  // namespace

std::string menu_label(std::string_view name, std::size_t width) {
    // The leading blank counts towards the width: "Quit" at width 25 becomes 5 characters followed
    // by 20 blanks.
    std::string label = " " + std::string(name);
    // Without this test resize would cut a long label: "Index build for customer file" has 30
    // characters with its blank, against a width of 25.
    if (label.size() < width) label.resize(width, ' ');
    return label;
}

MenuList build_menu_tree(App& app) {
    MenuList customer = {
        entry("Add customer", wide, "Add customers to files",
              [&app] { return add_customers(app); }),
        entry("Update customer", wide, "Change customer information",
              [&app] { return update_customer(app); }),
        entry("Display customer", wide, "Display customer records",
              [&app] { return display_customers(app); }),
        quit(wide, "Leave the customer menu"),
        end_of_list("CUSTOMER MENU (PF1 HELP)", 2),
    };
    MenuList accounts = {
        entry("Historical files", wide, "Look at historical records",
              [&app] { return view_history_accounts(app); }),
        entry("Current month files", wide, "Update this months accounts",
              [&app] { return update_current_month_accounts(app); }),
        quit(wide, "Leave the account menu"),
        end_of_list("ACCOUNTS MENU (PF1 HELP)", 3),
    };
    MenuList print = {
        entry("Labels", narrow, "Print Mailing Lables", [&app] { return print_labels(app); }),
        entry("Bills", narrow, "Print Customer(s) Bills", [&app] { return print_bills(app); }),
        entry("Maintainer report", narrow, "Maintainer/Customer report",
              [&app] { return print_maintainer_report(app); }),
        entry("Accounting report", narrow, "Print Customer Ledgers",
              [&app] { return print_accounting_report(app); }),
        entry("Customer report", narrow, "Sorted list of Customers",
              [&app] { return print_customer_report(app); }),
        entry("Income report", narrow, "Report Sales Taxes Billed",
              [&app] { return print_income_report(app); }),
        quit(narrow, "Leave the print menu"),
        end_of_list("PRINT MENU (PF1 HELP)", 4),
    };
    // The inner call is evaluated first, so the update or backup is over before after_backup looks
    // at its result. The entry for history accounts calls the report directly and so does not
    // depend on a year having ended.
    MenuList month_end = {
        entry("End of month update", narrow, "Normal Month end Updating",
              [&app] { return after_backup(app, month_end_update(app)); }),
        entry("Month End Backup", narrow, "Retry of failed month end backup",
              [&app] { return after_backup(app, month_end_backup(app)); }),
        entry("Year End Backup", narrow, "Retry of failed year end backup",
              [&app] { return after_backup(app, year_end_backup(app)); }),
        entry("Print history accounts", narrow, "Will print history accounts",
              [&app] { return print_accounting_report(app); }),
        quit(narrow, "Leave the Month/Year end menu"),
        end_of_list("MONTH/YEAR END MENU (PF1 HELP)", 5),
    };
    MenuList special = {
        entry("Delete history accounts", narrow, "Will prompt for year to use",
              [&app] { return delete_history_accounts(app); }),
        entry("Customize the system", narrow, "Re-create report headins etc",
              [&app] { return customize_system(app); }),
        entry("Index build for customer file", narrow, "Just in case index goes bad ",
              [&app] { return build_customer_index(app); }),
        quit(narrow, "Leave the print menu"),
        end_of_list("SPECIAL PROGRAM MENU (PF1 HELP)", 6),
    };
    // The five lists are moved from here, so nothing may read them once this statement has begun.
    return {
        submenu("Customer Activities", "Customer add/update/display.", std::move(customer)),
        submenu("Accounting Programs", "Account ledger display/update.", std::move(accounts)),
        submenu("Printing", "Print bills/labels/reports etc.", std::move(print)),
        submenu("Month / Year end programs", "End of Month/Year functions.", std::move(month_end)),
        submenu("Special Program Menu", "Customize/Index Bld etc.", std::move(special)),
        entry("Install program updates", wide, "New programs replace old.",
              [&app] { return install_update(app); }),
        quit(wide, "Leave the program."),
        end_of_list("MAIN MENU (PF1 HELP).", 1),
    };
}

}  // namespace varn

/*
 * Takes the program from a newly made App to its menus and out again with an exit status.
 * run_billing_program calls start_up, stops there on a failure status and otherwise runs the menu
 * loop. The steps of start_up lean on one another: the configuration names the data folder, an
 * existing folder is locked before its files are opened, and interrupted work is settled before
 * balances are read. Results are left in App, where the menu actions find them.
 */
#include "shell/startup.h"

#include <memory>

#include "accounts/backups.h"
#include "accounts/month_end.h"
#include "customers/customer_access.h"
#include "platform/shipped_files.h"
#include "program/app.h"
#include "program/failure.h"
#include "program/main_screen.h"
#include "program/single_instance.h"
#include "records/customer_file.h"
#include "screen/menu.h"
#include "shell/customizer.h"
#include "shell/menu_tree.h"

namespace varn {

namespace {

constexpr HelpColours help_colours{.link = 0x1F, .text = 0x1F, .current_link = 0xF1, .frame = 0x71};
constexpr int help_text_limit = 6000;

}  // namespace

Outcome start_up(App& app, std::span<const std::string> help_folders, RunLocks& locks) {
    draw_main_screen(app.screen);
    app.dates = date_parts(app.clock);

    if (read_configuration(app) == configuration_unavailable) {
        return {exit_configuration_failed, std::string(message_text(Message::e1001))};
    }
    // Comes before the check, so that the values just entered are checked too.
    if (app.configuration.business_name.empty()) edit_configuration(app);
    check_configuration(app);
    // Derived from the configuration, so built only after the edits and checks above.
    app.configuration_texts = build_configuration_texts(app.configuration);
    // Makes the data directory and an empty CUSTOMER.DAT on a new installation, where there is
    // nothing yet to lock.
    if (!app.files.exists(data_directory(app))) {
        open_customer_file(app);
        close_customer_file(app);
    }
    if (!claim_data_folder(app, locks)) {
        return {exit_already_running, locks.data->complaint(data_folder(app))};
    }
    // An unfinished restore ends the run; a finished one may still have something to tell the
    // operator.
    const RestoreSettling restore = settle_cut_off_restore(app);
    if (!restore.finished) return {exit_restore_unfinished, restore.told};
    if (!restore.told.empty()) app.popups.message_box(restore.told, {.width = 60});
    open_customer_file(app);
    close_customer_file(app);
    settle_cut_off_month_end(app);

    app.history_year = opening_balances_year(app);
    // Goes by the month that follows: next_month "01" means that it is December now.
    app.december = app.dates.next_month == "01" ? 1 : 0;

    const std::string help_name = find_shipped_file(app.files, "main.hlp", help_folders);
    // An empty name leaves the pointer null, so a help file that is not found and one that does
    // not open end the same way below.
    std::unique_ptr<File> help_file =
        help_name.empty() ? nullptr : app.files.open(help_name, OpenMode::read);
    if (!help_file) {
        show_message(app.popups, Message::e1000);
        return {exit_help_missing, std::string(message_text(Message::e1000))};
    }
    // A help file that will not load leaves F1 doing nothing; the run goes on.
    app.help.load(std::move(help_file), help_text_limit);
    app.help_viewer.emplace(app.screen, app.help, help_colours);
    app.help_viewer->install();
    return {};
}

int run_main_loop(App& app) {
    Menu menu(app.screen, build_menu_tree(app), menu_style);
    for (;;) {
        // The main menu always opens on its first entry.
        if (menu.run(menu_row, menu_column, 0) == MenuOutcome::end_program)
            return exit_after_update;
        // No goes round the loop and opens the menu again.
        if (app.popups.ask_yes_no("Do you wish to leave the BILLING program?")) return exit_normal;
    }
}

Outcome run_billing_program(App& app, std::span<const std::string> help_folders, RunLocks& locks) {
    Outcome outcome = start_up(app, help_folders, locks);
    if (outcome.status != exit_normal) return outcome;
    outcome.status = run_main_loop(app);
    if (outcome.status == exit_normal) app.commands.run("CLS");
    return outcome;
}

}  // namespace varn

/*
 * Rebuilds the customer index from the customer file, then has it sorted and redraws the main
 * screen. A rebuild that stopped early or failed to write is reported, but the sort still runs on
 * what was written.
 */
#include "customers/index_build.h"

#include <string_view>

#include "customers/customer_access.h"
#include "customers/index_update.h"
#include "program/app.h"
#include "program/failure.h"
#include "program/main_screen.h"

namespace varn {
namespace {

constexpr std::string_view open_failed = "OPEN FOR SORTIN.DAT FAILED";
constexpr std::string_view being_created = "The Index for the customer file is being created.";

}  // namespace

MenuOutcome build_customer_index(App& app) {
    CustomerState& customers = app.customers;
    // Without the customer file the rebuild finds no record and leaves an empty index.
    open_customer_file(app);
    const std::string& index_name = app.configuration_texts.index_file_name;
    IndexRebuild rebuild(app.files, index_name);
    if (!rebuild.ready()) {
        // The customer file was opened before the rebuild was tested, so this early way out has to
        // close it too.
        close_customer_file(app);
        app.popups.notice_until_key(open_failed, {});
        return MenuOutcome::stay;
    }
    app.popups.notice(being_created, {});
    const IndexRebuild::Rebuilt rebuilt = rebuild.run(customers.file);
    app.popups.remove_notice();
    close_customer_file(app);
    // The rebuild replaces the current customer number, so a customer chosen earlier is no longer
    // in hand afterwards.
    customers.current_number = rebuilt.customers;
    if (rebuilt.stopped_by == CustomerFileStatus::wrong_fingerprint) {
        show_message(app.popups, Message::e1011);
    }
    // Independent of the check above: one rebuild can show both messages.
    if (rebuilt.status == IndexStatus::write_failed) show_message(app.popups, Message::e1008);
    sort_customer_index(app, "SORT /+10 <" + index_name + " >INDXSRTD");
    draw_main_screen(app.screen);
    return MenuOutcome::stay;
}

}  // namespace varn

/*
 * Writes the current customer's index line and has the sorted copy made again, telling the
 * operator about each failure. A line that could not be placed skips the sort.
 */
#include "customers/index_update.h"

#include <string_view>

#include "program/app.h"
#include "program/failure.h"

namespace varn {
namespace {

constexpr std::string_view not_sorted =
    "The customer index could not be sorted;\nchoose Index build for customer file\nso that a "
    "letter finds every customer.\n\nPress any key to Continue.";

}  // namespace

void sort_customer_index(App& app, const std::string& command_line) {
    run_command_or_tell(app.commands, app.popups, command_line, not_sorted);
}

int write_index_line(App& app) {
    const std::string& index_name = app.configuration_texts.index_file_name;
    const IndexStatus status = app.customer_index.write_line(
        index_name, app.customers.current_number, app.customers.record);
    if (status == IndexStatus::cannot_place) {
        show_message(app.popups, Message::e1009);
        return -1;
    }
    if (status == IndexStatus::write_failed) show_message(app.popups, Message::e1008);
    // SORT counts columns from 1, so /+10 starts at the NUL after the number, and the sort name
    // behind it decides the order.
    sort_customer_index(app, "SORT /+10 <" + index_name + " >indxsrtd ");
    return 0;
}

}  // namespace varn

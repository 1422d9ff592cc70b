/*
 * Runs the add, update and display actions on the one customer record held in the program context.
 * An action that gets the customer file open closes it again before it returns to the menu. The
 * form edits that shared record directly, so typed text is already in memory when the operator is
 * asked whether to store it. Storing keeps one order: trim the fields, write the customer file,
 * and write the index line only after that succeeded.
 */
#include "customers/customer_maintenance.h"

#include <string>
#include <string_view>

#include "customers/customer_access.h"
#include "customers/customer_selection.h"
#include "customers/index_update.h"
#include "program/app.h"
#include "records/customer_file.h"
#include "records/customer_index.h"
#include "screen/form.h"

namespace varn {
namespace {

constexpr std::string_view store_question = "Should the data base be updated with this record?";
constexpr std::string_view continue_question = "Do you want to continue adding customer records?";
constexpr std::string_view file_full =
    "The customer file is full!\nNo customer number can be above 999999.\nPress any key to "
    "Continue.";
constexpr std::string_view comment_help = "Additional information to appear on the monthly BILL.";
constexpr Placement form_place{.row = 3, .column = 0, .frame = FrameStyle::form};

// The flag is edited as one character: active holds at most one, and an empty flag shows as
// a blank and stays empty unless something is typed.
void add_customer_form(Form& form, CustomerState& customers, char& active) {
    CustomerRecord& record = customers.record;
    form.add("@p[0,23]@c[\a]Customer Number");
    form.add("@p[2,9]Customer Name:");
    form.add("@p[3,0]Name for Sort purposes:");
    form.add("@p[4,2]Active Customer? Y/N:");
    form.add("@p[5,12]1st Street:");
    form.add("@p[6,12]2nd Street:");
    form.add("@p[7,18]City:");
    form.add("@p[8,8]State/Province:");
    form.add("@p[9,9]Zip/Post Code:");
    form.add("@p[10,15]Country:");
    form.add("@p[11,13]Telephone:");
    form.add("@p[12,7]Maintainer Name:");
    form.add("@p[13,0]Monthly Service Charge:");
    form.add("@p[14,13]Comment 1:");
    form.add("@p[15,13]Comment 2:");
    form.add("@p[16,13]Comment 3:");
    form.add("@p[17,13]Comment 4:");
    form.add("@p[2,24]@fd[@[40,#]]",
             {bind::text(record.name), "Customer name as it should appear on the monthly Bill"});
    form.add("@p[3,24]@fd[@[30,#]]",
             {bind::text(record.sort_name), "Last name then first name in lower case"});
    form.add("@p[4,24]@fd[#]", {bind::letter(active), "Should Customer be billed?"});
    form.add("@p[5,24]@fd[@[35,#]]", {bind::text(record.street1), "First Street address"});
    form.add("@p[6,24]@fd[@[30,#]]", {bind::text(record.street2), "Second street address"});
    form.add("@p[7,24]@fd[@[20,#]]", {bind::text(record.city), "Name of City"});
    form.add("@p[8,24]@fd[@[16,#]]",
             {bind::text(record.state), "Two character state abbreviation, or Province."});
    form.add("@p[9,24]@fd[@[10,#]]", {bind::text(record.zip), "Zip or Postal Code"});
    form.add("@p[10,24]@fd[@[18,#]]",
             {bind::text(record.country), "Country ONLY if different from yours"});
    form.add("@p[11,24]@fd[@[22,#]]", {bind::text(record.telephone), "Customer telephone number."});
    form.add("@p[12,24]@fd[@[15,#]]",
             {bind::text(record.maintainer), "Maintainer assigned to this Customer"});
    form.add("@p[13,24]@fd2[@[8,#]]",
             {bind::money(record.monthly_charge), "Service charge to be billed on a monthly basis.",
              "(0,999999)"});
    form.add("@p[14,24]@fd[@[40,#]]", {bind::text(record.comment1), comment_help});
    form.add("@p[15,24]@fd[@[40,#]]", {bind::text(record.comment2), comment_help});
    form.add("@p[16,24]@fd[@[40,#]]", {bind::text(record.comment3), comment_help});
    form.add("@p[17,24]@fd[@[40,#]]", {bind::text(record.comment4), comment_help});
    // The number comes from the state because the record itself has no field for it.
    form.add("@p[0,39]@fp[######]", {bind::whole(customers.current_number)});
}

}  // namespace

void edit_customer(App& app) {
    CustomerRecord& record = app.customers.record;
    // The record keeps the flag as a string but the form edits a single character, so it passes
    // through this local, which has to live until the form has been executed.
    char active = record.active.empty() ? '\0' : record.active[0];
    Form form(app.screen);
    add_customer_form(form, app.customers, active);
    form.execute(form_place);
    // Only a NUL counts as empty. A blank comes back as a one-character text, so the flag of a
    // cleared record stays a blank.
    record.active = active == '\0' ? std::string() : std::string(1, active);
    normalise_customer_names(record);
}

MenuOutcome add_customers(App& app) {
    CustomerState& customers = app.customers;
    if (open_customer_file_for_adding(app) != 0) return MenuOutcome::stay;
    // The last number is taken once and the loop counts on from it. With 41 as the last number the
    // first new customer is 42; with an empty file, where it is -1, the first is 0.
    customers.current_number = customers.last_number + 1;
    for (;;) {
        // Tested before the form appears, so nobody fills in a record that has no number left, and
        // tested on each pass because the increment below can also go over the limit.
        if (customers.current_number > largest_customer_number) {
            app.popups.notice_until_key(file_full, {.width = 40});
            break;
        }
        customers.record = cleared_customer();
        edit_customer(app);
        if (!app.popups.ask_yes_no(store_question)) break;
        trim_customer_fields(customers.record);
        // A failed append leaves before write_index_line, so the index gets no line for a customer
        // that is not in the file.
        if (append_customer(app) != 0) break;
        write_index_line(app);
        ++customers.current_number;
        if (!app.popups.ask_yes_no(continue_question)) break;
    }
    // Every break arrives here. The last number is worked out afresh because current_number may
    // already be one past the last stored customer.
    recompute_last_customer_number(app);
    close_customer_file(app);
    return MenuOutcome::stay;
}

MenuOutcome update_customer(App& app) {
    if (open_customer_file(app) != 0) return MenuOutcome::stay;
    // read_customer acts on the number that choose_customer sets, so it runs only after a valid
    // choice; after a quit that number is -1.
    const bool chosen = choose_customer(app) == 0 && read_customer(app) == 0;
    if (chosen) edit_customer(app);
    bool stored = false;
    if (chosen && app.popups.ask_yes_no(store_question)) {
        trim_customer_fields(app.customers.record);
        stored = rewrite_customer(app) == 0;
    }
    close_customer_file(app);
    // A record that could not be stored keeps its old line.
    if (stored) write_index_line(app);
    return MenuOutcome::stay;
}

// The loop ends on a quit, an invalid number or a failed read. Fields can be typed over in the
// form, but the changes reach only the record in memory.
MenuOutcome display_customers(App& app) {
    if (open_customer_file(app) != 0) return MenuOutcome::stay;
    while (choose_customer(app) == 0 && read_customer(app) == 0) edit_customer(app);
    close_customer_file(app);
    return MenuOutcome::stay;
}

}  // namespace varn

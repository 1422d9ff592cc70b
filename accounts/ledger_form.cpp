/*
 * Shows a ledger working set page by page and takes the operator's typing straight into it.
 * show_ledger cuts the lines into spans and show_page binds the form's fields to them, so only the
 * heading and the tax flags pass through copies. When editing, show_page runs the same form again
 * until each line with content has a date. tell_unreadable is the notice given in place of the
 * form.
 */
#include "accounts/ledger_form.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "screen/form.h"

namespace varn {
namespace {

constexpr PopupPlacement ledger_notice_place{.width = 50};
// The single frame has no prompt line: the blank row under the address stands in for it.
constexpr Placement ledger_place{
    .row = 3, .column = 1, .frame = FrameStyle::single, .prompt_row = 3};
// Whole division: lines left over after the last full page would not be shown, so ledger_lines has
// to stay a multiple of ledger_page_lines.
constexpr std::size_t ledger_pages = ledger_lines / ledger_page_lines;
constexpr std::string_view needs_a_date =
    "A line with an amount or a description needs a date as MM/DD/YY.";

// What the heading shows, copied so the form cannot change the customer.
struct Heading {
    std::int32_t number;
    std::string name;
    std::string street1;
};

// The tax flag is edited as one character: an empty flag shows as a blank and stays empty
// unless something is typed.
using PageFlags = std::array<char, ledger_page_lines>;
// The form's field of each line's date.
using DateFields = std::array<int, ledger_page_lines>;

void add_labels_and_heading(Form& form, Heading& heading) {
    form.add("@p[0,2]CUSTOMER NUMBER:");
    form.add("@p[1,9]CUSTOMER:");
    form.add("@p[2,10]ADDRESS:");
    form.add("@p[5,0]Date     Description");
    form.add("@p[5,45]Billed");
    form.add("@p[5,57]Paid");
    form.add("@p[5,67]Due");
    form.add("@p[6,54]TAX");
    form.add("@p[0,19]@fp[#####]", {bind::whole(heading.number)});
    form.add("@p[1,19]@fp[@[40,#]]", {bind::text(heading.name)});
    form.add("@p[2,19]@fp[@[40,#]]", {bind::text(heading.street1)});
}

// The date has to stay the first field added here: show_page takes the field count just before
// this call as the index of the line's date.
void add_line(Form& form, int row, AccountEntry& line, char& flag) {
    form.add("@p[%d,0]@f[@[8,#]]", {row, bind::date(line.date)});
    form.add("@p[%d,9]@f[@[35,#]]", {row, bind::text(line.description)});
    form.add("@p[%d,45]@f[@[%d,#]]",
             {row, ledger_amount_positions, bind::grouped_money(line.billed)});
    form.add("@p[%d,55]@f[#]", {row, bind::letter(flag)});
    form.add("@p[%d,57]@f[@[%d,#]]",
             {row, ledger_amount_positions, bind::grouped_money(line.paid)});
    form.add("@p[%d,67]@f[@[%d,#]]", {row, ledger_amount_positions, bind::grouped_money(line.due)});
}

bool is_blank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

// Saving takes a line without a date for an empty one, and would drop what it holds.
bool lacks_date(const AccountEntry& line) {
    // With no date, a billed amount of 500 holds the page, while a description of spaces and no
    // amounts does not, so unused lines never block the operator.
    return is_empty_line(line.date) && (!has_no_amounts(line) || !is_blank(line.description));
}

void show_page(TextScreen& screen, Heading& heading, std::span<AccountEntry> lines, LedgerUse use) {
    PageFlags flags{};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        flags[k] = lines[k].tax_flag.empty() ? '\0' : lines[k].tax_flag[0];
    }
    Form form(screen);
    add_labels_and_heading(form, heading);
    DateFields dates{};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        dates[k] = form.field_count();
        add_line(form, 7 + static_cast<int>(k), lines[k], flags[k]);
    }
    form.show(ledger_place);
    form.run();
    while (use == LedgerUse::editing) {
        // Searches from the top again after each run, so several undated lines are dealt with one
        // at a time. Typing a date or clearing the line both satisfy the test.
        const auto undated = std::find_if(lines.begin(), lines.end(), lacks_date);
        if (undated == lines.end()) break;
        // The distance from the first line picks the field: if the third line is undated it is 2,
        // and the form goes on at dates[2].
        form.move_to(dates[undated - lines.begin()]);
        form.tell(needs_a_date);
        form.run();
    }
    form.close();
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // An untouched empty flag is still '\0' here and must become an empty string, not a string
        // holding one zero character.
        lines[k].tax_flag = flags[k] == '\0' ? std::string() : std::string(1, flags[k]);
    }
}

}  // namespace

void show_ledger(TextScreen& screen, LedgerWorkingSet& ledger, std::int32_t customer_number,
                 const CustomerRecord& customer, LedgerUse use) {
    Heading heading{customer_number, customer.name, customer.street1};
    for (std::size_t page = 0; page < ledger_pages; ++page) {
        const auto lines =
            std::span(ledger.lines).subspan(page * ledger_page_lines, ledger_page_lines);
        show_page(screen, heading, lines, use);
        // Tested after the page has been run, so a date just typed into the last line already
        // brings up the next page.
        if (is_empty_line(lines.back().date)) break;
    }
}

void tell_unreadable(Popups& popups, const std::string& file_name, LedgerStatus status) {
    const std::string_view why = status == LedgerStatus::too_large
                                     ? "\nis larger than any ledger and taken as damaged."
                                     : "\ncannot be read.";
    popups.notice_until_key("The account file\n" + file_name + std::string(why) +
                                " It is left as it is, and nothing\nis shown or changed for "
                                "this customer.\nPress any key to Continue.",
                            ledger_notice_place);
}

}  // namespace varn

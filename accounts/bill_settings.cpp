/*
 * Prepares what a bill run needs to know before printing. The due date and charge texts are built
 * from the current month through lookup tables, and two forms let the operator fill in the message
 * and the options. The forms are bound to the caller's strings, so edits land there directly.
 * BillChoice then reads the typed answers without regard to case.
 */
#include "accounts/bill_settings.h"

#include <algorithm>
#include <array>

#include "common/page_driver.h"
#include "common/text.h"
#include "screen/form.h"

namespace varn {
namespace {

// Indexed by the current month but naming the one after it: index 2, March, holds April, and index
// 11 holds January.
constexpr std::array<const char*, 12> due_month_formats = {
    "February %s, %s", "March %s, %s",    "April %s, %s",    "May %s, %s",
    "June %s, %s",     "July %s, %s",     "August %s, %s",   "September %s, %s",
    "October %s, %s",  "November %s, %s", "December %s, %s", "January %s, %s",
};

// Indexed by the month being billed. The thirteenth entry lets December plus one, 11 + 1 = 12,
// read January without wrapping round.
constexpr std::array<std::string_view, 13> month_suffixes = {
    " for JAN", " for FEB", " for MAR", " for APR", " for MAY", " for JUN", " for JUL",
    " for AUG", " for SEP", " for OCT", " for NOV", " for DEC", " for JAN",
};

constexpr int december = 11;

constexpr Placement message_place{.row = 6, .column = 4, .frame = FrameStyle::form};
// 69 columns, not 70: the form frame's marker column and its right side then stay on the
// screen.
constexpr Placement options_place{.row = 7,
                                  .column = 7,
                                  .frame = FrameStyle::form,
                                  .height = 8,
                                  .width = 69,
                                  .title = "Billing data required to print bills"};

}  // namespace

std::string due_date_text(const DateTexts& dates, std::string_view due_day) {
    // The clamp keeps a bad index inside the table: -1 is taken as January and 12 as December.
    const int month = std::clamp<int>(dates.month_index, 0, december);
    // Only a December bill falls due in another year than the current one.
    const std::string& year =
        month == december ? dates.next_four_digit_year : dates.four_digit_year;
    // A string_view need not end in a NUL, so the day is copied into a string for the %s.
    return format_text(due_month_formats[static_cast<std::size_t>(month)],
                       std::string(due_day).c_str(), year.c_str());
}

std::string charge_text(std::string_view service_message, std::string_view before_after,
                        std::int16_t month_index) {
    // Only the first letter counts, and the test for empty must come before it is read.
    const bool bills_before = !before_after.empty() && ascii_upper(before_after[0]) == 'B';
    // Clamped before the step is added, so the result is 12 at most. In March, index 2, a business
    // billing before the service gets APR, any other MAR.
    const int month = std::clamp<int>(month_index, 0, december) + (bills_before ? 1 : 0);
    return "Monthly " + std::string(service_message) +
           std::string(month_suffixes[static_cast<std::size_t>(month)]);
}

bool BillChoice::none() const {
    return same_ignoring_case(bills, "NONE");
}

bool BillChoice::one() const {
    // Comparing three characters accepts ONE with a blank left in the fourth column of the field.
    return same_ignoring_case(std::string_view(bills).substr(0, 3), "ONE");
}

bool BillChoice::starts_with_chosen_customer() const {
    return same_ignoring_case(start_with, "Y");
}

void ask_message(TextScreen& screen, MessageLines& message) {
    Form form(screen);
    form.add("@p[0,7]Enter data for the message you want to appear on each Bill");
    constexpr std::array<const char*, 4> descriptions = {
        "Line one of the message", "Line two of the message", "Line three of the message",
        "Line four of the message"};
    for (std::size_t i = 0; i < message.size(); ++i) {
        // The fields stand on rows 3, 6, 9 and 12, below the heading on row 0.
        form.add("@p[%d,0]@fd[@[72,#]]",
                 {static_cast<int>(3 * i + 3), bind::text(message[i]), descriptions[i]});
    }
    form.execute(message_place);
}

void ask_bill_options(TextScreen& screen, BillChoice& choice, std::string& due_date) {
    Form form(screen);
    form.add("@p[0,20]Print ONE / ALL / NONE bills:");
    form.add("@p[0,50]@fd[@[4,#]]",
             {bind::text(choice.bills),
              "ONE will print one bill, All will print all bills, None will print no bills"});
    form.add("@p[2,0]Do you want to start with a certain customer Y/N:");
    form.add("@p[2,50]@fd[#]",
             {bind::text(choice.start_with),
              "When you want to start printing bills with a given customer number"});
    form.add("@p[4,31]Payment is due on:");
    form.add(
        "@p[4,50]@fd[@[18,#]]",
        {bind::text(due_date), "Use the CUSTOMIZE program to permanently change the DUE date"});
    form.execute(options_place);
}

}  // namespace varn

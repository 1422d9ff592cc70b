#pragma once
// The settings of one bill run that the operator gives or that follow from the configuration:
// the month's message, the due date, the charge text and which bills to print.
#include <cstdint>
#include <string>
#include <string_view>

#include "accounts/bill_printout.h"
#include "common/dates.h"
#include "screen/text_screen.h"

namespace varn {

// The month after the current one, the configured due day and that month's year:
// "April 15, 1993" in March 1993, "January 15, 1994" in December.
std::string due_date_text(const DateTexts& dates, std::string_view due_day);

// "Monthly " + the service message + the month it is for: the current one, or the next one
// when the business bills before the service (B or b).
std::string charge_text(std::string_view service_message, std::string_view before_after,
                        std::int16_t month_index);

struct BillChoice {
    std::string bills = "ALL";     // ONE, ALL or NONE, any case; any other text prints all
    std::string start_with = "N";  // Y: the operator picks the first customer
    bool none() const;
    bool one() const;
    bool starts_with_chosen_customer() const;
};

// The message form; what its fields hold when it closes is the message.
void ask_message(TextScreen& screen, MessageLines& message);

// The bill options form; the due-date text may be changed for this run.
void ask_bill_options(TextScreen& screen, BillChoice& choice, std::string& due_date);

}  // namespace varn

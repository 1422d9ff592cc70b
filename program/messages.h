#pragma once
// The numbered messages. Each text begins with its code; the failure box shows a box message
// under the general failure text until the operator presses Esc, a notice message goes with
// any key.
#include <string_view>

namespace varn {

enum class Message {
    e1000,  // MAIN.HLP cannot be opened at start-up.
    e1001,  // $CMIZER.DAT can be neither opened nor created.
    e1002,  // Reading $CMIZER.DAT fails.
    e1003,  // The month-end backup finds a month number outside 1 to 12.
    e1004,  // The operator answers No to "Did restore run successfully?" after the year-end
            // restore.
    e1005,  // CUSTOMER.DAT cannot be opened for use, even after the directory recovery.
    e1007,  // Positioning or writing a customer record fails (rewrite, or append while adding).
    e1008,  // Writing an index line fails.
    e1009,  // Positioning CUSTINDX.DAT on a customer's line fails.
    e1011,  // A customer record was read but its fingerprint is wrong.
    e1015,  // CUSTOMER.DAT cannot be opened for adding, even after the directory recovery.
    e1016,  // The customer report cannot open the file its sort produced.
    e1020,  // The operator answers No to "Did the restore run successfully?" after the month-end
            // restore.
    w1000,  // The history view finds no history account file for the chosen customer and year.
};

enum class MessageKind { box, notice };

struct MessageText {
    Message message;
    std::string_view code;
    MessageKind kind;
    std::string_view text;
};

// Shown above every box message.
inline constexpr std::string_view general_failure =
    "A failure has occurred.  Use the message below as a guide to solving the problem.  If you "
    "can not solve the problem, then write or call Brackenfold for support.\n"
    "                            To continue";

const MessageText& message_entry(Message message);
inline std::string_view message_text(Message message) {
    return message_entry(message).text;
}

}  // namespace varn

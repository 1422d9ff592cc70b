/*
 * Puts messages on the screen: show_message looks up the entry and, by its kind, gives the text to
 * report_failure or to a single notice, while run_command_or_tell shows something only when its
 * command fails.
 */
#include "program/failure.h"

namespace varn {
namespace {

// The notice messages each keep the size and place they were laid out for.
PopupPlacement notice_placement(Message message) {
    if (message == Message::e1004) {
        return {.row = -1,
                .column = 35,
                .height = 9,
                .width = 40,
                .attr = 7,
                .frame = FrameStyle::double_line};
    }
    // W1000 is the one message that gets here: the box messages are placed by report_failure.
    return {.row = -1, .column = -1, .width = 60, .attr = 7, .frame = FrameStyle::double_line};
}

}  // namespace

void report_failure(Popups& popups, std::string_view text) {
    // Put up first, so that it can be read while the message box waits for Esc: its rows 15 to 21
    // stay clear of the box's rows 7 to 11.
    popups.notice(
        text,
        {.row = 15, .column = 5, .height = 7, .width = 70, .attr = 7, .frame = FrameStyle::single});
    popups.message_box(general_failure, {.row = 7,
                                         .column = 5,
                                         .height = 5,
                                         .width = 70,
                                         .attr = 7,
                                         .frame = FrameStyle::double_line});
    popups.remove_notice();
}

void show_message(Popups& popups, Message message) {
    const MessageText& entry = message_entry(message);
    if (entry.kind == MessageKind::box) {
        report_failure(popups, entry.text);
    } else {
        popups.notice_until_key(entry.text, notice_placement(message));
    }
}

bool run_command_or_tell(CommandRunner& commands, Popups& popups, const std::string& command_line,
                         std::string_view meaning) {
    if (commands.run(command_line).ok()) return true;
    // The caller gets false only after the key, when the user has seen the meaning.
    popups.notice_until_key(meaning, {.width = 44});
    return false;
}

}  // namespace varn

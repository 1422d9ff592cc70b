#include "program/failure.h"

namespace varn {

void report_failure(Popups& popups, std::string_view text) {
    popups.notice(
        text,
        {.row = 15, .column = 5, .height = 7, .width = 70, .attr = 7, .frame = FrameStyle::single});
    popups.message_box(messages::general_failure, {.row = 7,
                                                   .column = 5,
                                                   .height = 5,
                                                   .width = 70,
                                                   .attr = 7,
                                                   .frame = FrameStyle::double_line});
    popups.remove_notice();
}

void show_e1004(Popups& popups) {
    popups.notice_until_key(messages::e1004, {.row = -1,
                                              .column = 35,
                                              .height = 9,
                                              .width = 40,
                                              .attr = 7,
                                              .frame = FrameStyle::double_line});
}

void show_w1000(Popups& popups) {
    popups.notice_until_key(
        messages::w1000,
        {.row = -1, .column = -1, .width = 60, .attr = 7, .frame = FrameStyle::double_line});
}

bool run_command_or_tell(CommandRunner& commands, Popups& popups, const std::string& command_line,
                         std::string_view meaning) {
    if (commands.run(command_line).ok()) return true;
    popups.notice_until_key(meaning, {.width = 44});
    return false;
}

}  // namespace varn

/*
 * Runs a pick list in a loop, where each row of one constant table pairs the text shown with a
 * command line and says what must happen after it. The chosen row's command goes to the command
 * runner, and its result matters only for the row marked to tell a failure, where it is turned
 * into a message shown over a freshly drawn screen. Popups and drawing share one text screen, so
 * the backdrop is drawn again before each list or notice.
 */
#include "launcher/launcher.h"

#include <array>
#include <string>
#include <string_view>

#include "common/exit_status.h"
#include "screen/backdrop.h"

namespace varn {

namespace {

constexpr std::string_view title = "VARNLOCK PROGRAM INFORMATION";

constexpr Translation monochrome_table[] = {
    {0x13, 0x07}, {0x15, 0x0F}, {0x17, 0x07}, {0x02, 0x70}, {0x20, 0x07}, {0x29, 0x0F},
    {0x30, 0x07}, {0x03, 0x70}, {0x31, 0x70}, {0x35, 0x70}, {0x3E, 0x70}, {0x47, 0x07},
};
// The list's attribute 0x70 is written green on black, its highlight black on green.
constexpr Translation colour_table[] = {{0x07, 0x20}, {0x70, 0x02}};

struct Choice {
    std::string_view label;  // blanks included
    std::string_view command;
    bool pause_after;           // the command's last words would vanish with the redrawn screen
    bool tell_failure = false;  // the program's own message is gone under the redrawn screen
};

// The row order is the contract with run_launcher: a row's place gives the number picked. A row
// with an empty command ends the loop.
constexpr Choice document_menu[] = {
    {"  Read  README      ", "type readme | more", true},
    {"  Read  History  DOC", "type history.doc | more", true},
    {"  Read  Packing  List", "type packing.lst | more", true},
    {"  Read  Tutorial DOC", "type tutorial.doc | more", true},
    {"  Print  History  DOC", "Print history.doc | more", true},
    {"  Print  Packing  List", "Print packing.lst | more", true},
    {"  Print  Tutorial DOC", "Print tutorial.doc | more", true},
    {"  Run Varnlock Program", "VARNBILL", false, true},
    {" ------QUIT----------------------", {}, false},
};

// Built from the menu itself, so label i and command i cannot drift apart when a row is added or
// moved.
constexpr auto labels = [] {
    std::array<std::string_view, std::size(document_menu)> texts{};
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = document_menu[i].label;
    return texts;
}();

constexpr std::string_view list_title = "Press P, Q, or R to select an option\n";
constexpr PopupPlacement list_placement{
    .row = -1, .column = -1, .height = 15, .width = 50, .attr = 0x70, .frame = FrameStyle::list};

// What the billing program's end means for the operator; empty when it ended as it should.
std::string failure_of(const CommandResult& result) {
    if (result.ok()) return {};
    // The end is tested before the code, because the same field holds an exit status here and a
    // signal number below.
    if (result.end == CommandResult::End::exit_status) {
        if (result.code == exit_after_update) return {};
        if (result.code == exit_already_running) {
            return "VARNBILL did not start: another copy of it is working in this folder or on "
                   "its data folder. End that copy first.";
        }
        return "VARNBILL ended with status " + std::to_string(result.code) + " (see man varnbill).";
    }
    if (result.end == CommandResult::End::signal) {
        return "VARNBILL was stopped by signal " + std::to_string(result.code) + ".";
    }
    return "VARNBILL could not be started: it is not beside VARNDOCS or in this folder.";
}

}  // namespace

void draw_launcher_screen(TextScreen& screen) {
    draw_backdrop(
        screen,
        {.title = title, .monochrome_table = monochrome_table, .colour_table = colour_table});
}

void run_launcher(Popups& popups, CommandRunner& commands) {
    commands.run("CLS");
    for (;;) {
        draw_launcher_screen(popups.screen());
        // The list opens on its first choice every time.
        const int chosen = popups.pick_list(list_title, labels, list_placement);
        if (chosen == 0) break;
        // The list counts from 1 and 0 means nothing was chosen: a pick of 8 gives
        // document_menu[7], the VARNBILL row.
        const Choice& choice = document_menu[chosen - 1];
        if (choice.command.empty()) break;
        commands.run("CLS");
        const CommandResult result = commands.run(std::string(choice.command));
        // This must come before the next pass of the loop, whose redraw would wipe the command's
        // output.
        if (choice.pause_after) commands.run("PAUSE");
        const std::string failure = choice.tell_failure ? failure_of(result) : std::string();
        if (!failure.empty()) {
            draw_launcher_screen(popups.screen());
            popups.notice_until_key(failure + "\nPress any key to Continue.", {.width = 44});
        }
    }
    commands.run("CLS");
}

}  // namespace varn

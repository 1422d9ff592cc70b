/*
 * Runs the UPDATE program from the diskette drive and then asks whether to leave the billing
 * program. install_update prompts for the disk, hands the command to the interpreter and has
 * update_failure turn the result into a sentence for the operator. The drive and both paths come
 * from the configuration, and the operator's answer goes back to the menu as its outcome.
 */
#include "shell/update_installer.h"

#include <string>

#include "program/app.h"
#include "program/main_screen.h"

namespace varn {
namespace {

// What went wrong with UPDATE, in plain words, or nothing when it ended well.
std::string update_failure(const CommandResult& result, const std::string& where) {
    using End = CommandResult::End;
    // The first two failures mean that UPDATE never ran; an exit status or a signal means that it
    // had started, hence the warning of a partial update.
    switch (result.end) {
        case End::done:
            return {};
        case End::not_found:
            return "No UPDATE program was found in " + where + ". Nothing was installed.";
        case End::failed:
            return "The UPDATE program in " + where +
                   " could not be started. Nothing was installed.";
        case End::exit_status:
            return "The UPDATE program in " + where + " failed: it ended with status " +
                   std::to_string(result.code) + ". The update may be incomplete.";
        case End::signal:
            return "The UPDATE program in " + where + " was stopped by signal " +
                   std::to_string(result.code) + ". The update may be incomplete.";
    }
    // Each case above returns, so only a value that none of them names gets here.
    return {};
}

}  // namespace

MenuOutcome install_update(App& app) {
    const ConfigurationRecord& settings = app.configuration;
    draw_main_screen(app.screen);
    app.popups.message_box("Insert UPDATE disk into drive " + settings.diskette_drive + "! Then",
                           {});
    // With drive A this runs A:UPDATE, the program path first and the data path second.
    const CommandResult result = app.commands.run(settings.diskette_drive + ":UPDATE " +
                                                  settings.program_path + " " + settings.data_path);
    // Shown over what the command interpreter wrote, before the main screen covers it.
    const std::string drive = settings.diskette_drive + ":";
    const std::string failure = update_failure(
        result, "drive " + drive + " (the folder " + app.names.host_path(drive) + ")");
    if (!failure.empty()) app.popups.notice_until_key(failure + "\nPress any key.", {.width = 60});
    draw_main_screen(app.screen);
    // Asked after a failure as well, once the notice has explained it.
    const bool quit = app.popups.ask_yes_no(
        "Installation is now complete. Press Enter to quit VARNBILL and then restart VARNBILL "
        "for this update to take effect.\nIf a failure occurred press Esc(ape) and try again.");
    return quit ? MenuOutcome::end_program : MenuOutcome::stay;
}

}  // namespace varn

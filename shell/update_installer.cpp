#include "shell/update_installer.h"

#include <string>

#include "shell/app.h"
#include "shell/main_screen.h"

namespace varn {

MenuOutcome install_update(App& app) {
    const ConfigurationRecord& settings = app.configuration;
    draw_main_screen(app.screen);
    app.popups.message_box("Insert UPDATE disk into drive " + settings.diskette_drive + "! Then",
                           {});
    app.commands.run(settings.diskette_drive + ":UPDATE " + settings.program_path + " " +
                     settings.data_path);
    draw_main_screen(app.screen);
    const bool quit = app.popups.ask_yes_no(
        "Installation is now complete. Press Enter to quit VARNBILL and then restart VARNBILL "
        "for this update to take effect.\nIf a failure occurred press Esc(ape) and try again.");
    return quit ? MenuOutcome::end_program : MenuOutcome::stay;
}

}  // namespace varn

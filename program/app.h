#pragma once
// The one context of the billing program. main builds it over the real services; a test builds
// its own over a temporary folder, a fixed clock, the headless screen and a capturing printer.
// Every action takes it by reference; nothing the program does lives outside it.
//
//   ScriptedKeys keys;
//   TextScreen screen(keys);
//   Popups popups(screen);
//   App app{.names = names, .files = *files, .commands = commands, .printer = printer,
//           .clock = clock, .screen = screen, .popups = popups};
#include <cstdint>
#include <optional>
#include <string>

#include "common/dates.h"
#include "platform/clock.h"
#include "platform/command_interpreter.h"
#include "platform/dos_names.h"
#include "platform/file_services.h"
#include "platform/printer.h"
#include "program/configuration.h"
#include "program/customer_state.h"
#include "records/customer_index.h"
#include "screen/help_file.h"
#include "screen/help_viewer.h"
#include "screen/popups.h"
#include "screen/text_screen.h"

namespace varn {

// Every member past the services has an initializer, so a context is built by naming its
// services alone.
struct App {
    // Services, owned by whoever built the context.
    DosNames& names;
    FileServices& files;
    CommandRunner& commands;
    Printer& printer;
    const Clock& clock;
    TextScreen& screen;  // with its key source, translation table and help hook
    Popups& popups;      // the one notice of the run

    // The loaded help, open for the whole run, and the viewer F1 reaches.
    HelpFile help{};
    std::optional<HelpViewer> help_viewer{};

    // Program-wide values set during start-up.
    DateTexts dates{};
    ConfigurationRecord configuration{};       // only the customizer replaces it
    ConfigurationTexts configuration_texts{};  // rebuilt whenever the record changes
    std::string history_year{};                // year of the opening balances: "93", or "94"
    std::int16_t december = 0;                 // 1 when the next month is January

    // The customer record in memory, the current and last customer numbers, CUSTOMER.DAT and
    // the customer index, over the file services above.
    CustomerState customers{.file = CustomerFile(files)};
    CustomerIndex customer_index{files};
};

}  // namespace varn

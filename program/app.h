#pragma once
// The one context of the billing program: its services (program/services.h tells how they are
// made) and the program-wide values. Every action takes it by reference; nothing the program
// does lives outside it.
//
//   App app{context.services()};
#include <cstdint>
#include <optional>
#include <string>

#include "common/dates.h"
#include "program/configuration.h"
#include "program/customer_state.h"
#include "program/services.h"
#include "records/customer_index.h"
#include "screen/help_file.h"
#include "screen/help_viewer.h"

namespace varn {

// Every member past the services has an initializer, so a context is built from its services
// alone.
struct App : Services {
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

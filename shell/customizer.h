#pragma once
// The system customizer: the welcome text, then the business data form over a working copy of
// the configuration record, whose values are stored and written to $CMIZER.DAT. There is no
// cancel: what the form holds when it is left is stored.
#include <optional>
#include <string>
#include <string_view>

#include "program/configuration.h"
#include "screen/menu.h"

namespace varn {

struct App;

// The values offered when the record has no business name.
ConfigurationRecord sample_configuration();

// A typed path as it is stored: cut at its first blank and closed with "\" ("/" for a host
// path starting with "/") unless it already ends with it. None when the closed path would
// not fit its 35 characters.
std::optional<std::string> closed_path(const std::string& typed);

// No character that a command line would take for a redirection, a pipe or a wildcard, or
// that no DOS name holds.
bool is_plain_path(std::string_view path);

// One customizing: the welcome text, the form (shown again while a path is too long), the
// settings stored in app.configuration and $CMIZER.DAT rewritten. A file that cannot be
// written is reported; the settings stay in use.
void edit_configuration(App& app);

// Runs the customizer once when a stored path is not plain, then until before_after and
// diskette_drive each start with A or B (either case), showing the notice of the failed
// setting before each run. Returns 0.
int check_configuration(App& app);

// The menu action: one customizing, check_configuration, then the derived texts rebuilt.
// Stays in its menu.
MenuOutcome customize_system(App& app);

}  // namespace varn

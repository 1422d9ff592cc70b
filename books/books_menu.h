#pragma once
// VARNBOOKS on the screen: the main screen and the books menu, until the owner leaves it.
#include <span>
#include <string>

#include "screen/menu.h"

namespace varn {

struct App;

// The menu of the books: who owes what, check, sales tax, export, copies of bills, the
// day's payments, quit.
MenuList books_menu(App& app);

// The help (main.hlp, looked for in the current directory and then in help_folders), the main
// screen, the notice when there is one, and the menu, until the owner answers Yes to leaving.
// exit_normal, or exit_help_missing without the help file.
int run_books_screens(App& app, std::span<const std::string> help_folders,
                      const std::string& notice = {});

}  // namespace varn

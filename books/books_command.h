#pragma once
// The words after varnbooks: none for the screens, else the command and its operands.
#include <span>
#include <string>

#include "books/commands.h"

namespace varn {

struct App;

// Runs the command the words name on the started context; its exit status. Unknown words are
// told on err with status 2.
int run_books_command(App& app, std::span<const std::string> words, const Output& out,
                      const Output& err);

}  // namespace varn

#pragma once
// varnbooks bills MONTH --pdf DIR: the bills of a month kept as issued, one PDF each, into a
// folder, for a script.
#include <string>
#include <string_view>

#include "books/commands.h"

namespace varn {

// One line per PDF written, then a line that sums up. The month is MM/YY.
int bills_pdf_command(const BookSources& sources, std::string_view month, const std::string& folder,
                      const Output& out, const Output& err);

}  // namespace varn

#pragma once
// The check of the books on the screen: what does not hold, customer by customer, in a window
// that scrolls, and printed when the owner asks.
#include <string>
#include <vector>

#include "books/book_check.h"
#include "platform/printer.h"
#include "screen/menu.h"

namespace varn {

struct App;

// The findings as lines, "customer 12: ...", and the line that sums up.
struct CheckReport {
    CheckStatus status = CheckStatus::sound;
    std::vector<std::string> lines;
};
CheckReport check_report(const BookSources& sources);
void print_check_report(const BookSources& sources, const CheckReport& report, Printer& printer);

MenuOutcome show_book_check(App& app);

}  // namespace varn

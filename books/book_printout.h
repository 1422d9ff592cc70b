#pragma once
// The printouts of the books: the report page head, a double-width title with today's date, a
// column head, and the lines, 38 to a sheet, each sheet ending with its number and a form feed.
#include <string>
#include <string_view>
#include <vector>

#include "books/book_sources.h"
#include "platform/printer.h"

namespace varn {

struct BookPage {
    std::string title;        // "WHO OWES WHAT"
    std::string column_head;  // one line
};

// Lines of text, each printed with CR LF; an empty list prints one sheet with the head alone.
void print_book_lines(const BookSources& sources, const BookPage& page,
                      const std::vector<std::string>& lines, Printer& printer);

}  // namespace varn

#include "books/book_printout.h"

#include <algorithm>

#include "common/page_driver.h"
#include "reports/report_sources.h"

namespace varn {
namespace {

// As the accounting report's sheets: the lines start at line 20, and the line that would be
// the 39th goes first on the next sheet, so every sheet holds 38.
constexpr PageCount book_sheet{.limit = 59, .line_count = 20};

// The title and today's date, printed double width: after the first character, which becomes
// the code of double width, 40 fill the sheet's 80 columns. A long title (a maintainer's name, a
// period) gives up the gap before the date, then its own end, rather than running on to a line
// of its own.
std::string title_line(const std::string& title, const std::string& today) {
    constexpr std::size_t width = 41;
    std::string line = "  " + title;
    line.resize(std::min(line.size(), width - today.size() - 1));
    line += std::string(std::clamp<std::size_t>(width - today.size() - line.size(), 1, 5), ' ');
    return line + today;
}

}  // namespace

void print_book_lines(const BookSources& sources, const BookPage& page,
                      const std::vector<std::string>& lines, Printer& printer) {
    GatheringPrinter gathered(printer);
    PageDriver pages(gathered, book_sheet);
    const std::string title = double_width(title_line(page.title, sources.today_text));
    const auto print_head = [&] {
        print_report_page_head(gathered, sources.heading);
        pages.print("\v%s\r\n\r\n%s\r\n\r\n", title.c_str(), page.column_head.c_str());
    };
    const auto print_foot = [&] { pages.print("\v\t\tPAGE %d\n\r\f", pages.page()); };
    pages.on_page_full([&](PageDriver& driver) {
        print_foot();
        driver.next_page();
        driver.set_line_count(book_sheet.line_count + 1);
        print_head();
    });
    print_head();
    for (const std::string& line : lines) {
        pages.count_line();
        pages.write(line);
        pages.write("\r\n");
    }
    print_foot();
    gathered.end_job();
}

}  // namespace varn

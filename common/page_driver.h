#pragma once
// One printout of pages, shared by the bills and every report: it prints formatted text on the
// printer, counts the lines of the page in progress and starts the next page when the count
// reaches the page's limit. What a page break prints (foot, form feed, next head) is the
// printout's own; the driver only decides when.
//
//   PageDriver pages(printer, {.limit = 57, .line_count = 22});
//   pages.on_page_full([&](PageDriver& p) { print_foot_and_next_head(p); p.set_line_count(14); });
//   pages.print("%s %s\t%s\t\t%s\r\n", date, description, billed, total);
//   pages.count_line();
#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>

#include "platform/printer.h"

namespace varn {

struct PageCount {
    int limit = 0;       // the count that fills a page; 0 never breaks
    int line_count = 0;  // lines already on the first page
    int page = 1;
};

class PageDriver {
  public:
    using PageBreak = std::function<void(PageDriver&)>;

    PageDriver(Printer& printer, PageCount count);

    // The formats are those of the printed layouts ("%-15s%-4ld", "%6ld"), as printf reads
    // them; a text of any length is printed whole.
    [[gnu::format(printf, 2, 3)]] void print(const char* format, ...);
    void write(std::string_view bytes);

    // Adds one to the line count; when it then equals the limit, the page break runs.
    void count_line();
    void on_page_full(PageBreak page_break);

    int line_count() const { return count_.line_count; }
    void set_line_count(int line_count) { count_.line_count = line_count; }
    int page() const { return count_.page; }
    void next_page() { ++count_.page; }

    Printer& printer() { return printer_; }

  private:
    Printer& printer_;
    PageCount count_;
    PageBreak page_break_;
};

// printf into a string, for the texts a printout builds before printing them.
[[gnu::format(printf, 1, 2)]] std::string format_text(const char* format, ...);
std::string format_text_v(const char* format, std::va_list arguments);

}  // namespace varn

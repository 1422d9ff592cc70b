/*
 * Formats printf-style text for a printer and counts the lines of a page. Printing does not touch
 * the count: the caller reports each line through count_line, which runs the page break when the
 * limit is met. The break receives the driver itself, to print with it and set the next page's
 * count.
 */
#include "common/page_driver.h"

#include <array>
#include <cstdio>
#include <utility>

namespace varn {

PageDriver::PageDriver(Printer& printer, PageCount count) : printer_(printer), count_(count) {}

void PageDriver::print(const char* format, ...) {
    // A printed line fits the buffer and is formatted once; a longer text is formatted again
    // at its length.
    std::array<char, 256> line;
    std::va_list arguments;
    va_start(arguments, format);
    // The first vsnprintf uses up its argument list, so a second formatting needs this copy.
    std::va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(line.data(), line.size(), format, arguments);
    va_end(arguments);
    // The length leaves out the NUL, so 255 characters fit in 256 bytes and 256 do not.
    if (length >= 0 && static_cast<std::size_t>(length) < line.size()) {
        printer_.write({line.data(), static_cast<std::size_t>(length)});
    } else if (length > 0) {
        printer_.write(format_text_v(format, again));
    }
    va_end(again);
}

void PageDriver::write(std::string_view bytes) {
    printer_.write(bytes);
}

void PageDriver::count_line() {
    ++count_.line_count;
    // Only equality breaks the page: a count left at or set past the limit goes on rising without
    // another break.
    if (count_.line_count == count_.limit && page_break_) page_break_(*this);
}

void PageDriver::on_page_full(PageBreak page_break) {
    page_break_ = std::move(page_break);
}

// A printed line nearly always fits the first buffer, so it is formatted once.
std::string format_text_v(const char* format, std::va_list arguments) {
    std::va_list again;
    va_copy(again, arguments);
    char line[256];
    const int length = std::vsnprintf(line, sizeof line, format, arguments);
    std::string text;
    if (length > 0 && static_cast<std::size_t>(length) < sizeof line) {
        text.assign(line, static_cast<std::size_t>(length));
    } else if (length > 0) {
        text.assign(static_cast<std::size_t>(length), '\0');
        // The extra byte is the string's own terminator, where vsnprintf puts its NUL.
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
    return text;
}

std::string format_text(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::string text = format_text_v(format, arguments);
    va_end(arguments);
    return text;
}

}  // namespace varn

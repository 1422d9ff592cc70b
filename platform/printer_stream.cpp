/*
 * Turns printer bytes into finished pages. Feed passes each byte to take, or to take_pending while
 * pending_ says an ESC sequence is open, so a sequence may span two calls. Printing strikes cells
 * into page_ at line_ and column_, and the feeds and tabs move that position. When a page ends,
 * new_page moves it to the sink and starts another of the same length. The caller ends with
 * finish, without which the page in progress never reaches the sink.
 */
#include "platform/printer_stream.h"

#include <cstddef>
#include <utility>

namespace varn {
namespace {

constexpr std::uint8_t nul = 0;
constexpr std::uint8_t ht = 9;
constexpr std::uint8_t lf = 10;
constexpr std::uint8_t vt = 11;
constexpr std::uint8_t ff = 12;
constexpr std::uint8_t cr = 13;
constexpr std::uint8_t so = 14;
constexpr std::uint8_t dc4 = 20;
constexpr std::uint8_t esc = 27;
constexpr std::uint8_t del = 127;

// As many stops as an Epson printer keeps.
constexpr std::size_t most_horizontal_stops = 32;
constexpr std::size_t most_vertical_stops = 16;
constexpr int most_page_lines = 127;
constexpr int most_page_inches = 22;
constexpr int lines_per_inch = 6;
constexpr int power_on_tab_spacing = 8;

// A character struck over one half of a double-width one leaves a blank in its other half.
void free_cell(PrintRow& row, int column) {
    // A tail is written only to the right of its wide half, so column - 1 exists here.
    if (row[column].width == CellWidth::wide_tail) row[column - 1] = {};
    if (row[column].width == CellWidth::wide && column + 1 < print_columns) row[column + 1] = {};
    row[column] = {};
}

}  // namespace

PrinterStream::PrinterStream(PageSink sink) : sink_(std::move(sink)) {
    // Stops at 8, 16 and so on to 80, the last of the 81 columns.
    for (int column = power_on_tab_spacing; column < print_columns;
         column += power_on_tab_spacing) {
        horizontal_stops_.push_back(column);
    }
}

void PrinterStream::feed(std::string_view bytes) {
    for (const char byte : bytes) {
        if (pending_ == Pending::none) {
            take(static_cast<std::uint8_t>(byte));
        } else {
            take_pending(static_cast<std::uint8_t>(byte));
        }
    }
}

void PrinterStream::finish() {
    // Rows grow only when a character is struck, so a last page of blanks and line feeds alone is
    // not handed on.
    if (!page_.rows.empty()) sink_(std::move(page_));
}

void PrinterStream::take(std::uint8_t byte) {
    switch (byte) {
        case cr:
            column_ = 0;
            break;
        case lf:
            line_feed();
            break;
        case ff:
            form_feed();
            break;
        case ht:
            horizontal_tab();
            break;
        case vt:
            vertical_tab();
            break;
        case so:
            wide_ = true;
            break;
        case dc4:
            wide_ = false;
            break;
        case esc:
            pending_ = Pending::command;
            break;
        default:
            if (byte >= ' ' && byte != del) print(byte);
    }
}

void PrinterStream::take_pending(std::uint8_t byte) {
    switch (pending_) {
        case Pending::command:
            command(byte);
            break;
        case Pending::vertical_stops:
        case Pending::horizontal_stops:
            take_stop(byte);
            break;
        case Pending::page_length:
            // Cleared before the byte is looked at, so that a NUL can open the inches state
            // instead.
            pending_ = Pending::none;
            if (byte == nul) {
                pending_ = Pending::page_inches;
            } else {
                set_page_length(byte);
            }
            break;
        case Pending::page_inches:
            pending_ = Pending::none;
            // 11 inches become 66 lines; 0 becomes 0 lines, which set_page_length ignores.
            if (byte <= most_page_inches) set_page_length(byte * lines_per_inch);
            break;
        case Pending::none:
            break;
    }
}

void PrinterStream::command(std::uint8_t byte) {
    pending_ = Pending::none;
    switch (byte) {
        case 'B':
            pending_ = Pending::vertical_stops;
            // The new list gathers in stops_, so the stops in force hold until it ends.
            stops_.clear();
            break;
        case 'D':
            pending_ = Pending::horizontal_stops;
            stops_.clear();
            break;
        case 'C':
            pending_ = Pending::page_length;
            break;
        default:
            break;
    }
}

// Stops up to the NUL; as on the printer, a stop not beyond the one before also ends the list,
// and so does the greatest number of stops.
void PrinterStream::take_stop(std::uint8_t byte) {
    const bool vertical = pending_ == Pending::vertical_stops;
    // After 10 and 20, a 15 ends the list and is itself dropped. A NUL straight away leaves an
    // empty list, which clears the stops.
    const bool ends = byte == nul || (!stops_.empty() && byte <= stops_.back());
    if (!ends) stops_.push_back(byte);
    if (!ends && stops_.size() < (vertical ? most_vertical_stops : most_horizontal_stops)) return;
    (vertical ? vertical_stops_ : horizontal_stops_) = stops_;
    pending_ = Pending::none;
}

void PrinterStream::set_page_length(int lines) {
    if (lines == 0 || lines > most_page_lines) return;
    // A page already printed past the new length ends at its own.
    if (line_ >= lines) form_feed();
    // Set after any form feed above, so the page just ended keeps its old length and line_ stays
    // below the new one.
    page_.lines = lines;
}

void PrinterStream::print(std::uint8_t byte) {
    const int width = wide_ ? 2 : 1;
    // The wrap waits for the next character: a line filling all 81 columns and then ended by CR LF
    // leaves no blank line.
    if (column_ + width > print_columns) {
        ++page_.wrapped_lines;
        line_feed();
    }
    const int column = column_;
    column_ += width;
    if (byte == ' ') return;  // a blank strikes nothing over what is there
    // Lines skipped since the last struck one become blank rows here.
    if (page_.rows.size() <= static_cast<std::size_t>(line_)) page_.rows.resize(line_ + 1);
    PrintRow& row = page_.rows[line_];
    free_cell(row, column);
    row[column] = {byte, wide_ ? CellWidth::wide : CellWidth::single};
    if (wide_) {
        // Any wide character that began in the first cell is already gone, so this cannot blank
        // the one just written.
        free_cell(row, column + 1);
        row[column + 1] = {' ', CellWidth::wide_tail};
    }
}

void PrinterStream::line_feed() {
    column_ = 0;
    wide_ = false;
    if (++line_ >= page_.lines) new_page();
}

void PrinterStream::form_feed() {
    column_ = 0;
    wide_ = false;
    new_page();
}

void PrinterStream::new_page() {
    const int lines = page_.lines;
    sink_(std::move(page_));
    page_ = PrintedPage{lines, {}};
    line_ = 0;
}

void PrinterStream::horizontal_tab() {
    for (const int stop : horizontal_stops_) {
        // Stops ascend, so the first one beyond the carriage is the nearest; with none left it
        // stays put.
        if (stop > column_ && stop < print_columns) {
            column_ = stop;
            return;
        }
    }
}

// With no stops set a vertical tab is a line feed; past the last stop it is a form feed.
void PrinterStream::vertical_tab() {
    if (vertical_stops_.empty()) return line_feed();
    for (const int stop : vertical_stops_) {
        if (stop > line_ && stop < page_.lines) {
            line_ = stop;
            column_ = 0;
            wide_ = false;
            return;
        }
    }
    form_feed();
}

std::vector<PrintedPage> interpret_printer_stream(std::string_view bytes) {
    std::vector<PrintedPage> pages;
    PrinterStream stream([&pages](PrintedPage page) { pages.push_back(std::move(page)); });
    stream.feed(bytes);
    stream.finish();
    return pages;
}

}  // namespace varn

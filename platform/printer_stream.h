#pragma once
// What an Epson-style dot-matrix printer puts on letter paper for a stream of bytes: 10
// characters per inch, 6 lines per inch, 66 lines a page until the stream sets another page
// length. Knows nothing of how the pages are then drawn.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace varn {

// Letter paper is 85 columns wide; a line runs to a margin of two on either side before it goes
// on at the start of the next. The bills and reports print up to column 81, one past the
// carriage of an 80-column printer, and their lines stay whole.
inline constexpr int paper_columns = 85;
inline constexpr int margin_columns = 2;
inline constexpr int print_columns = paper_columns - 2 * margin_columns;
inline constexpr int default_page_lines = 66;

// A double-width character covers its own column (wide) and the next one (wide_tail).
enum class CellWidth : std::uint8_t { single, wide, wide_tail };

struct PrintCell {
    std::uint8_t byte = ' ';  // code page 437
    CellWidth width = CellWidth::single;

    bool operator==(const PrintCell&) const = default;
};

using PrintRow = std::array<PrintCell, print_columns>;

struct PrintedPage {
    int lines = default_page_lines;  // the page length in force when the page was started
    std::vector<PrintRow> rows;      // lines from the top; rows past the last printed one omitted
    int wrapped_lines = 0;           // rows whose line ran on past the last column into the next

    bool operator==(const PrintedPage&) const = default;
};

// The printer fed a job's bytes in pieces of any size, an ESC sequence split between two pieces
// included: each page goes to the sink when it ends, so no more than one page is held.
//
// Control bytes the printer acts on: CR, LF (which also returns the carriage, as on Epson
// printers), FF, HT with the ESC D stops (every 8 columns until a stream sets its own), VT with
// the ESC B stops, SO (double width to the end of the line, also ended by DC4), ESC C n (page
// length n lines; ESC C NUL n: n inches). Other control bytes and unknown ESC commands print
// nothing. A line that runs past the last column goes on at the start of the next line. Every form
// feed ends a page, a blank one included; what follows the last form feed is a page only when
// something was printed on it.
class PrinterStream {
  public:
    using PageSink = std::function<void(PrintedPage page)>;

    explicit PrinterStream(PageSink sink);

    void feed(std::string_view bytes);
    // The end of the job: its last page, when something was printed on it. An ESC sequence left
    // unfinished does nothing.
    void finish();

  private:
    // Where the printer is inside an ESC sequence.
    enum class Pending : std::uint8_t {
        none,
        command,         // after ESC
        vertical_stops,  // ESC B, up to its NUL
        horizontal_stops,
        page_length,  // ESC C
        page_inches,  // ESC C NUL
    };

    void take(std::uint8_t byte);
    void take_pending(std::uint8_t byte);
    void command(std::uint8_t byte);
    void take_stop(std::uint8_t byte);
    void set_page_length(int lines);
    void print(std::uint8_t byte);
    void line_feed();
    void form_feed();
    void new_page();
    void horizontal_tab();
    void vertical_tab();

    PageSink sink_;
    PrintedPage page_;
    int line_ = 0;
    int column_ = 0;
    bool wide_ = false;
    std::vector<int> horizontal_stops_;
    std::vector<int> vertical_stops_;
    Pending pending_ = Pending::none;
    std::vector<int> stops_;  // of the ESC B or ESC D being read
};

// The pages of a whole stream, for a stream held in memory.
std::vector<PrintedPage> interpret_printer_stream(std::string_view bytes);

}  // namespace varn

#include "platform/printer_stream.h"

#include <cstddef>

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

class PrinterModel {
  public:
    PrinterModel() {
        for (int column = power_on_tab_spacing; column < print_columns;
             column += power_on_tab_spacing) {
            horizontal_stops_.push_back(column);
        }
    }

    std::vector<PrintedPage> run(std::string_view bytes) {
        at_ = bytes;
        while (!at_.empty()) take(next_byte());
        if (!page_.rows.empty()) pages_.push_back(std::move(page_));
        return std::move(pages_);
    }

  private:
    std::uint8_t next_byte() {
        const auto byte = static_cast<std::uint8_t>(at_.front());
        at_.remove_prefix(1);
        return byte;
    }

    void take(std::uint8_t byte) {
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
                escape();
                break;
            default:
                if (byte >= ' ' && byte != del) print(byte);
        }
    }

    void escape() {
        if (at_.empty()) return;
        switch (next_byte()) {
            case 'B':
                vertical_stops_ = read_stops(most_vertical_stops);
                break;
            case 'D':
                horizontal_stops_ = read_stops(most_horizontal_stops);
                break;
            case 'C':
                page_length();
                break;
            default:
                break;
        }
    }

    // Stops up to the NUL; as on the printer, a stop not beyond the one before also ends the
    // list, and so does the greatest number of stops.
    std::vector<int> read_stops(std::size_t most) {
        std::vector<int> stops;
        while (!at_.empty()) {
            const int stop = next_byte();
            if (stop == nul || (!stops.empty() && stop <= stops.back())) break;
            stops.push_back(stop);
            if (stops.size() == most) break;
        }
        return stops;
    }

    void page_length() {
        if (at_.empty()) return;
        int lines = next_byte();
        if (lines == nul) {
            if (at_.empty()) return;
            const int inches = next_byte();
            if (inches > most_page_inches) return;
            lines = inches * lines_per_inch;
        }
        if (lines == 0 || lines > most_page_lines) return;
        // A page already printed past the new length ends at its own.
        if (line_ >= lines) form_feed();
        page_.lines = lines;
    }

    void print(std::uint8_t byte) {
        const int width = wide_ ? 2 : 1;
        if (column_ + width > print_columns) {
            ++page_.wrapped_lines;
            line_feed();
        }
        const int column = column_;
        column_ += width;
        if (byte == ' ') return;  // a blank strikes nothing over what is there
        if (page_.rows.size() <= static_cast<std::size_t>(line_)) page_.rows.resize(line_ + 1);
        PrintRow& row = page_.rows[line_];
        free_cell(row, column);
        row[column] = {byte, wide_ ? CellWidth::wide : CellWidth::single};
        if (wide_) {
            free_cell(row, column + 1);
            row[column + 1] = {' ', CellWidth::wide_tail};
        }
    }

    // A character struck over one half of a double-width one leaves a blank in its other half.
    static void free_cell(PrintRow& row, int column) {
        if (row[column].width == CellWidth::wide_tail) row[column - 1] = {};
        if (row[column].width == CellWidth::wide && column + 1 < print_columns)
            row[column + 1] = {};
        row[column] = {};
    }

    void line_feed() {
        column_ = 0;
        wide_ = false;
        if (++line_ >= page_.lines) new_page();
    }

    void form_feed() {
        column_ = 0;
        wide_ = false;
        new_page();
    }

    void new_page() {
        const int lines = page_.lines;
        pages_.push_back(std::move(page_));
        page_ = PrintedPage{lines, {}};
        line_ = 0;
    }

    void horizontal_tab() {
        for (const int stop : horizontal_stops_) {
            if (stop > column_ && stop < print_columns) {
                column_ = stop;
                return;
            }
        }
    }

    // With no stops set a vertical tab is a line feed; past the last stop it is a form feed.
    void vertical_tab() {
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

    std::string_view at_;
    std::vector<PrintedPage> pages_;
    PrintedPage page_;
    int line_ = 0;
    int column_ = 0;
    bool wide_ = false;
    std::vector<int> horizontal_stops_;
    std::vector<int> vertical_stops_;
};

}  // namespace

std::vector<PrintedPage> interpret_printer_stream(std::string_view bytes) {
    return PrinterModel().run(bytes);
}

}  // namespace varn

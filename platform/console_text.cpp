/*
 * Gathers bytes that arrive in pieces of any size into lines and passes each to show, which counts
 * screen rows and stops for a key when a paged screen is full. The caller must end with finish, or
 * a last line without LF stays unseen.
 */
#include "platform/console_text.h"

#include <algorithm>

#include "platform/key_codes.h"

namespace varn {
namespace {

constexpr int screen_width = 80;
constexpr int tab_width = 8;
constexpr int ctrl_c = 3;

// Screen rows a line takes: long lines wrap at the screen's width, tabs reach the next stop.
int rows_of(std::string_view text) {
    int width = 0;
    for (char c : text) width = c == '\t' ? (width / tab_width + 1) * tab_width : width + 1;
    // Rounds up: 80 columns take 1 row, 81 take 2, and an empty line still takes 1.
    return std::max(1, (width + screen_width - 1) / screen_width);
}

}  // namespace

ConsoleText::ConsoleText(Console& console, bool paged) : console_(console), paged_(paged) {}

void ConsoleText::write(std::string_view bytes) {
    std::size_t lf = 0;
    while ((lf = bytes.find('\n')) != std::string_view::npos) {
        partial_.append(bytes.substr(0, lf));
        // Tested on the gathered line, so a CR that came in an earlier piece than its LF is
        // dropped too.
        if (!partial_.empty() && partial_.back() == '\r') partial_.pop_back();
        show(partial_);
        partial_.clear();
        bytes.remove_prefix(lf + 1);
    }
    partial_.append(bytes);
}

void ConsoleText::line(std::string_view text) {
    // Keeps a message from being joined to an unfinished line.
    finish();
    show(text);
}

void ConsoleText::finish() {
    if (partial_.empty()) return;
    show(partial_);
    partial_.clear();
}

void ConsoleText::show(std::string_view text) {
    if (stopped_) return;
    const int rows = rows_of(text);
    // With 25 rows a page holds 24; a line taller than that is shown without a prompt when it
    // comes first.
    if (paged_ && rows_used_ > 0 && rows_used_ + rows > std::max(1, console_.rows() - 1)) {
        console_.write_prompt("-- More --");
        int key = console_.wait_key();
        while (key == key::resize) key = console_.wait_key();
        if (key == ctrl_c) {
            stopped_ = true;
            return;
        }
        rows_used_ = 0;
    }
    console_.write_line(text);
    rows_used_ += rows;
}

}  // namespace varn

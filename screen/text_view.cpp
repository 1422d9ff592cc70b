/*
 * Draws a window's worth of text rows and lets the user scroll through them until Esc. The
 * scroller redraws the whole area from its top row and left column before each key, so a key only
 * has to change those two numbers.
 */
#include "screen/text_view.h"

#include <algorithm>

#include "platform/key_codes.h"

namespace varn {

void draw_text_rows(Window& window, std::span<const std::string> rows, std::uint8_t attr, int top,
                    int left) {
    // Cleared first, since short or missing rows write nothing and would leave the previous view's
    // characters standing.
    window.clear_area();
    // Zero or less when top is at or past the last row; the loop then draws nothing.
    const int shown = std::min(window.height(), static_cast<int>(rows.size()) - top);
    for (int r = 0; r < shown; ++r) {
        const std::string& row = rows[static_cast<std::size_t>(top + r)];
        for (int c = 0; c < window.width() && left + c < static_cast<int>(row.size()); ++c)
            window.put(r, c, static_cast<std::uint8_t>(row[static_cast<std::size_t>(left + c)]),
                       attr);
    }
}

void scroll_text(Window& window, std::span<const std::string> rows, std::uint8_t attr,
                 int help_chapter, int help_paragraph) {
    std::size_t longest = 0;
    for (const std::string& row : rows) longest = std::max(longest, row.size());
    // The last top row still fills the window: 25 rows in a height of 10 give 15. Text that fits
    // gives 0, which keeps it from moving.
    const int last_top = std::max(static_cast<int>(rows.size()) - window.height(), 0);
    const int last_left = std::max(static_cast<int>(longest) - window.width(), 0);
    int top = 0;
    int left = 0;
    for (int pressed = 0; pressed != key::esc;) {
        draw_text_rows(window, rows, attr, top, left);
        window.set_scroll_markers(top > 0, top < last_top);
        pressed = window.screen().read_key();
        switch (pressed) {
            case key::down:
            case key::up:
                top += pressed == key::down ? 1 : -1;
                break;
            case key::pgdn:
            case key::pgup:
                top += pressed == key::pgdn ? window.height() : -window.height();
                break;
            case key::home:
                top = 0;
                left = 0;
                break;
            case key::end:
                top = last_top;
                break;
            case key::left:
            case key::right:
                left += pressed == key::right ? 1 : -1;
                break;
            case key::f1:
                if (help_chapter != 0) window.screen().show_help(help_chapter, help_paragraph);
                break;
        }
        // The keys above move without checking and the limits are applied here: with height 10 and
        // last_top 15, PgDn from 12 gives 22 and ends at 15, and PgUp from 4 gives -6 and ends at
        // 0.
        top = std::clamp(top, 0, last_top);
        left = std::clamp(left, 0, last_left);
    }
}

}  // namespace varn

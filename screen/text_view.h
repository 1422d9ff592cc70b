#pragma once
// Rows of text in an open window, scrolled with the cursor keys until Esc: Up and Down a row,
// PgUp and PgDn a window's height, Home back to the first row and column, End to the last
// rows, Left and Right a column as far as the longest row reaches past the window's width.
// The pop-ups' text window scrolls its wrapped text so, and the books their bills' pages.
//
//   window.open();
//   scroll_text(window, rows, 0x70);
#include <cstdint>
#include <span>
#include <string>

#include "screen/window.h"

namespace varn {

// The window's field area cleared, and the rows from row top and column left drawn over it in
// attr, as far as they reach.
void draw_text_rows(Window& window, std::span<const std::string> rows, std::uint8_t attr,
                    int top = 0, int left = 0);

// The rows drawn after each key, with the scroll markers where the window's frame has them.
// F1 asks the screen's help for (help_chapter, help_paragraph) unless the chapter is 0.
void scroll_text(Window& window, std::span<const std::string> rows, std::uint8_t attr,
                 int help_chapter = 0, int help_paragraph = 0);

}  // namespace varn

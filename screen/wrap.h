#pragma once
// Word wrapping of pop-up texts and frame titles.
#include <string>
#include <string_view>
#include <vector>

namespace varn {

// The lines of text wrapped to width, without their line ends. A text ending with a newline
// gives no empty last line.
std::vector<std::string> wrap_lines(std::string_view text, int width);

// The wrapped text: the lines joined by newlines, ending with a newline when the text did.
std::string wrap_text(std::string_view text, int width);

}  // namespace varn

/*
 * Fills each line with as many words as fit, then indents it towards the middle, so that no line
 * is wider than the window.
 */
#include "platform/size_message.h"

#include <algorithm>
#include <sstream>

#include "platform/terminal.h"

namespace varn {

std::vector<std::string> size_message(int rows, int columns) {
    const std::string text = "This program needs a window of at least " +
                             std::to_string(screen_columns) + " x " + std::to_string(screen_rows) +
                             "; this one is " + std::to_string(columns) + " x " +
                             std::to_string(rows) + ".";
    // At least 1, so that each word keeps a character and the subtraction for centring cannot wrap
    // round.
    const std::size_t width = static_cast<std::size_t>(std::max(columns, 1));
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string line;
    for (std::string word; words >> word;) {
        word.resize(std::min(word.size(), width));
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    lines.push_back(line);
    // In 40 columns a line of 29 characters gets (40 - 29) / 2 = 5 blanks before it, none after.
    for (std::string& centred : lines) centred.insert(0, (width - centred.size()) / 2, ' ');
    return lines;
}

}  // namespace varn

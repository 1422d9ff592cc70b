/*
 * Breaks a text into lines no longer than a width, at newlines first, then at blanks, then inside
 * a word. wrap_lines does the cutting and wrap_text joins its lines again with newlines.
 */
#include "screen/wrap.h"

namespace varn {

std::vector<std::string> wrap_lines(std::string_view text, int width) {
    std::vector<std::string> lines;
    // A width below 2 could not make progress by the last rule; one character a line then.
    std::size_t w = width < 2 ? 1 : static_cast<std::size_t>(width);
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::string_view look = text.substr(pos, w);
        std::size_t newline = look.find('\n');
        if (newline != std::string_view::npos) {
            lines.emplace_back(look.substr(0, newline));
            pos += newline + 1;
            continue;
        }
        if (pos + w >= text.size()) {
            lines.emplace_back(look);
            break;
        }
        // The newline just past a full line is consumed with it; otherwise the line would be
        // broken too early, at a blank or inside its last word.
        if (text[pos + w] == '\n') {
            lines.emplace_back(look);
            pos += w + 1;
            continue;
        }
        // With width 10, "hello world foo" breaks at blank 5: "hello", then on from "world".
        std::size_t blank = look.rfind(' ');
        if (blank != std::string_view::npos && blank > 0) {
            lines.emplace_back(look.substr(0, blank));
            pos += blank + 1;
            continue;
        }
        std::size_t keep = w > 1 ? w - 1 : 1;
        lines.emplace_back(look.substr(0, keep));
        pos += keep;
    }
    return lines;
}

std::string wrap_text(std::string_view text, int width) {
    std::string wrapped;
    for (const std::string& line : wrap_lines(text, width)) {
        wrapped += line;
        wrapped += '\n';
    }
    // A non-empty result means text has a last character to look at.
    if (!wrapped.empty() && text.back() != '\n') wrapped.pop_back();
    return wrapped;
}

}  // namespace varn

#pragma once
// Splits the text of a help page into the form notation it shows and the links in it. A link is
// written "@N[text]": N the page it leads to, text what the user sees and selects, on one line
// and at most 80 characters (a field picture's limit), "@x" standing for x inside the
// brackets. The codes "@@", "@]", "@[n,s]", "@c[x]" and "@p[...]" stay in the notation for the
// form notation interpreter.
//
// The notation pieces are safe to add as form strings whatever the file held: a "%" comes
// doubled, since page text is no printf format, and an "@" that begins no link and no complete
// code (a damaged file, an "@f" field) comes as "@@", so it is shown as it stands.
#include <string>
#include <string_view>
#include <vector>

namespace varn {

struct HelpPiece {
    enum class Kind { notation, link };
    Kind kind = Kind::notation;
    std::string text;  // notation: form notation; link: the text the user sees
    int page = 0;      // link: the page it leads to

    bool operator==(const HelpPiece&) const = default;
};

// The pieces in text order; consecutive notation comes as one piece.
std::vector<HelpPiece> split_help_text(std::string_view text);

}  // namespace varn

#pragma once
// Splits the text of a help page into form strings and the links in it. A link is written
// "@N[text]": N the page it leads to, text what the user sees and selects, on one line and at
// most 80 characters (a field picture's limit), "@x" standing for x inside the brackets. The
// codes "@@", "@]", "@[n,s]", "@c[x]" and "@p[...]" stay in the notation for the form
// notation interpreter.
//
// Every form string made here reads without error whatever the file held, so a damaged page
// can never stop the program: a "%" comes doubled, since page text is no printf format, and
// an "@" that begins no link and no code the interpreter takes ("@c[ab]", "@p[x]", an "@f"
// field) comes as "@@", so it is shown as it stands.
#include <string>
#include <string_view>
#include <vector>

namespace varn {

struct HelpPiece {
    enum class Kind { notation, link };
    Kind kind = Kind::notation;
    std::string text;  // notation: a form string; link: the text the user sees
    int page = 0;      // link: the page it leads to

    bool operator==(const HelpPiece&) const = default;
};

// The pieces in text order; consecutive notation comes as one piece.
std::vector<HelpPiece> split_help_text(std::string_view text);

// The form string of a link's field, a link's text shown as it stands; it takes one label
// binding.
std::string link_form_string(std::string_view shown);

}  // namespace varn

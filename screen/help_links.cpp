/*
 * Scans page text once from left to right, trying at each "@" first a link, then an interpreter
 * code, and last a plain sign. Notation gathers in one string until a link or the end of the text
 * closes the piece. Codes are tried out on read_form_string itself, with a sink that drops the
 * output, so what passes here follows the interpreter's own rules.
 */
#include "screen/help_links.h"

#include <climits>
#include <optional>

#include "screen/form_language.h"

namespace varn {
namespace {

constexpr std::size_t longest_link_text = 80;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The "%" doubled, so the form string interpreter shows it as one.
void append_notation(std::string& notation, std::string_view text) {
    for (const char c : text) {
        notation += c;
        if (c == '%') notation += '%';
    }
}

class DiscardingSink : public FormSink {
  public:
    void put_literal(int, int, std::uint8_t, std::uint8_t) override {}
    void add_field(FieldDefinition) override {}
};

// Whether the form string interpreter takes the code as notation; a code reads the same
// whatever stands before or after it.
bool readable(std::string_view code) {
    std::string notation;
    append_notation(notation, code);
    DiscardingSink sink;
    FormPen pen;
    return read_form_string(notation, {}, pen, sink) == FormError::ok;
}

struct Link {
    HelpPiece piece;
    std::size_t end = 0;  // index after its "]"
};

// The link starting at text[at] == '@', if a whole one stands there.
std::optional<Link> read_link(std::string_view text, std::size_t at) {
    std::size_t next = at + 1;
    if (next >= text.size() || !is_digit(text[next])) return std::nullopt;
    long long page = 0;
    for (; next < text.size() && is_digit(text[next]); ++next) {
        // Capped at each digit, so the product stays in range however long the number is:
        // 99999999999 ends as INT_MAX.
        page = std::min(page * 10 + (text[next] - '0'), static_cast<long long>(INT_MAX));
    }
    if (next >= text.size() || text[next] != '[') return std::nullopt;
    std::string shown;
    for (++next; next < text.size() && text[next] != ']'; ++next) {
        // The character after the sign is taken as it stands, so "@]" adds a "]" without ending
        // the link. When the text or the line ends there, it is no link.
        if (text[next] == '@') ++next;
        if (next >= text.size() || text[next] == '\n') return std::nullopt;
        shown += text[next];
    }
    // The limit counts the characters shown, after the signs that protect them are gone.
    if (next >= text.size() || shown.size() > longest_link_text) return std::nullopt;
    return Link{{HelpPiece::Kind::link, std::move(shown), static_cast<int>(page)}, next + 1};
}

// The length of the code starting at text[at] == '@', or 0 when no code that reads stands
// there.
std::size_t code_length(std::string_view text, std::size_t at) {
    const std::string_view code = text.substr(at);
    if (code.starts_with("@@") || code.starts_with("@]")) return 2;
    std::size_t open = 0;
    if (code.starts_with("@[")) open = 1;
    if (code.starts_with("@c[") || code.starts_with("@p[")) open = 2;
    if (open == 0) return 0;
    // A sign hides the character after it, so the code ends at the first "]" that no "@" protects.
    for (std::size_t next = open + 1; next < code.size(); ++next) {
        if (code[next] == '@') {
            ++next;
        } else if (code[next] == ']') {
            return readable(code.substr(0, next + 1)) ? next + 1 : 0;
        }
    }
    return 0;
}

}  // namespace

std::vector<HelpPiece> split_help_text(std::string_view text) {
    std::vector<HelpPiece> pieces;
    std::string notation;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] != '@') {
            append_notation(notation, text.substr(at, 1));
            ++at;
        } else if (std::optional<Link> link = read_link(text, at)) {
            if (!notation.empty()) pieces.push_back({HelpPiece::Kind::notation, notation, 0});
            notation.clear();
            pieces.push_back(std::move(link->piece));
            at = link->end;
        } else if (const std::size_t length = code_length(text, at); length > 0) {
            append_notation(notation, text.substr(at, length));
            at += length;
        } else {
            // Only the sign is used up; what follows is scanned again as ordinary text, so "@q"
            // becomes "@@q".
            notation += "@@";
            ++at;
        }
    }
    if (!notation.empty()) pieces.push_back({HelpPiece::Kind::notation, notation, 0});
    return pieces;
}

// Signs and closing brackets get an "@" before them and a "%" is doubled: "50%]" becomes
// "@f[50%%@]]".
std::string link_form_string(std::string_view shown) {
    std::string form_string = "@f[";
    for (const char c : shown) {
        if (c == '@' || c == ']') form_string += '@';
        append_notation(form_string, std::string_view(&c, 1));
    }
    return form_string + "]";
}

}  // namespace varn

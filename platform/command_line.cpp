/*
 * Takes a command line apart from its right end: first the pipe, then the redirections, and last
 * the command word with its arguments, each step working on the text before the part already cut
 * off. What cannot be carried out is told in the line's error, and a bad pipe ends the work before
 * the word is read.
 */
#include "platform/command_line.h"

#include <array>

#include "platform/dos_names.h"

namespace varn {
namespace {

constexpr std::string_view blanks = " \t";
constexpr std::string_view syntax_error = "Syntax error";

// The interpreter's built-in commands, which may be run together with what follows them.
constexpr std::array<std::string_view, 5> built_in = {"CD", "CLS", "DEL", "MD", "TYPE"};

bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void split_word(std::string_view command, CommandLine& line) {
    std::size_t letters = 0;
    while (letters < command.size() && is_letter(command[letters])) ++letters;
    std::size_t cut = command.find_first_of(blanks);
    if (cut == std::string_view::npos) cut = command.size();
    // With "cd..\sub x", letters is 2 and cut moves from 8 to 2, which leaves "..\sub x" as
    // arguments; "TYPEX.TXT" stays whole because "TYPEX" is no built-in. Testing letters < cut
    // first keeps the index inside the text.
    if (letters < cut &&
        std::string_view("\\/.").find(command[letters]) != std::string_view::npos) {
        for (std::string_view name : built_in) {
            if (same_text(command.substr(0, letters), name)) cut = letters;
        }
    }
    line.word = command.substr(0, cut);
    line.arguments = trimmed(command.substr(cut));
}

// Reads the redirections from text, which starts with "<" or ">". Each name runs to the next
// redirection or the end.
std::string_view read_redirections(std::string_view text, CommandLine& line) {
    std::size_t at = 0;
    while (at < text.size()) {
        const char sign = text[at];
        const std::size_t next = text.find_first_of("<>", at + 1);
        const std::string_view name =
            trimmed(text.substr(at + 1, next == std::string_view::npos ? next : next - at - 1));
        std::string& target = sign == '<' ? line.input : line.output;
        // A second redirection of the same kind is refused, and so is ">>LOG", whose first name is
        // empty.
        if (name.empty() || !target.empty()) return syntax_error;
        target = name;
        at = next == std::string_view::npos ? text.size() : next;
    }
    return {};
}

}  // namespace

CommandLine parse_command_line(std::string_view text) {
    CommandLine line;
    // The first "|" counts, so "DIR | SORT | MORE" fails: "SORT | MORE" is not "MORE".
    const std::size_t pipe = text.find('|');
    if (pipe != std::string_view::npos) {
        if (!same_text(trimmed(text.substr(pipe + 1)), "MORE")) {
            line.error = "Bad command or file name";
            return line;
        }
        line.paged = true;
        text = text.substr(0, pipe);
    }
    const std::size_t redirection = text.find_first_of("<>");
    if (redirection != std::string_view::npos) {
        line.error = read_redirections(text.substr(redirection), line);
        text = text.substr(0, redirection);
    }
    split_word(trimmed(text), line);
    // A blank line is no error, but "| MORE" or ">OUT" without a command is.
    if (line.error.empty() && line.word.empty() &&
        (line.paged || !line.input.empty() || !line.output.empty())) {
        line.error = syntax_error;
    }
    return line;
}

// The result points into the caller's text and is valid only as long as that is.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace varn

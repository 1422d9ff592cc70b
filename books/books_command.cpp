/*
 * Matches the first word and the number of words after it to one command, and hands that command
 * the BookSources taken from App. A known word with the wrong number of operands gets the same
 * message as an unknown one.
 */
#include "books/books_command.h"

#include "books/copies_command.h"
#include "common/program_options.h"
#include "program/app.h"

namespace varn {

int run_books_command(App& app, std::span<const std::string> words, const Output& out,
                      const Output& err) {
    const BookSources sources = book_sources(app);
    // There must be at least one word: words[0] is read here, and size() - 1 counts the rest.
    const std::string& command = words[0];
    const std::size_t operands = words.size() - 1;
    if (command == "owes" && operands == 0) return owes_command(sources, out, err);
    if (command == "check" && operands == 0) return check_command(sources, out, err);
    if (command == "tax" && operands == 2)
        return tax_command(sources, words[1], words[2], out, err);
    if (command == "export" && (operands == 1 || operands == 2)) {
        return export_command(sources, words[1], operands == 2 ? words[2] : "", out, err);
    }
    if (command == "bills" && operands == 3 && words[2] == "--pdf")
        return bills_pdf_command(sources, words[1], words[3], out, err);
    err("varnbooks: '" + command +
        "' with these words is no command\nTry 'varnbooks --help' for more information.\n");
    return exit_usage;
}

}  // namespace varn

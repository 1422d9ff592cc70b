/*
 * Sorts the words of a command line into options and operands, and settles whether the program
 * must end at once. One pass tests each word in a fixed order: end mark, help, version, declared
 * option, operand. The first question answered or mistake found returns immediately, so
 * exit_status must be looked at first: when it is set, options and operands hold only what was
 * read before that point. The argc and argv form drops the program's name and runs the same loop
 * on the standard streams.
 */
#include "common/program_options.h"

#include <algorithm>

#ifndef VARN_VERSION
#error "VARN_VERSION is set by the build, from the project's version"
#endif

namespace varn {

namespace {

// The message of a mistake, as the shell's own tools word theirs, and its status.
int refuse(const ProgramInterface& program, std::FILE* err, const std::string& complaint) {
    // A string_view need not end in a NUL, so the name is printed by its length, which "%.*s"
    // takes as an int.
    std::fprintf(err, "%.*s: %s\nTry '%.*s --help' for more information.\n",
                 static_cast<int>(program.name.size()), program.name.data(), complaint.c_str(),
                 static_cast<int>(program.name.size()), program.name.data());
    return exit_usage;
}

// Matches the whole word, so "--png=x" does not find "--png". The pointer leads into the caller's
// option table and lasts as long as that does.
const ProgramOption* find_option(const ProgramInterface& program, std::string_view word) {
    const auto found =
        std::find_if(program.options.begin(), program.options.end(),
                     [&](const ProgramOption& option) { return option.name == word; });
    return found == program.options.end() ? nullptr : &*found;
}

}  // namespace

std::string_view program_version() {
    return VARN_VERSION;
}

bool ProgramArguments::given(std::string_view option) const {
    return std::any_of(options.begin(), options.end(),
                       [&](const auto& given) { return given.first == option; });
}

// Searches from the back: after "-o a -o b" it gives "b". An option that takes no value also gives
// an empty text; given() tells the two cases apart.
std::string ProgramArguments::value(std::string_view option) const {
    for (auto given = options.rbegin(); given != options.rend(); ++given) {
        if (given->first == option) return given->second;
    }
    return {};
}

ProgramArguments read_program_arguments(const ProgramInterface& program,
                                        std::span<const char* const> words, std::FILE* out,
                                        std::FILE* err) {
    ProgramArguments arguments;
    bool options_ended = false;
    for (std::size_t at = 0; at < words.size(); ++at) {
        const std::string_view word = words[at];
        // A lone "-" is no file name either: no program here reads its standard input.
        const bool is_option = !options_ended && word.starts_with("-");
        if (is_option && word == "--") {
            // Only the first "--" is dropped; a second one is an operand.
            options_ended = true;
        } else if (is_option && word == "--help") {
            std::fwrite(program.usage.data(), 1, program.usage.size(), out);
            arguments.exit_status = 0;
            return arguments;
        } else if (is_option && word == "--version") {
            std::fprintf(out, "%.*s %.*s\n", static_cast<int>(program.name.size()),
                         program.name.data(), static_cast<int>(program_version().size()),
                         program_version().data());
            arguments.exit_status = 0;
            return arguments;
        } else if (is_option) {
            const ProgramOption* option = find_option(program, word);
            if (option == nullptr) {
                arguments.exit_status =
                    refuse(program, err, "unknown option '" + std::string(word) + "'");
                return arguments;
            }
            std::string value;
            if (option->takes_value) {
                if (at + 1 == words.size()) {
                    arguments.exit_status =
                        refuse(program, err, "option '" + std::string(word) + "' needs a value");
                    return arguments;
                }
                // The next word is taken whatever it looks like, so "-o --help" stores "--help" as
                // the value. Moving the index on keeps the loop from reading it again.
                value = words[++at];
            }
            arguments.options.emplace_back(word, std::move(value));
        } else if (arguments.operands.size() == program.most_operands) {
            arguments.exit_status =
                refuse(program, err, "unexpected argument '" + std::string(word) + "'");
            return arguments;
        } else {
            arguments.operands.emplace_back(word);
        }
    }
    // Checked only after the last word, so --help works without operands.
    if (arguments.operands.size() < program.least_operands) {
        arguments.exit_status = refuse(program, err, std::string(program.missing_operand));
    }
    return arguments;
}

ProgramArguments read_program_arguments(const ProgramInterface& program, int argc,
                                        const char* const* argv) {
    const std::span<const char* const> words(argv, static_cast<std::size_t>(argc));
    // With argc 0 the span is empty and subspan(1) would pass its end; the minimum makes it 0.
    return read_program_arguments(program, words.subspan(std::min<std::size_t>(1, words.size())),
                                  stdout, stderr);
}

}  // namespace varn

/*
 * Reads a form string in one pass and turns it into put_literal() and add_field() calls on the
 * sink, placed by the caller's pen. Characters come through get(), which swaps in the text of
 * printf conversions on the way, so a number, attribute or picture inside brackets can come from
 * an argument. read() sends each "@" to code(), whose helpers read up to and including their own
 * "]". Conversions and fields draw on one argument cursor, in reading order. The first error ends
 * the reading, but cells, fields and pen moves made before it stay.
 */
#include "screen/form_language.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace varn {

namespace {

constexpr std::size_t longest_repeat = 126;
constexpr std::size_t longest_picture = 80;
constexpr int largest_position = 32767;
// A conversion's width and precision: a form shows at most a screen of 80 x 25 characters.
constexpr std::size_t widest_conversion = 2000;
constexpr int end_of_string = -1;

// Text read up to a closing bracket; a character after "@" is taken literally.
struct BracketText {
    // Runs parallel to literal: both grow by one entry per character, so picture() can tell a "#"
    // that marks data from one written as "@#".
    std::string text;
    std::vector<bool> literal;
};

class Reader {
  public:
    Reader(std::string_view form_string, std::span<const FormArg> args, FormPen& pen,
           FormSink& sink)
        : string_(form_string), args_(args), pen_(pen), sink_(sink) {}

    FormError read() {
        for (int c = get(); c != end_of_string && !failed(); c = get()) {
            if (c == '@')
                code();
            else
                literal(c);
        }
        // Leftover arguments count as an error only when the rest was read without one, because an
        // early stop leaves arguments untaken anyway.
        if (!failed() && next_arg_ < args_.size()) fail(FormError::extra_arguments);
        return error_;
    }

  private:
    bool failed() const { return error_ != FormError::ok; }

    void fail(FormError error) {
        // The first error wins. After it get() returns end_of_string, so callers that then report
        // an unclosed bracket do not hide the cause.
        if (!failed()) error_ = error;
    }

    // The next character, printf conversions replaced by their text as they are met. Text
    // brought in by a conversion is read as notation but never converted again.
    int get() {
        // Loops because a conversion can give empty text, such as "%s" with "", and reading must
        // then go on with the next character of the string. Inserted text is used up first, so
        // replacing inserted_ below loses nothing.
        while (!failed()) {
            if (inserted_pos_ < inserted_.size())
                return static_cast<unsigned char>(inserted_[inserted_pos_++]);
            if (pos_ >= string_.size()) return end_of_string;
            char c = string_[pos_++];
            if (c != '%') return static_cast<unsigned char>(c);
            inserted_ = convert();
            inserted_pos_ = 0;
        }
        return end_of_string;
    }

    void unget(int c) {
        // Goes in front of the unread inserted text, where the next get() finds it. field() needs
        // this after "d": in "@fdp[" the "p" is read as a possible digit and handed back as an
        // option.
        if (c != end_of_string) inserted_.insert(inserted_pos_, 1, static_cast<char>(c));
    }

    const FormArg* take_arg() {
        if (next_arg_ >= args_.size()) {
            fail(FormError::missing_argument);
            return nullptr;
        }
        return &args_[next_arg_++];
    }

    std::string convert() {
        std::size_t start = pos_ - 1;
        auto at = [&](std::string_view set) {
            return pos_ < string_.size() && set.find(string_[pos_]) != std::string_view::npos;
        };
        if (at("%")) {
            ++pos_;
            return "%";
        }
        // The width and the precision, each at most widest_conversion.
        auto number = [&] {
            std::size_t value = 0;
            // Clamping at 2001 keeps a long run of digits from overflowing and still marks it as
            // too wide: "99999" goes 9, 99, 999, 2001, 2001 and is refused. No digits gives 0,
            // which passes.
            for (; at("0123456789"); ++pos_)
                value = std::min(value * 10 + (string_[pos_] - '0'), widest_conversion + 1);
            return value <= widest_conversion;
        };
        while (at("-+ #0")) ++pos_;
        bool sound = number();
        if (at(".")) {
            ++pos_;
            sound = number() && sound;
        }
        // Copied before the length letters are skipped, so "%-5hd" becomes "%-5" and then
        // "%-5lld", which matches the long long that FormArg holds.
        std::string directive(string_.substr(start, pos_ - start));
        while (at("hlL")) ++pos_;
        if (!sound || !at("diouxXcsfFeEgG")) {
            fail(FormError::unknown_conversion);
            return {};
        }
        char conversion = string_[pos_++];
        const FormArg* arg = take_arg();
        if (!arg) return {};
        std::string_view ints = "dioux";
        if (ints.find(conversion) != std::string_view::npos || conversion == 'X') {
            if (!arg->number()) return wrong();
            if (conversion == 'd' || conversion == 'i')
                return format(directive + "ll" + conversion, *arg->number());
            // Narrowed to 32 bits before widening, so -1 prints as 4294967295 with "%u" and
            // ffffffff with "%x", not as a 64-bit value.
            unsigned long long value = static_cast<std::uint32_t>(*arg->number());
            return format(directive + "ll" + conversion, value);
        }
        if (conversion == 'c') {
            if (!arg->number()) return wrong();
            return format(directive + 'c',
                          static_cast<int>(static_cast<unsigned char>(*arg->number())));
        }
        if (conversion == 's') {
            if (!arg->text()) return wrong();
            // The text is a view that need not end in a zero byte, so "%s" gets a copy, which
            // lives until format() has returned.
            return format(directive + 's', std::string(*arg->text()).c_str());
        }
        if (!arg->real()) return wrong();
        return format(directive + conversion, *arg->real());
    }

    std::string wrong() {
        fail(FormError::wrong_argument);
        return {};
    }

    template <typename T>
    static std::string format(const std::string& directive, T value) {
        // The first call only measures. The second needs one byte more for the closing zero, which
        // pop_back() then removes; a "%c" of zero survives because the length comes from size.
        int size = std::snprintf(nullptr, 0, directive.c_str(), value);
        if (size <= 0) return {};
        std::string text(static_cast<std::size_t>(size) + 1, '\0');
        std::snprintf(text.data(), text.size(), directive.c_str(), value);
        text.pop_back();
        return text;
    }

    void literal(int c) {
        if (c == '\n') {
            ++pen_.row;
            pen_.column = 0;
            return;
        }
        sink_.put_literal(pen_.row, pen_.column++, static_cast<std::uint8_t>(c), pen_.attr);
    }

    bool expect(int wanted, FormError error) {
        if (get() == wanted) return true;
        fail(error);
        return false;
    }

    void code() {
        int c = get();
        switch (c) {
            case '@':
            case ']':
                literal(c);
                return;
            case 'p':
                if (expect('[', FormError::missing_bracket)) position();
                return;
            case 'c':
                if (expect('[', FormError::missing_bracket)) attribute();
                return;
            case '[': {
                BracketText repeated = repeat();
                for (char r : repeated.text) literal(static_cast<unsigned char>(r));
                return;
            }
            case 'f':
                field();
                return;
            default:
                fail(FormError::unknown_code);
        }
    }

    // Starts after the "[" and uses up the closing "]". When that is missing the result is empty,
    // the same as for "[]", so callers must test failed().
    BracketText bracket_text() {
        BracketText read;
        for (;;) {
            int c = get();
            if (c == '@') {
                c = get();
                if (c == end_of_string) break;
                read.text += static_cast<char>(c);
                read.literal.push_back(true);
                continue;
            }
            if (c == end_of_string) break;
            if (c == ']') return read;
            read.text += static_cast<char>(c);
            read.literal.push_back(false);
        }
        fail(FormError::unclosed_bracket);
        return {};
    }

    // Accepts outer blanks only: " 12 " is 12, while "", "1 2" and "-3" give -1. The limit is
    // tested after each digit, so value cannot pass 327679 and overflow.
    static int number(std::string_view text) {
        std::size_t first = text.find_first_not_of(' ');
        std::size_t last = text.find_last_not_of(' ');
        if (first == std::string_view::npos) return -1;
        int value = 0;
        for (char c : text.substr(first, last - first + 1)) {
            if (c < '0' || c > '9') return -1;
            value = value * 10 + (c - '0');
            if (value > largest_position) return -1;
        }
        return value;
    }

    void position() {
        std::string text = bracket_text().text;
        if (failed()) return;
        // "[13,24]" sets row 13 and column 24, "[24]" the column alone, keeping the row. The pen
        // moves only when both numbers are good.
        std::size_t comma = text.find(',');
        int column =
            number(std::string_view(text).substr(comma == std::string::npos ? 0 : comma + 1));
        int row =
            comma == std::string::npos ? pen_.row : number(std::string_view(text).substr(0, comma));
        if (row < 0 || column < 0) return fail(FormError::bad_number);
        pen_.row = row;
        pen_.column = column;
    }

    void attribute() {
        // The attribute is the byte itself, not digits: "@c[%c]" with 112 sets attribute 112.
        int x = get();
        if (x == end_of_string || get() != ']') return fail(FormError::unclosed_bracket);
        pen_.attr = static_cast<std::uint8_t>(x);
    }

    // "n,s]" after "@[": n copies of s.
    BracketText repeat() {
        std::string count;
        for (int c = get(); c != ','; c = get()) {
            if (c == end_of_string || c == ']') {
                fail(FormError::repeat_without_comma);
                return {};
            }
            count += static_cast<char>(c);
        }
        int n = number(count);
        if (n < 0) {
            fail(FormError::bad_number);
            return {};
        }
        BracketText copies;
        BracketText once = bracket_text();
        if (failed()) return {};
        // The product is limited, not the count: 63 copies of two characters make 126 and pass, 64
        // make 128 and fail. A count of 0 gives nothing.
        if (static_cast<std::size_t>(n) * once.text.size() > longest_repeat) {
            fail(FormError::repeat_too_long);
            return {};
        }
        for (int i = 0; i < n; ++i) {
            copies.text += once.text;
            copies.literal.insert(copies.literal.end(), once.literal.begin(), once.literal.end());
        }
        return copies;
    }

    void field() {
        FieldDefinition directive;
        int texts = 0;
        for (int c = get(); c != '['; c = get()) {
            if (c == 'p') {
                directive.display_only = true;
            } else if (c == 'd') {
                // "d" and "d1" take one text, "d2" takes two, and "d0" is raised to one.
                texts = 1;
                int n = get();
                if (n >= '0' && n <= '9')
                    texts = std::max(n - '0', 1);
                else
                    unget(n);
            } else {
                return fail(c == end_of_string ? FormError::missing_bracket
                                               : FormError::unknown_code);
            }
        }
        // The picture comes first because its own conversions take arguments ahead of the binding.
        // The order is picture conversions, binding, description, check.
        picture(directive.layout);
        if (failed()) return;
        const FormArg* arg = take_arg();
        if (!arg) return;
        if (!arg->binding()) return fail(FormError::wrong_argument);
        directive.binding = *arg->binding();
        for (int i = 0; i < texts; ++i) {
            arg = take_arg();
            if (!arg) return;
            if (!arg->text()) return fail(FormError::wrong_argument);
            if (i == 0) directive.description = *arg->text();
            if (i == 1) directive.check = *arg->text();
        }
        int positions = static_cast<int>(directive.layout.data_columns.size());
        if (!binding_fits(directive.binding, positions)) return fail(FormError::field_too_small);
        directive.layout.row = pen_.row;
        directive.layout.column = pen_.column;
        pen_.column += static_cast<int>(directive.layout.picture.size());
        sink_.add_field(std::move(directive));
    }

    // Up to its "]": "#" is a data position, "@[n,s]" n copies of s, "@x" a literal x.
    void picture(FieldLayout& layout) {
        auto add = [&](char c, bool data) {
            // Recorded before the character is added, so the entry is its offset from 0: "$##"
            // gives data columns 1 and 2.
            if (data) layout.data_columns.push_back(static_cast<int>(layout.picture.size()));
            layout.picture += c;
        };
        for (;;) {
            int c = get();
            if (c == end_of_string) return fail(FormError::unclosed_bracket);
            if (c == ']') break;
            if (c != '@') {
                add(static_cast<char>(c), c == '#');
                continue;
            }
            c = get();
            if (c == end_of_string) return fail(FormError::unclosed_bracket);
            if (c != '[') {
                add(static_cast<char>(c), false);
                continue;
            }
            BracketText repeated = repeat();
            for (std::size_t i = 0; i < repeated.text.size(); ++i)
                add(repeated.text[i], repeated.text[i] == '#' && !repeated.literal[i]);
        }
        if (layout.picture.size() > longest_picture) fail(FormError::picture_too_long);
    }

    std::string_view string_;
    std::span<const FormArg> args_;
    FormPen& pen_;
    FormSink& sink_;
    std::size_t pos_ = 0;
    std::size_t next_arg_ = 0;
    std::string inserted_;
    std::size_t inserted_pos_ = 0;
    FormError error_ = FormError::ok;
};

}  // namespace

FormError read_form_string(std::string_view form_string, std::span<const FormArg> args,
                           FormPen& pen, FormSink& sink) {
    return Reader(form_string, args, pen, sink).read();
}

std::string form_error_message(FormError error, int form_string) {
    // Prints the enumerator's value, so renumbering FormError changes the message:
    // missing_argument shows as 7.
    return "Screen kit: Error Number " + std::to_string(static_cast<int>(error)) +
           " in form string " + std::to_string(form_string) + ".";
}

}  // namespace varn

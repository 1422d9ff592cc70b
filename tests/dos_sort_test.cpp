#include "platform/dos_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace varn {
namespace {

std::string sorted(std::string_view text, std::size_t column) {
    std::string lines;
    sort_lines(text, column, [&lines](std::string_view piece) { lines += piece; });
    return lines;
}

// A customer index line: number, NUL, sort name, active flag, stop-date slot, telephone, CR LF.
std::string index_line(int number, const std::string& sort_name, char active,
                       const std::string& telephone) {
    std::string line(74, ' ');
    const std::string digits = std::to_string(number);
    line.replace(9 - digits.size(), digits.size(), digits);
    line[9] = '\0';
    line.replace(10, sort_name.size() + 1, sort_name + '\0');
    line.replace(44, 2, std::string{active, '\0'});
    line.replace(49, 2, std::string(" \0", 2));
    line.replace(58, telephone.size() + 1, telephone + '\0');
    return line + "\r\n";
}

TEST(DosSortTest, IndexLinesComeInSortNameOrderWhateverTheirNumbers) {
    const std::string smith_john = index_line(1, "Smith John", 'Y', "555-0101");
    const std::string smit_al = index_line(2, "Smit Al", 'Y', "555-0102");
    const std::string smith_jo_n = index_line(3, "Smith Jo", 'N', "555-0103");
    const std::string smith_jo_y = index_line(1234, "Smith Jo", 'Y', "555-0100");
    const std::string adams = index_line(10, "Adams Bo", 'Y', "");
    ASSERT_EQ(smith_john.size(), 76u);

    // Equal sort names fall in order of the active flag, then the telephone.
    EXPECT_EQ(sorted(smith_john + smit_al + smith_jo_y + adams + smith_jo_n, 10),
              adams + smit_al + smith_jo_n + smith_jo_y + smith_john);
}

TEST(DosSortTest, OrdersByTheKeyFromTheColumn) {
    const struct {
        const char* what;
        std::string input;
        std::size_t column;
        std::string expected;
    } cases[] = {
        {"letters without regard to case, equal keys in input order", "b\nApple\nB\napple\n", 1,
         "Apple\napple\nb\nB\n"},
        {"other bytes by value: letters fold to upper case, so '_' follows them", "_x\nz\n[\n", 1,
         "z\n[\n_x\n"},
        {"bytes above 127 are unsigned and not folded", "\xe9t\nzz\n\xc9t\n", 1,
         "zz\n\xc9t\n\xe9t\n"},
        {"a shorter key before a longer one it begins with", "abc\nab\nabcd\n", 1,
         "ab\nabc\nabcd\n"},
        {"lines shorter than the column have an empty key", "12b\n1\n12a\n\n", 3,
         "1\n\n12a\n12b\n"},
        {"the key starts at the column", "1z\n2y\n3x\n", 2, "3x\n2y\n1z\n"},
        {"line ends are kept exactly", "b\r\na\nc\r\n", 1, "a\nb\r\nc\r\n"},
        {"CR is not part of the key", "a\r\na\n", 1, "a\r\na\n"},
        {"a last line without a line end is given CR LF", "b\na", 1, "a\r\nb\n"},
        {"NUL bytes are compared like any other", std::string("a\0b\nab\na\0a\n", 11), 1,
         std::string("a\0a\na\0b\nab\n", 11)},
        {"nothing stays nothing", "", 10, ""},
        {"keys longer than eight bytes differ late", "ABCDEFGHIJz\nabcdefghijy\nABCDEFGH\n", 1,
         "ABCDEFGH\nabcdefghijy\nABCDEFGHIJz\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sorted(c.input, c.column), c.expected);
    }
}

// The plain reading of the order: fold the key, compare, keep input order on ties.
std::string reference_sort(const std::string& text, std::size_t column) {
    struct Line {
        std::string bytes;
        std::string key;
    };
    std::vector<Line> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t lf = text.find('\n', start);
        const std::size_t end = lf == std::string::npos ? text.size() : lf + 1;
        std::string bytes = text.substr(start, end - start);
        std::string content = bytes;
        if (!content.empty() && content.back() == '\n') {
            content.pop_back();
            if (!content.empty() && content.back() == '\r') content.pop_back();
        } else {
            bytes += "\r\n";
        }
        std::string key = content.size() >= column ? content.substr(column - 1) : "";
        for (char& c : key) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
        lines.push_back({bytes, key});
        start = end;
    }
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return std::lexicographical_compare(
            a.key.begin(), a.key.end(), b.key.begin(), b.key.end(), [](char x, char y) {
                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
            });
    });
    std::string sorted;
    for (const Line& line : lines) sorted += line.bytes;
    return sorted;
}

// Random lines over a small alphabet, so that many keys are equal or share long beginnings.
std::string random_lines(std::mt19937& random, int count, int longest) {
    const std::string alphabet("aAbB_ \0\x80\r", 9);
    std::string text;
    for (int i = 0; i < count; ++i) {
        const int length = static_cast<int>(random() % (longest + 1));
        for (int j = 0; j < length; ++j) text += alphabet[random() % alphabet.size()];
        text += random() % 4 == 0 ? "\r\n" : "\n";
    }
    if (random() % 3 == 0) text += "tail";
    return text;
}

TEST(DosSortTest, AgreesWithThePlainReadingOnRandomLines) {
    std::mt19937 random(1993);
    for (int round = 0; round < 200; ++round) {
        const std::string text = random_lines(random, static_cast<int>(random() % 40), 13);
        const std::size_t column = 1 + random() % 4;
        SCOPED_TRACE(round);
        ASSERT_EQ(sorted(text, column), reference_sort(text, column));
    }
}

// Many lines, with long runs of keys that agree in the bytes kept beside each line, and keys
// that go on past them.
TEST(DosSortTest, ManyLinesComeOutAsFromOneSort) {
    std::mt19937 random(1994);
    for (const int longest : {4, 30}) {
        std::string text = random_lines(random, 150000, longest);
        if (text.back() == '\n') text += "tail";
        SCOPED_TRACE(longest);
        EXPECT_EQ(sorted(text, 2), reference_sort(text, 2));
    }
}

}  // namespace
}  // namespace varn

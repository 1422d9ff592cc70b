/*
 * Checks the helpers for short texts, which share two rules: a text ends at its first NUL, and one
 * longer than 85 characters is refused. A refused text has length -1, is never found by a search
 * and justifies to blanks. The tests sit on both sides of that limit and cover string views as
 * well as fixed character arrays.
 */
#include "common/text.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace varn {
namespace {

TEST(TextLength, CountsUpTo85AndRefuses86) {
    EXPECT_EQ(text_length(""), 0);
    EXPECT_EQ(text_length(std::string(85, 'x')), 85);
    EXPECT_EQ(text_length(std::string(86, 'x')), -1);
    EXPECT_EQ(text_length(std::string(300, 'x')), -1);
    // The view's length is given so that it reaches past the NUL; counting still stops there.
    EXPECT_EQ(text_length(std::string_view("ab\0cd", 5)), 2);
}

TEST(TextLength, CharBufferIsReadNoFurtherThan86Bytes) {
    std::array<char, 86> full;
    // No NUL anywhere in the array, so the refusal must come from the 86 bytes alone; reading on
    // would leave the array.
    full.fill('x');
    EXPECT_EQ(text_length(full.data()), -1);
    std::array<char, 86> shorter{};
    shorter.fill('x');
    shorter[85] = '\0';
    EXPECT_EQ(text_length(shorter.data()), 85);
}

TEST(RightJustify, PadsOnTheLeft) {
    EXPECT_EQ(right_justify(9, "$.05"), "     $.05");
    EXPECT_EQ(right_justify(4, "$.05"), "$.05");
    EXPECT_EQ(right_justify(3, ""), "   ");
}

TEST(RightJustify, RefusedSourceGivesBlanksAndLongSourceIsNotCut) {
    EXPECT_EQ(right_justify(9, std::string(86, 'x')), std::string(9, ' '));
    // Ten characters in a width of nine come back whole, with no padding.
    EXPECT_EQ(right_justify(9, "$100000.00"), "$100000.00");
    EXPECT_EQ(right_justify(-1, "ab"), "ab");
}

TEST(FindText, CaseCountsAndEmptyOrRefusedTextsAreNotFound) {
    struct Case {
        std::string needle;
        std::string haystack;
        int expected;
    };
    // The 86-character haystack is refused even though it holds the x at index 85, while a match
    // at index 84, the last one possible, is found.
    const Case cases[] = {
        {"Tax", "Tax charged", 0},
        {"tax", "Tax charged", -1},
        {"charged", "Tax charged", 4},
        {"", "Tax charged", -1},
        {"Tax", "", -1},
        {"Tax charged!", "Tax charged", -1},
        {"x", std::string(85, 'a') + "x", -1},
        {"a", std::string(84, 'b') + "a", 84},
        {std::string(86, 'a'), std::string(86, 'a'), -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(find_text(c.needle, c.haystack), c.expected) << c.needle << " in " << c.haystack;
    }
}

TEST(FindText, StopsAtTheNul) {
    EXPECT_EQ(find_text("cd", std::string_view("ab\0cd", 5)), -1);
}

TEST(TrimTrailingBlanks, RemovesOnlyTheTrailingBlanks) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"Smith   ", "Smith"}, {"   ", ""}, {"", ""}, {"  a b  ", "  a b"}, {"a\t ", "a\t"},
    };
    // Taken by value, since trimming changes the text in place and the table is const.
    for (Case c : cases) {
        trim_trailing_blanks(c.text);
        EXPECT_EQ(c.text, c.expected);
    }
}

TEST(TrimTrailingBlanks, FixedFieldTurnsBlanksBeforeItsNulIntoNul) {
    // Only the two blanks before the NUL change; the 'z' and the blank behind it stay as they
    // were.
    char field[10] = {'S', 'm', 'i', 't', 'h', ' ', ' ', '\0', 'z', ' '};
    trim_trailing_blanks(field);
    EXPECT_EQ(std::string(field, sizeof field), std::string("Smith\0\0\0z ", 10));

    // With no NUL in the field, the array's size is the bound.
    char full[4] = {'a', ' ', ' ', ' '};
    trim_trailing_blanks(full);
    EXPECT_EQ(std::string(full, sizeof full), std::string("a\0\0\0", 4));
}

}  // namespace
}  // namespace varn

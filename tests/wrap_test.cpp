#include "screen/wrap.h"

#include <gtest/gtest.h>

namespace varn {
namespace {

using Lines = std::vector<std::string>;

struct WrapCase {
    const char* name;
    const char* text;
    int width;
    Lines lines;
    const char* wrapped;
};

// Shown in test lists and failures in place of the bytes of the case.
void PrintTo(const WrapCase& c, std::ostream* out) {
    *out << c.name;
}

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, LinesAndText) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(wrap_lines(c.text, c.width), c.lines);
    EXPECT_EQ(wrap_text(c.text, c.width), c.wrapped);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, WrapTest,
    ::testing::Values(
        WrapCase{"Empty", "", 10, {}, ""}, WrapCase{"Short", "short", 10, {"short"}, "short"},
        WrapCase{"AtTheBlank", "hello world", 10, {"hello", "world"}, "hello\nworld"},
        // Exactly w characters followed by the end or a newline stay whole.
        WrapCase{"WidthThenEnd", "abcdefghij", 10, {"abcdefghij"}, "abcdefghij"},
        WrapCase{"WidthThenNewline", "abcdefghij\nxy", 10, {"abcdefghij", "xy"}, "abcdefghij\nxy"},
        // A word of exactly w characters followed by a blank is split.
        WrapCase{"WordOfWidthThenBlank",
                 "abcdefghij klm",
                 10,
                 {"abcdefghi", "j klm"},
                 "abcdefghi\nj klm"},
        // A blank in the first position is no place to break.
        WrapCase{"LeadingBlank", " abcdefghijk", 10, {" abcdefgh", "ijk"}, " abcdefgh\nijk"},
        WrapCase{"SeveralLines",
                 "The quick brown fox jumps over",
                 10,
                 {"The quick", "brown fox", "jumps over"},
                 "The quick\nbrown fox\njumps over"},
        // A text ending with a newline gives no empty last line but keeps its newline.
        WrapCase{"EndingNewline", "abc\n", 10, {"abc"}, "abc\n"},
        WrapCase{"EmptyLineKept", "a\n\nb\n", 10, {"a", "", "b"}, "a\n\nb\n"},
        // w characters followed by a blank break at their last blank, not after them.
        WrapCase{"LastBlankOfTheWidth",
                 "one two\nthree four five\n",
                 10,
                 {"one two", "three", "four five"},
                 "one two\nthree\nfour five\n"},
        WrapCase{"UpdateNotice",
                 "Insert UPDATE disk into drive A! Then",
                 20,
                 {"Insert UPDATE disk", "into drive A! Then"},
                 "Insert UPDATE disk\ninto drive A! Then"},
        WrapCase{"WidthThenEndingNewline", "abcdefghij\n", 10, {"abcdefghij"}, "abcdefghij\n"}));

}  // namespace
}  // namespace varn

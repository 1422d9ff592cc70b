#include "screen/wrap.h"

#include <gtest/gtest.h>

namespace varn {
namespace {

using Lines = std::vector<std::string>;

struct WrapCase {
    const char* text;
    int width;
    Lines lines;
    const char* wrapped;
};

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, LinesAndText) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(wrap_lines(c.text, c.width), c.lines);
    EXPECT_EQ(wrap_text(c.text, c.width), c.wrapped);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, WrapTest,
    ::testing::Values(
        WrapCase{"", 10, {}, ""}, WrapCase{"short", 10, {"short"}, "short"},
        WrapCase{"hello world", 10, {"hello", "world"}, "hello\nworld"},
        // Exactly w characters followed by the end or a newline stay whole.
        WrapCase{"abcdefghij", 10, {"abcdefghij"}, "abcdefghij"},
        WrapCase{"abcdefghij\nxy", 10, {"abcdefghij", "xy"}, "abcdefghij\nxy"},
        // A word of exactly w characters followed by a blank is split.
        WrapCase{"abcdefghij klm", 10, {"abcdefghi", "j klm"}, "abcdefghi\nj klm"},
        // A blank in the first position is no place to break.
        WrapCase{" abcdefghijk", 10, {" abcdefgh", "ijk"}, " abcdefgh\nijk"},
        WrapCase{"The quick brown fox jumps over",
                 10,
                 {"The quick", "brown fox", "jumps over"},
                 "The quick\nbrown fox\njumps over"},
        // A text ending with a newline gives no empty last line but keeps its newline.
        WrapCase{"abc\n", 10, {"abc"}, "abc\n"},
        WrapCase{"a\n\nb\n", 10, {"a", "", "b"}, "a\n\nb\n"},
        // w characters followed by a blank break at their last blank, not after them.
        WrapCase{"one two\nthree four five\n",
                 10,
                 {"one two", "three", "four five"},
                 "one two\nthree\nfour five\n"},
        WrapCase{"abcdefghij\n", 10, {"abcdefghij"}, "abcdefghij\n"}));

}  // namespace
}  // namespace varn

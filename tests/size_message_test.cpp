#include "platform/size_message.h"

#include <gtest/gtest.h>

namespace varn {
namespace {

using Lines = std::vector<std::string>;

TEST(SizeMessage, WrappedAndCentredInTheWindow) {
    EXPECT_EQ(size_message(10, 40), (Lines{"This program needs a window of at least",
                                           "     80 x 25; this one is 40 x 10."}));
    EXPECT_EQ(
        size_message(24, 80),
        (Lines{"     This program needs a window of at least 80 x 25; this one is 80 x 24."}));
    // A narrow window: every line fits, the words keep their order, a longer word is cut.
    std::string joined;
    for (const std::string& line : size_message(3, 5)) {
        EXPECT_LE(line.size(), 5u) << line;
        joined += line + "|";
    }
    EXPECT_EQ(joined, "This|progr|needs|  a|windo|of at|least|80 x| 25;|this| one|is 5|x 3.|");
    EXPECT_EQ(size_message(1, 0).size(), 17u);  // one letter a line
}

}  // namespace
}  // namespace varn

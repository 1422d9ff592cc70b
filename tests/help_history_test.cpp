#include "screen/help_history.h"

#include <gtest/gtest.h>

namespace varn {
namespace {

TEST(HelpHistoryTest, GivesBackPagesInReverseOrder) {
    HelpHistory history;
    EXPECT_TRUE(history.empty());
    EXPECT_EQ(history.pop(), std::nullopt);
    history.push(4);
    history.push(9);
    history.push(2);
    EXPECT_EQ(history.pop(), 2);
    EXPECT_EQ(history.pop(), 9);
    history.push(7);
    EXPECT_EQ(history.pop(), 7);
    EXPECT_EQ(history.pop(), 4);
    EXPECT_TRUE(history.empty());
    history.push(3);
    history.clear();
    EXPECT_EQ(history.pop(), std::nullopt);
}

// Following 25 links and pressing Backspace 25 times goes back 21 pages; the page then stays.
TEST(HelpHistoryTest, HoldsTheLatest21PagesAroundTheRing) {
    HelpHistory history;
    int shown = 1;
    for (int link = 2; link <= 26; ++link) {
        history.push(shown);
        shown = link;
    }
    int back = 0;
    for (int key = 0; key < 25; ++key) {
        if (const std::optional<int> page = history.pop()) {
            shown = *page;
            ++back;
        }
    }
    EXPECT_EQ(back, 21);
    EXPECT_EQ(shown, 5);
    EXPECT_TRUE(history.empty());

    // Pushing again after wrapping round starts a fresh run.
    history.push(30);
    history.push(31);
    EXPECT_EQ(history.pop(), 31);
    EXPECT_EQ(history.pop(), 30);
    EXPECT_EQ(history.pop(), std::nullopt);
}

}  // namespace
}  // namespace varn

#include "platform/folder_names.h"

#include <gtest/gtest.h>

#include <string>

namespace varn {
namespace {

std::string numbered(int n) {
    return std::to_string(n) + ".cur";
}

TEST(FolderNamesTest, FindsTheSmallestSpellingOfAName) {
    FolderNames names;
    EXPECT_EQ(names.smallest_match("ABC"), "");
    EXPECT_FALSE(names.contains("abc"));
    for (const char* name : {"abc", "aBc", "Abc", "abd", "ab"}) names.insert(name);
    names.insert("abc");  // held once: a single erase removes it
    EXPECT_EQ(names.smallest_match("ABC"), "Abc");
    EXPECT_TRUE(names.contains("aBc"));
    EXPECT_FALSE(names.contains("ABC"));

    names.erase("Abc");
    names.erase("ABC");  // not held as spelt
    EXPECT_EQ(names.smallest_match("abc"), "aBc");
    names.erase("aBc");
    names.erase("abc");
    EXPECT_EQ(names.smallest_match("abc"), "");
    EXPECT_EQ(names.smallest_match("ABD"), "abd");
    EXPECT_EQ(names.smallest_match("AB"), "ab");
}

// A folder of many names, most of them removed and others made, as a month end does: the table
// grows and its space is made again while every name stays where it is found.
TEST(FolderNamesTest, KeepsEveryNameThroughGrowthAndRemovals) {
    FolderNames names;
    constexpr int count = 5000;
    for (int n = 0; n < count; ++n) names.insert(numbered(n));
    for (int n = 0; n < count; n += 3) names.erase(numbered(n));
    for (int n = count; n < 2 * count; ++n) names.insert(numbered(n));
    for (int n = 0; n < 2 * count; ++n) {
        const bool held = n >= count || n % 3 != 0;
        ASSERT_EQ(names.contains(numbered(n)), held) << n;
        ASSERT_EQ(names.smallest_match("X" + numbered(n)), "") << n;
        ASSERT_EQ(names.smallest_match(std::to_string(n) + ".CUR"), held ? numbered(n) : "") << n;
    }
}

}  // namespace
}  // namespace varn

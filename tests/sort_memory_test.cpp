#include "platform/sort_memory.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace varn {
namespace {

// Growing from small memory into huge pages and back down keeps every element in its place.
TEST(SortArrayTest, KeepsItsElementsAsItGrowsAndShrinksFromTheFront) {
    SortArray<std::uint32_t> numbers;
    for (std::uint32_t n = 0; n < 1'000'000; ++n) numbers.push_back(n);
    ASSERT_EQ(numbers.size(), 1'000'000u);
    EXPECT_GE(numbers.capacity(), numbers.size());
    numbers.erase_front(999'000);
    ASSERT_EQ(numbers.size(), 1000u);
    for (std::uint32_t at = 0; at < 1000; ++at) ASSERT_EQ(numbers[at], 999'000 + at);

    SortArray<std::uint32_t> taken = std::move(numbers);
    EXPECT_TRUE(numbers.empty());
    taken.resize(3'000'000);
    taken[2'999'999] = 7;
    EXPECT_EQ(taken[999], 999'999u);
    EXPECT_EQ(taken[2'999'999], 7u);
    taken = SortArray<std::uint32_t>(10);
    EXPECT_EQ(taken.size(), 10u);
}

}  // namespace
}  // namespace varn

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

// A sort's large block is kept for the next one: the larger of two given back, handed out again
// whole for a smaller request; a larger request gets fresh memory of its own size.
TEST(SortMemoryTest, TheLargestBlockIsKeptForTheNextSort) {
    constexpr std::size_t mib = std::size_t{1} << 20;
    const auto [larger, larger_bytes] = allocate_sort_memory(8 * mib);
    const auto [smaller, smaller_bytes] = allocate_sort_memory(6 * mib);
    free_sort_memory(larger, larger_bytes);
    free_sort_memory(smaller, smaller_bytes);

    const auto [again, again_bytes] = allocate_sort_memory(5 * mib);
    EXPECT_EQ(again, larger);
    EXPECT_EQ(again_bytes, larger_bytes);
    static_cast<char*>(again)[again_bytes - 1] = 'x';

    const auto [more, more_bytes] = allocate_sort_memory(again_bytes + 1);
    EXPECT_NE(more, again);
    ASSERT_GE(more_bytes, again_bytes + 1);
    static_cast<char*>(more)[more_bytes - 1] = 'y';
    EXPECT_EQ(static_cast<char*>(again)[again_bytes - 1], 'x');
    free_sort_memory(again, again_bytes);
    free_sort_memory(more, more_bytes);
}

}  // namespace
}  // namespace varn

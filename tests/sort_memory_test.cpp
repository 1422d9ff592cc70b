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

// A sort's blocks are kept for the next one: each request gets the smallest kept block that
// holds it, whole; one that no kept block holds gets fresh memory of its own size.
TEST(SortMemoryTest, TheBlocksOfASortAreKeptForTheNext) {
    constexpr std::size_t mib = std::size_t{1} << 20;
    const auto [larger, larger_bytes] = allocate_sort_memory(8 * mib);
    const auto [smaller, smaller_bytes] = allocate_sort_memory(6 * mib);
    const auto [small, small_bytes] = allocate_sort_memory(300'000);
    free_sort_memory(larger, larger_bytes);
    free_sort_memory(smaller, smaller_bytes);
    free_sort_memory(small, small_bytes);

    const auto [most, most_bytes] = allocate_sort_memory(7 * mib);
    EXPECT_EQ(most, larger);
    EXPECT_EQ(most_bytes, larger_bytes);
    const auto [again, again_bytes] = allocate_sort_memory(5 * mib);
    EXPECT_EQ(again, smaller);
    EXPECT_EQ(again_bytes, smaller_bytes);
    const auto [least, least_bytes] = allocate_sort_memory(200'000);
    EXPECT_EQ(least, small);
    EXPECT_EQ(least_bytes, small_bytes);
    static_cast<char*>(again)[again_bytes - 1] = 'x';

    const auto [more, more_bytes] = allocate_sort_memory(most_bytes + 1);
    EXPECT_NE(more, most);
    EXPECT_NE(more, again);
    ASSERT_GE(more_bytes, most_bytes + 1);
    static_cast<char*>(more)[more_bytes - 1] = 'y';
    EXPECT_EQ(static_cast<char*>(again)[again_bytes - 1], 'x');
    for (const auto& [memory, bytes] : {std::pair{most, most_bytes},
                                        {again, again_bytes},
                                        {least, least_bytes},
                                        {more, more_bytes}}) {
        free_sort_memory(memory, bytes);
    }
}

}  // namespace
}  // namespace varn

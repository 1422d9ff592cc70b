#pragma once
// The order of the SORT command: lines compared from a column on (the first counting as 1),
// letters without regard to case, every other byte by its value, and lines with equal keys in
// their input order. A line shorter than the column has an empty key.
#include <cstddef>
#include <functional>
#include <string_view>

namespace varn {

// The longest text sort_lines takes, so that every position in it fits 32 bits.
constexpr std::size_t longest_sort_text = 0xffffffff;

// Hands the lines of text to out in that order, piece by piece. A line ends at LF, a CR before
// it belonging to the line end; every line keeps its bytes and its line end. A last line without
// a line end is given CR LF, so it cannot run into the line sorted after it.
void sort_lines(std::string_view text, std::size_t column,
                const std::function<void(std::string_view)>& out);

}  // namespace varn

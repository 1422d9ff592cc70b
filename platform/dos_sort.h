#pragma once
// The order of the SORT command: lines compared from a column on (the first counting as 1),
// letters without regard to case, every other byte by its value, and lines with equal keys in
// their input order. A line shorter than the column has an empty key.
#include <cstddef>
#include <string>
#include <string_view>

namespace varn {

// The lines of text in that order. A line ends at LF, a CR before it belonging to the line end;
// every line keeps its bytes and its line end. A last line without a line end is given CR LF, so
// it cannot run into the line sorted after it.
std::string sort_lines(std::string_view text, std::size_t column);

}  // namespace varn

#pragma once
// What the terminal shows instead of the screen while its window is smaller than 80 x 25.
#include <string>
#include <vector>

namespace varn {

// "This program needs a window of at least 80 x 25; this one is 40 x 10." wrapped at blanks
// to the window's width (a word wider than it is cut), each line centred in that width.
std::vector<std::string> size_message(int rows, int columns);

}  // namespace varn

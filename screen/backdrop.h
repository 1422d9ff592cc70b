#pragma once
// The full-screen backdrop of both programs: a title bar, the light shading below it and an
// optional key legend at the foot, drawn with the attribute translation table each program
// sets for the kind of display in use.
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "screen/text_screen.h"

namespace varn {

// Requested attribute -> attribute written.
using Translation = std::pair<std::uint8_t, std::uint8_t>;

struct Backdrop {
    std::string_view title;  // centred by its own length, "." after it
    std::span<const Translation> monochrome_table;
    std::span<const Translation> colour_table;
    std::span<const std::string_view> legend{};  // rows from 20 on, at column 30
};

// Clears the screen, sets the table's entries (set, not toggled, so drawing again leaves the
// table as it is) and draws the backdrop.
void draw_backdrop(TextScreen& screen, const Backdrop& backdrop);

}  // namespace varn

#pragma once
// The real terminal: shows an 80 x 25 grid of code page 437 characters and PC attributes, and
// reads keys (key_codes.h). The only place that knows curses.
#include <array>
#include <cstdint>

namespace varn {

constexpr int screen_rows = 25;
constexpr int screen_columns = 80;

enum class CursorShape { underline, half_block, hidden };

struct ScreenImage {
    std::array<std::uint8_t, screen_rows * screen_columns> chars{};
    std::array<std::uint8_t, screen_rows * screen_columns> attrs{};
    int cursor_row = 0;
    int cursor_column = 0;
    CursorShape cursor = CursorShape::underline;
};

class Terminal {
public:
    virtual ~Terminal() = default;
    // True when the display counts as monochrome (NO_COLOR set, or no colours).
    virtual bool monochrome() const = 0;
    // Sends the cells that changed since the last show.
    virtual void show(const ScreenImage& image) = 0;
    virtual int read_key() = 0;  // waits for a key
    virtual void beep() = 0;
    // Hands the terminal to an outside program, and takes it back with everything repainted.
    virtual void suspend() = 0;
    virtual void resume() = 0;
};

}  // namespace varn

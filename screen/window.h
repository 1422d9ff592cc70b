#pragma once
// A window on the text screen: a field area with an optional frame around it. Opening saves
// the cells the window covers and closing puts them back exactly, so windows close in the
// reverse order of opening. A window placed partly off the screen is shown where it fits.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/text_screen.h"

namespace varn {

enum class FrameStyle {
    none,
    form,    // title area, scroll-marker column, prompt line
    list,    // the form frame without its prompt line
    single,  // single lines, one cell on every side
    double_line,
    help,  // title row, rules above and below the field area, key line
};

struct WindowAttributes {
    std::uint8_t field = 7;      // fields that are not current
    std::uint8_t window = 7;     // background
    std::uint8_t current = 112;  // the current field
};

class Window {
  public:
    explicit Window(TextScreen& screen, WindowAttributes attributes = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    TextScreen& screen() const { return screen_; }

    void set_attributes(WindowAttributes attributes) { attributes_ = attributes; }
    const WindowAttributes& attributes() const { return attributes_; }
    // The frame takes the window attribute as it is now, or the one given.
    void set_frame(FrameStyle style);
    void set_frame(FrameStyle style, std::uint8_t frame_attr);
    FrameStyle frame() const { return frame_; }
    std::uint8_t frame_attr() const { return frame_attr_; }

    // The title is word-wrapped to the width between the frame lines. Set after place(), its
    // rows grow the frame upward and the field area stays where it is.
    void set_title(std::string_view title) { title_ = title; }
    std::vector<std::string> title_lines() const;
    void set_key_line(std::string_view text) { key_line_ = text; }  // the help frame's last row

    // The frame's top-left corner, with the frame as it is now.
    void place(int row, int column);
    void set_size(int height, int width);  // of the field area
    bool sized() const { return sized_; }

    // Field area on the screen.
    int top() const { return placed_ ? top_ : top_margin(); }  // unplaced: the frame at 0,0
    int left() const { return placed_ ? left_ : left_margin(); }
    int height() const { return height_; }
    int width() const { return width_; }
    // The whole window, frame included.
    int frame_row() const { return top() - top_margin(); }
    int frame_column() const { return left() - left_margin(); }
    int frame_height() const { return height_ + top_margin() + bottom_margin(); }
    int frame_width() const { return width_ + left_margin() + right_margin(); }
    bool has_prompt_line() const { return frame_ == FrameStyle::form; }
    // In a frame without a prompt line, a row of the field area that shows its texts; -1 for
    // none.
    void set_prompt_row(int row) { prompt_row_ = row; }

    // Saves what the window covers, draws the frame and clears the field area.
    void open();
    // Puts back what the window covered. Changing the geometry while open takes effect at the
    // next open.
    void close();
    bool is_open() const { return open_; }
    // Forgets what the window covered, leaving its drawing on the screen (the main screen).
    void discard() { open_ = false; }

    // Drawing in the field area, row and column from its top-left; clipped to the area.
    void put(int row, int column, std::uint8_t ch, std::uint8_t attr);
    void clear_area();
    void place_cursor(int row, int column);
    // Blank unless it holds a text; nothing without a prompt line.
    void set_prompt(std::string_view text);
    void set_scroll_markers(bool rows_above, bool rows_below);

  private:
    int top_margin() const;
    int bottom_margin() const;
    int left_margin() const;
    int right_margin() const;
    int inner_width() const { return frame_width() - 2; }
    void draw_frame();
    void draw_box(const char* chars);
    void draw_rule(int row, std::uint8_t left, std::uint8_t right);

    TextScreen& screen_;
    WindowAttributes attributes_;
    FrameStyle frame_ = FrameStyle::none;
    std::uint8_t frame_attr_ = 7;
    std::string title_;
    std::string key_line_;
    int top_ = 0;
    int left_ = 0;
    int height_ = 1;
    int width_ = 1;
    int prompt_row_ = -1;
    bool placed_ = false;
    bool sized_ = false;
    bool open_ = false;
    int saved_row_ = 0;
    int saved_column_ = 0;
    int saved_height_ = 0;
    int saved_width_ = 0;
    std::vector<Cell> saved_;
};

}  // namespace varn

/*
 * Draws a framed field area over a text screen and later puts back the cells it hid. The geometry
 * hangs on the field area's top-left corner: the frame style's margins, and for form and list the
 * wrapped title, are laid around it to get the outer frame. So the style belongs before place(),
 * which turns a frame corner into that field corner with the margins of the moment. open() saves
 * the covered cells with their position and size, and close() works from that saved copy alone.
 */
#include "screen/window.h"

#include "screen/wrap.h"

namespace varn {

namespace {

// Frame strings: top-left, top, top-right, right, bottom-right, bottom, bottom-left, left.
constexpr const char* form_frame = "\xDA\xC4\xB7\xBA\xBC\xCD\xD4\xB3";
constexpr const char* single_frame = "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3";
constexpr const char* double_frame = "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA";
constexpr std::uint8_t vertical = 0xB3;
constexpr std::uint8_t horizontal = 0xC4;
constexpr std::uint8_t marker_up = 0x1E;
constexpr std::uint8_t marker_down = 0x1F;

bool has_title_area(FrameStyle style) {
    return style == FrameStyle::form || style == FrameStyle::list;
}

std::uint8_t byte(const char* chars, int i) {
    return static_cast<std::uint8_t>(chars[i]);
}

}  // namespace

Window::Window(TextScreen& screen, WindowAttributes attributes)
    : screen_(screen), attributes_(attributes), frame_attr_(attributes.window) {}

Window::~Window() {
    close();
}

void Window::set_frame(FrameStyle style) {
    set_frame(style, attributes_.window);
}

void Window::set_frame(FrameStyle style, std::uint8_t frame_attr) {
    frame_ = style;
    frame_attr_ = frame_attr;
}

// The help title stays one line, cut when drawn. Form and list wrap to inner_width(), which rests
// on the side margins only, so top_margin() can call this without endless recursion.
std::vector<std::string> Window::title_lines() const {
    if (title_.empty()) return {};
    if (frame_ == FrameStyle::help) return {title_};
    if (!has_title_area(frame_)) return {};
    return wrap_lines(title_, inner_width());
}

// With an untitled form frame the margins are 1 and 3, so place(3, 1) puts the field area at row
// 4, column 4. A style changed afterwards moves the frame around that corner, not the corner
// itself.
void Window::place(int row, int column) {
    top_ = row + top_margin();
    left_ = column + left_margin();
    placed_ = true;
}

void Window::set_size(int height, int width) {
    height_ = height;
    width_ = width;
    sized_ = true;
}

int Window::top_margin() const {
    switch (frame_) {
        case FrameStyle::none:
            return 0;
        case FrameStyle::form:
        case FrameStyle::list: {
            int lines = static_cast<int>(title_lines().size());
            // The two extra rows are the upper edge and the rule under the title: a two-line title
            // puts the field area four rows below the frame's first row.
            return lines == 0 ? 1 : lines + 2;
        }
        case FrameStyle::help:
            return 2;
        default:
            return 1;
    }
}

int Window::bottom_margin() const {
    switch (frame_) {
        case FrameStyle::none:
            return 0;
        case FrameStyle::form:
            // Rule, prompt row and lower edge.
            return 3;
        case FrameStyle::help:
            return 2;
        default:
            return 1;
    }
}

int Window::left_margin() const {
    switch (frame_) {
        case FrameStyle::none:
        case FrameStyle::help:
            return 0;
        case FrameStyle::form:
        case FrameStyle::list:
            // From the outside in: frame line, scroll-marker column, and the inner line at left()
            // - 1.
            return 3;
        default:
            return 1;
    }
}

int Window::right_margin() const {
    return frame_ == FrameStyle::none || frame_ == FrameStyle::help ? 0 : 1;
}

void Window::open() {
    // Reopening first puts back the old cells; otherwise the window's own drawing would be saved
    // as what lay beneath it.
    close();
    saved_row_ = frame_row();
    saved_column_ = frame_column();
    saved_height_ = frame_height();
    saved_width_ = frame_width();
    saved_.clear();
    for (int r = 0; r < saved_height_; ++r)
        for (int c = 0; c < saved_width_; ++c)
            saved_.push_back(screen_.cell(saved_row_ + r, saved_column_ + c));
    open_ = true;
    draw_frame();
    clear_area();
}

void Window::close() {
    if (!open_) return;
    // Reads saved_ in the row-by-row order open() filled it, and at the saved position, so a
    // window moved or resized while open still restores the right cells.
    std::size_t i = 0;
    for (int r = 0; r < saved_height_; ++r)
        for (int c = 0; c < saved_width_; ++c)
            screen_.restore(saved_row_ + r, saved_column_ + c, saved_[i++]);
    open_ = false;
}

void Window::draw_box(const char* chars) {
    int r0 = frame_row();
    int c0 = frame_column();
    int r1 = r0 + frame_height() - 1;
    int c1 = c0 + frame_width() - 1;
    // The inside takes the frame attribute here; open() then repaints the field area in the window
    // attribute, so the frame has to be drawn first.
    screen_.fill(r0 + 1, c0 + 1, r1 - r0 - 1, c1 - c0 - 1, ' ', frame_attr_);
    for (int c = c0 + 1; c < c1; ++c) {
        screen_.put(r0, c, byte(chars, 1), frame_attr_);
        screen_.put(r1, c, byte(chars, 5), frame_attr_);
    }
    for (int r = r0 + 1; r < r1; ++r) {
        screen_.put(r, c1, byte(chars, 3), frame_attr_);
        screen_.put(r, c0, byte(chars, 7), frame_attr_);
    }
    screen_.put(r0, c0, byte(chars, 0), frame_attr_);
    screen_.put(r0, c1, byte(chars, 2), frame_attr_);
    screen_.put(r1, c1, byte(chars, 4), frame_attr_);
    screen_.put(r1, c0, byte(chars, 6), frame_attr_);
}

void Window::draw_rule(int row, std::uint8_t left, std::uint8_t right) {
    int c0 = frame_column();
    int c1 = c0 + frame_width() - 1;
    for (int c = c0 + 1; c < c1; ++c) screen_.put(row, c, horizontal, frame_attr_);
    screen_.put(row, c0, left, frame_attr_);
    screen_.put(row, c1, right, frame_attr_);
}

void Window::draw_frame() {
    switch (frame_) {
        case FrameStyle::none:
            return;
        case FrameStyle::single:
            draw_box(single_frame);
            return;
        case FrameStyle::double_line:
            draw_box(double_frame);
            return;
        case FrameStyle::help:
            screen_.fill(frame_row(), left(), 1, width_, ' ', frame_attr_);
            screen_.put_text(frame_row(), left(), title_.substr(0, width_), frame_attr_);
            draw_rule(top() - 1, horizontal, horizontal);
            draw_rule(top() + height_, horizontal, horizontal);
            screen_.fill(top() + height_ + 1, left(), 1, width_, ' ', frame_attr_);
            screen_.put_text(top() + height_ + 1, left(), key_line_.substr(0, width_), frame_attr_);
            return;
        case FrameStyle::form:
        case FrameStyle::list:
            break;
    }
    draw_box(form_frame);
    std::vector<std::string> lines = title_lines();
    int row = frame_row() + 1;
    for (const std::string& line : lines)
        screen_.put_text(row++, frame_column() + 1, line.substr(0, inner_width()), frame_attr_);
    // After the loop, row is one past the last title line, which is top() - 1: with two lines,
    // frame row + 3 while the field area starts at + 4. Without a title there is no rule.
    if (!lines.empty()) draw_rule(row, 0xC3, 0xB6);
    for (int r = top(); r < top() + height_; ++r) screen_.put(r, left() - 1, vertical, frame_attr_);
    if (frame_ == FrameStyle::form) draw_rule(top() + height_, 0xC3, 0xB6);
}

void Window::put(int row, int column, std::uint8_t ch, std::uint8_t attr) {
    if (row < 0 || row >= height_ || column < 0 || column >= width_) return;
    screen_.put(top() + row, left() + column, ch, attr);
}

void Window::clear_area() {
    screen_.fill(top(), left(), height_, width_, ' ', attributes_.window);
}

void Window::place_cursor(int row, int column) {
    screen_.set_cursor(top() + row, left() + column);
}

void Window::set_prompt(std::string_view text) {
    if (!has_prompt_line()) {
        // With the default of -1, or a row outside the field area, the text is dropped.
        if (prompt_row_ < 0 || prompt_row_ >= height_) return;
        screen_.fill(top() + prompt_row_, left(), 1, width_, ' ', attributes_.window);
        screen_.put_text(top() + prompt_row_, left(), text.substr(0, width_), attributes_.window);
        return;
    }
    int row = top() + height_ + 1;
    int column = frame_column() + 1;
    screen_.fill(row, column, 1, inner_width(), ' ', frame_attr_);
    screen_.put_text(row, column, text.substr(0, inner_width()), frame_attr_);
}

void Window::set_scroll_markers(bool rows_above, bool rows_below) {
    if (!has_title_area(frame_)) return;
    std::uint8_t first = rows_above ? marker_up : ' ';
    std::uint8_t last = rows_below ? marker_down : ' ';
    screen_.put(top(), left() - 2, first, frame_attr_);
    // In a window one row high both markers share a cell. The lower one is then written only when
    // rows follow, so a blank does not wipe out the upper marker; with rows both ways the down
    // marker shows.
    if (height_ > 1 || rows_below) screen_.put(top() + height_ - 1, left() - 2, last, frame_attr_);
}

}  // namespace varn

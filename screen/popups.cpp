/*
 * Each pop-up here goes through the same steps: its content is measured, a window is framed,
 * sized, titled and placed, and then it is opened and drawn. Message boxes, pick lists and text
 * windows keep their window in a local object and hold control until a key ends them. A notice
 * instead lives on in notice_ after the call returns, so the screen under it comes back only when
 * that pointer is reset. The Yes/No question is a pick list with two fixed choices.
 */
#include "screen/popups.h"

#include <algorithm>

#include "screen/chooser.h"
#include "screen/text_view.h"
#include "screen/wrap.h"

namespace varn {

namespace {

// Equal to largest_default_width, so text wrapped without a given width still fits the window that
// arrange() sizes for it.
constexpr int default_wrap_width = 20;
constexpr int largest_default_height = 10;
constexpr int largest_default_width = 20;
constexpr std::string_view press_esc = "Press ESC";

int wrap_width(const PopupPlacement& placement) {
    return placement.width > 0 ? placement.width : default_wrap_width;
}

// The rows of a wrapped text and the extent they use: up to the last row holding a character
// and the longest row.
struct TextBlock {
    std::vector<std::string> rows;
    int height = 0;
    int width = 0;
};

// Cuts at each newline and keeps empty rows, but trailing ones do not count in the height:
// "ab\n\ncde\n" gives four rows, height 3 and width 3. An empty text gives one empty row and
// height 0.
TextBlock block_of(std::string_view text) {
    TextBlock block;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        // After the last newline end is npos; the count is then far too large and substr cuts it
        // to what is left.
        block.rows.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    for (int r = 0; r < static_cast<int>(block.rows.size()); ++r) {
        int length = static_cast<int>(block.rows[r].size());
        if (length > 0) block.height = r + 1;
        block.width = std::max(block.width, length);
    }
    return block;
}

// Zero is a real place, so only a negative value centres. On 25 rows a frame of 8 starts at 12 - 4
// = 8; a frame larger than the screen starts at 0.
int centred(int given, int screen_size, int frame_size) {
    if (given >= 0) return given;
    return std::max(0, screen_size / 2 - frame_size / 2);
}

// Frame, size (given, or the content's up to the default limits), title, then the place, so
// that a centred window counts its title rows.
void arrange(Window& window, const PopupPlacement& placement, int content_height, int content_width,
             std::string_view title = {}) {
    window.set_attributes({placement.attr, placement.attr, placement.attr});
    window.set_frame(placement.frame, placement.attr);
    // The lower limit of 1 gives empty content a window of one cell; a given size is taken as it
    // is, without the upper limits.
    int height = placement.height > 0 ? placement.height
                                      : std::clamp(content_height, 1, largest_default_height);
    int width =
        placement.width > 0 ? placement.width : std::clamp(content_width, 1, largest_default_width);
    window.set_size(height, width);
    window.set_title(title);
    window.place(centred(placement.row, screen_rows, window.frame_height()),
                 centred(placement.column, screen_columns, window.frame_width()));
}

// 0x17 becomes 0x71: the shift is done in int and gives 0x170, and the cast drops the bits above
// the eighth.
std::uint8_t swapped_halves(std::uint8_t attr) {
    return static_cast<std::uint8_t>((attr << 4) | (attr >> 4));
}

}  // namespace

Popups::Popups(TextScreen& screen) : screen_(screen) {}

Popups::~Popups() = default;

void Popups::message_box(std::string_view text, const PopupPlacement& placement) {
    const std::string wrapped = wrap_text(text, wrap_width(placement));
    const int longest = block_of(wrapped).width;
    // Roughly centres the nine characters of "Press ESC" under the text: a longest row of 20 gives
    // column 5, one of 12 gives 1. Short texts use 0, as the formula would go negative for them
    // and the column is used as a string length.
    const int column = longest < 12 ? 0 : longest / 2 - 5;
    TextBlock block = block_of(wrapped + "\n" + std::string(column, ' ') + std::string(press_esc));
    Window window(screen_);
    arrange(window, placement, block.height, block.width);
    HiddenCursor cursor(screen_);
    window.open();
    draw_text_rows(window, block.rows, placement.attr);
    while (screen_.read_key() != key::esc) {
    }
}

void Popups::notice(std::string_view text, const PopupPlacement& placement) {
    // The old notice goes first, so that the new window saves the screen beneath it and not the
    // old notice. An empty text therefore just removes what is shown.
    remove_notice();
    if (text.empty()) return;
    TextBlock block = block_of(wrap_text(text, wrap_width(placement)));
    auto window = std::make_unique<Window>(screen_);
    arrange(*window, placement, block.height, block.width);
    // The cursor stays hidden after the notice: the program's own output goes on at the
    // cursor while a notice is up, so its place is not put back.
    screen_.set_cursor_shape(CursorShape::hidden);
    window->open();
    draw_text_rows(*window, block.rows, placement.attr);
    notice_ = std::move(window);
    // No key is read here, so the screen must be shown explicitly.
    screen_.refresh();
}

void Popups::remove_notice() {
    notice_.reset();
}

bool Popups::notice_shown() const {
    return notice_ != nullptr;
}

void Popups::notice_until_key(std::string_view text, const PopupPlacement& placement) {
    notice(text, placement);
    screen_.read_key();
    remove_notice();
}

int Popups::pick_list(std::string_view title, std::span<const std::string_view> choices,
                      const PopupPlacement& placement, int help_chapter, int help_paragraph) {
    if (choices.empty()) return 0;
    Form form(screen_);
    for (int i = 0; i < static_cast<int>(choices.size()); ++i) {
        std::string_view choice = choices[i];
        int after = 1 + static_cast<int>(choice.size());
        // A blank on either side sets the choice off from the frame: a choice of 5 characters
        // fills columns 1 to 5, with blanks at 0 and 6.
        form.put_literal(i, 0, ' ', placement.attr);
        form.add_field(label_field(i, 1, choice, i + 1));
        form.put_literal(i, after, ' ', placement.attr);
    }
    arrange(form.window(), placement, form.rows(), form.columns(), title);
    // Must follow arrange(), which sets all three attributes alike and would undo the swapped one.
    form.window().set_attributes({placement.attr, placement.attr, swapped_halves(placement.attr)});
    HiddenCursor cursor(screen_);
    form.show();
    Chooser chooser(form, {.help_chapter = help_chapter, .help_paragraph = help_paragraph});
    if (chooser.choose() == ChooserEvent::left) return 0;
    return chooser.current() + 1;
}

bool Popups::ask_yes_no(std::string_view question) {
    const std::string_view choices[] = {yes_choice, no_choice};
    PopupPlacement placement{
        .row = -1, .column = 30, .height = 6, .width = 40, .frame = FrameStyle::list};
    // Esc gives 0 and "No" gives 2, so both come out as false.
    return pick_list(question, choices, placement) == 1;
}

void Popups::text_window(std::string_view title, std::string_view text,
                         const PopupPlacement& placement, int help_chapter, int help_paragraph) {
    // Wrapped to the window's width, no line is wider than the window: the sideways keys
    // have nothing to scroll.
    TextBlock block = block_of(wrap_text(text, wrap_width(placement)));
    Window window(screen_);
    arrange(window, placement, block.height, block.width, title);
    HiddenCursor cursor(screen_);
    window.open();
    // Passing only the rows up to the measured height keeps trailing empty rows from being
    // scrolled into view.
    scroll_text(window, std::span(block.rows).first(static_cast<std::size_t>(block.height)),
                placement.attr, help_chapter, help_paragraph);
}

}  // namespace varn

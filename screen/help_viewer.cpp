#include "screen/help_viewer.h"

#include <string>
#include <vector>

#include "screen/form.h"
#include "screen/help_links.h"
#include "screen/popups.h"

namespace varn {

namespace {

constexpr std::string_view key_line =
    "Press Esc to leave help, Backspace for previous help screen.";

// The form string that sets the literal text's attribute, whatever byte it is.
std::string attribute_code(std::uint8_t attr) {
    std::string code = "@c[";
    code += static_cast<char>(attr);
    if (attr == '%') code += '%';
    return code + "]";
}

// The link chosen by Up or Down: the one at the same place, counted from the left, in the
// nearest row of links above or below, or the row's last when it has fewer.
int vertical_link(const Form& form, int current, int step) {
    int row = form.field(current).row();
    int place = 0;
    for (int i = current - 1; i >= 0 && form.field(i).row() == row; --i) ++place;
    int count = form.field_count();
    int next = current;
    while (next >= 0 && next < count && form.field(next).row() == row) next += step;
    if (next < 0) return count - 1;
    if (next >= count) return 0;
    int target_row = form.field(next).row();
    int first = next;
    while (first > 0 && form.field(first - 1).row() == target_row) --first;
    int last = first;
    while (last + 1 < count && form.field(last + 1).row() == target_row) ++last;
    return std::min(first + place, last);
}

}  // namespace

HelpViewer::HelpViewer(TextScreen& screen, HelpFile& help, HelpColours colours)
    : screen_(screen), help_(help), colours_(colours) {}

void HelpViewer::install() {
    screen_.set_help([this](int chapter, int paragraph) { return show_help(chapter, paragraph); });
}

int HelpViewer::show_help(int chapter, int paragraph) {
    int page = help_.choose_page(chapter, paragraph);
    if (page == 0 || !help_.read_page(page)) return 0;
    HiddenCursor cursor(screen_);
    history_.clear();
    for (;;) {
        int link_page = 0;
        Step step = view_page(link_page);
        if (step == Step::leave) break;
        if (step == Step::back) {
            link_page = history_.pop().value_or(help_.current_page());
        } else {
            history_.push(help_.current_page());
        }
        if (!help_.read_page(link_page)) break;
    }
    return 1;
}

// Shows the current page over the whole screen until the user leaves it; a followed link
// gives its page. The screen under it is put back when the page is left.
HelpViewer::Step HelpViewer::view_page(int& link_page) {
    Form form(screen_, {colours_.link, colours_.text, colours_.current_link});
    Window& window = form.window();
    window.set_frame(FrameStyle::help, colours_.frame);
    window.set_title(help_.title());
    window.set_key_line(key_line);
    window.place(0, 0);
    window.set_size(screen_rows - 4, screen_columns);
    form.add(attribute_code(colours_.text));
    for (const HelpPiece& piece : split_help_text(help_.text())) {
        if (piece.kind == HelpPiece::Kind::link)
            form.add(link_form_string(piece.text), {bind::label(piece.page)});
        else
            form.add(piece.text);
    }
    form.show();
    int count = form.field_count();
    if (count > 0) form.move_to(0);
    for (;;) {
        int pressed = screen_.read_key();
        if (pressed == key::esc) return Step::leave;
        if (pressed == key::backspace) {
            if (count == 0 || !history_.empty()) return Step::back;
            continue;
        }
        if (count == 0) continue;
        int current = form.current();
        switch (pressed) {
            case key::enter:
                link_page = form.field(current).value();
                return Step::follow;
            case key::right:
                form.move_to((current + 1) % count);
                break;
            case key::left:
                form.move_to((current + count - 1) % count);
                break;
            case key::down:
            case key::up:
                form.move_to(vertical_link(form, current, pressed == key::down ? 1 : -1));
                break;
            case key::home:
                form.move_to(0);
                break;
            case key::end:
                form.move_to(count - 1);
                break;
            default:
                if (int found = next_field_with_initial(form, current, pressed); found >= 0)
                    form.move_to(found);
        }
    }
}

}  // namespace varn

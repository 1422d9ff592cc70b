/*
 * Runs help as a loop over pages: view_page builds a form from the current page's pieces, waits
 * for a key that ends it and returns a step, and show_help turns that step into the next page to
 * read. HelpFile holds the current page, and the history holds only the pages left through links.
 */
#include "screen/help_viewer.h"

#include <string>
#include <vector>

#include "screen/chooser.h"
#include "screen/form.h"
#include "screen/help_links.h"

namespace varn {

namespace {

constexpr std::string_view key_line =
    "Press Esc to leave help, Backspace for previous help screen.";

// The form string that sets the literal text's attribute, whatever byte it is.
std::string attribute_code(std::uint8_t attr) {
    std::string code = "@c[";
    code += static_cast<char>(attr);
    // Form strings take "%" as the start of a format, so an attribute equal to that character must
    // come doubled.
    if (attr == '%') code += '%';
    return code + "]";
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
    // The viewer outlives a request, so pages left during an earlier one must not be reachable by
    // Backspace.
    history_.clear();
    for (;;) {
        int link_page = 0;
        Step step = view_page(link_page);
        if (step == Step::leave) break;
        if (step == Step::back) {
            // The history can be empty here when a page without links was left with Backspace; the
            // same page is then read again.
            link_page = history_.pop().value_or(help_.current_page());
        } else {
            // Pushed before read_page below, while current_page() is still the page being left.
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
    Chooser chooser(form, {.layout = ChooserLayout::links});
    for (;;) {
        int pressed = screen_.read_key();
        switch (chooser.handle_key(pressed)) {
            case ChooserEvent::chosen:
                link_page = form.field(chooser.current()).value();
                return Step::follow;
            case ChooserEvent::left:
                return Step::leave;
            case ChooserEvent::other:
                // On a page with links and no history Backspace does nothing; on a page without
                // links it always ends the view.
                if (pressed == key::backspace && (form.field_count() == 0 || !history_.empty()))
                    return Step::back;
                break;
            case ChooserEvent::handled:
                break;
        }
    }
}

}  // namespace varn

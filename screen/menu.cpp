/*
 * Builds a tree of menus from nested lists and runs it by recursion: each menu loops over pick,
 * then runs the chosen submenu or action. An outcome of stay shows the menu again, while any other
 * is handed up through every caller. Entry index, form field and form row are the same number,
 * which lets a picked field select its entry.
 */
#include "screen/menu.h"

#include <algorithm>

#include "screen/chooser.h"

namespace varn {

namespace {

constexpr int narrowest_menu = 20;
// Rows kept free below a menu: its separator, prompt line and bottom frame row, and one more.
constexpr int rows_below_menu = 4;

}  // namespace

Menu::Menu(TextScreen& screen, const MenuList& list, MenuStyle style)
    : screen_(screen), form_(screen, {style.entry, style.entry, style.current}) {
    for (const MenuItem& item : list) {
        if (item.label.empty()) {
            title_ = item.description;
            help_number_ = item.number;
            // The entry without label ends the list, so anything after it is ignored.
            break;
        }
        int row = entry_count();
        form_.add_field(label_field(row, 0, item.label, item.number, item.description));
        form_.put_literal(row, static_cast<int>(item.label.size()), ' ', style.entry);
        std::unique_ptr<Menu> submenu;
        if (!item.submenu.empty()) submenu = std::make_unique<Menu>(screen, item.submenu, style);
        entries_.push_back({std::move(submenu), item.action});
    }
    form_.window().set_frame(style.frame_style, style.frame);
    form_.window().set_title(title_);
}

Menu::~Menu() = default;

Menu* Menu::submenu(int entry) const {
    if (entry < 0 || entry >= entry_count()) return nullptr;
    return entries_[entry].submenu.get();
}

MenuOutcome Menu::run(int row, int column, int first_entry) {
    if (entries_.empty()) return MenuOutcome::stay;
    // Any index out of range, last_highlighted among them, keeps the entry remembered from the
    // last run.
    if (first_entry >= 0 && first_entry < entry_count()) highlighted_ = first_entry;
    arrange(row, column);
    for (;;) {
        std::optional<int> chosen = pick();
        if (!chosen) return MenuOutcome::stay;
        const Entry& entry = entries_[*chosen];
        // Quit gives stay, so quitting a submenu brings its parent back rather than closing that
        // too.
        if (!entry.submenu && !entry.action) return MenuOutcome::stay;  // Quit
        const MenuOutcome outcome =
            entry.submenu ? entry.submenu->run(row, column) : entry.action();
        if (outcome != MenuOutcome::stay) return outcome;
    }
}

void Menu::arrange(int row, int column) {
    Window& window = form_.window();
    // At least one row, even when the menu starts so low that no room is left; the width likewise
    // never falls below narrowest_menu.
    int height = std::max(std::min(entry_count(), screen_rows - row - rows_below_menu), 1);
    window.set_size(height, std::max(form_.columns(), narrowest_menu));
    window.place(row, column);
}

// Shows the menu until an entry is chosen (its index) or Esc (nothing), then takes it off the
// screen.
std::optional<int> Menu::pick() {
    HiddenCursor cursor(screen_);
    form_.show();
    form_.move_to(highlighted_);
    Chooser chooser(form_, {.wrap = true, .letter_chooses = true, .help_chapter = help_number_});
    const bool chosen = chooser.choose() == ChooserEvent::chosen;
    // Remembered after Esc as well, and read before the form is closed. Closing comes before the
    // return, so the menu is off the screen when run starts the action or submenu.
    highlighted_ = form_.current();
    form_.close();
    if (!chosen) return std::nullopt;
    return highlighted_;
}

}  // namespace varn

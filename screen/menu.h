#pragma once
// Vertical menus: framed lists of entries with a description on the prompt line, each opening
// a submenu, running an action or, without either, ending its menu (Quit). The tree is built
// once and every menu remembers its highlighted entry for as long as the tree lives.
//
//   MenuList customer_menu = {
//       {" Add customer", "Add customers to files", {}, [&] { return add_customers(app); }},
//       {" Quit", "Leave the customer menu"},
//       {"", "CUSTOMER MENU (PF1 HELP)", {}, {}, 2},  // title and help number
//   };
//   Menu menu(screen, main_menu, {.entry = 0x31, .current = 0x17, .frame = 0x3E});
//   if (menu.run(2, 20, 0) == MenuOutcome::end_program) return;
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen/form.h"
#include "screen/text_screen.h"
#include "screen/window.h"

namespace varn {

// What an action tells its menu: go on in it, close every menu up to the top, or close them
// all and end the program (after an installed update).
enum class MenuOutcome { stay, leave_to_top, end_program };

using MenuAction = std::function<MenuOutcome()>;

struct MenuItem;
// The entries in display order, then one entry without label whose description is the
// menu's title and whose number is its help number.
using MenuList = std::vector<MenuItem>;

struct MenuItem {
    std::string label{};  // blanks included: they set the menu's width
    std::string description{};
    MenuList submenu{};   // empty for none
    MenuAction action{};  // empty for none
    int number = 0;       // the help number, on the entry that ends the list
};

struct MenuStyle {
    std::uint8_t entry = 7;      // entries and background
    std::uint8_t current = 112;  // the highlighted entry
    std::uint8_t frame = 7;      // frame, title and prompt line
    FrameStyle frame_style = FrameStyle::form;
};

class Menu {
  public:
    static constexpr int last_highlighted = -1;

    // Builds the menu and, with the same style, every submenu below it.
    Menu(TextScreen& screen, const MenuList& list, MenuStyle style);
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // Runs the menu with its frame's top-left corner at (row, column), highlighting entry
    // first_entry (from 0) or, with last_highlighted, the entry it was last left on. Returns
    // stay for Esc or a Quit entry, else the outcome of the action or submenu that closed
    // it. The screen under it is put back.
    MenuOutcome run(int row, int column, int first_entry = last_highlighted);

    const std::string& title() const { return title_; }
    int help_number() const { return help_number_; }
    int entry_count() const { return static_cast<int>(entries_.size()); }
    int highlighted() const { return highlighted_; }  // from 0
    // The submenu opened by an entry; nullptr when it opens none.
    Menu* submenu(int entry) const;

  private:
    struct Entry {
        std::unique_ptr<Menu> submenu;
        MenuAction action;
    };

    void arrange(int row, int column);
    std::optional<int> pick();

    TextScreen& screen_;
    Form form_;  // one label field per entry
    std::vector<Entry> entries_;
    std::string title_;
    int help_number_ = 0;
    int highlighted_ = 0;
};

}  // namespace varn

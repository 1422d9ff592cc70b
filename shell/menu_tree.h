#pragma once
// The menu tree of the billing program: the main menu, its five submenus and every entry's
// label, description and action, with the style the tree is built and run with.
#include <string>
#include <string_view>

#include "screen/menu.h"

namespace varn {

struct App;

// Where every menu of the tree opens: row screen rows / 2 - 10, column 20.
constexpr int menu_row = screen_rows / 2 - 10;
constexpr int menu_column = 20;
constexpr MenuStyle menu_style{
    .entry = 0x31, .current = 0x17, .frame = 0x3E, .frame_style = FrameStyle::form};

// A blank, the name, and blanks up to width characters; a longer label is kept whole.
std::string menu_label(std::string_view name, std::size_t width);

// The main menu list with its submenus; actions are bound to app, which must outlive it.
MenuList build_menu_tree(App& app);

}  // namespace varn

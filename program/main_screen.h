#pragma once
// The main screen: the backdrop behind every menu and window, with the attribute translation
// table for the kind of display in use.
#include "screen/text_screen.h"

namespace varn {

// Clears the screen, sets the translation table (monochrome or colour) and draws the title
// bar, the shading and the key legend.
void draw_main_screen(TextScreen& screen);

}  // namespace varn

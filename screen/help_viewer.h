#pragma once
// The help window: a page of the loaded help on the whole screen, its links selected with the
// cursor keys and followed with Enter, Backspace going back through the pages left (at most
// 21), Esc putting the screen and the cursor back as they were.
#include <cstdint>

#include "screen/help_file.h"
#include "screen/help_history.h"
#include "screen/text_screen.h"

namespace varn {

struct HelpColours {
    std::uint8_t link = 0x1F;
    std::uint8_t text = 0x1F;
    std::uint8_t current_link = 0xF1;
    std::uint8_t frame = 0x71;
};

class HelpViewer {
  public:
    HelpViewer(TextScreen& screen, HelpFile& help, HelpColours colours = {});

    // Shows the page for the request until the user leaves help. 1 when a page was shown, 0
    // when there is no help for it (the screen is left alone).
    int show_help(int chapter, int paragraph);

    // Makes this viewer the screen's help: every F1 of the screen kit comes here. The viewer
    // must outlive the screen's use of it.
    void install();

  private:
    enum class Step { leave, back, follow };
    Step view_page(int& link_page);

    TextScreen& screen_;
    HelpFile& help_;
    HelpColours colours_;
    HelpHistory history_;
};

}  // namespace varn

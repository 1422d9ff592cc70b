#pragma once
// The pop-up windows: message box, notice, pick list, Yes/No question and text window. Each
// saves the screen it covers and puts it back when it closes; the notice stays up until the
// next notice call. The program owns one Popups beside its screen.
//
// Texts are shown as they stand: an "@" or "%" in a text (a customer's name, a file name) is
// a character like any other, never a code.
//
//   popups.message_box("Check invoices now.", {});  // centred, wrapped at 20, double frame
//   popups.notice("Please wait...", {.row = 6, .column = 30});
//   ...
//   popups.remove_notice();
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "screen/text_screen.h"
#include "screen/window.h"

namespace varn {

// Where a pop-up goes. A row or column of -1 centres the frame, title included, on that axis;
// a height or width of 0 or -1 takes what the content needs, at most 10 rows and 20 columns.
// Texts are wrapped to the width, or to 20 columns when none is given.
struct PopupPlacement {
    int row = -1;
    int column = -1;
    int height = 0;
    int width = 0;
    std::uint8_t attr = 7;
    FrameStyle frame = FrameStyle::double_line;
};

// The choices of the Yes/No question.
inline constexpr std::string_view yes_choice = "  Yes  Press Enter/Return key";
inline constexpr std::string_view no_choice = "  No   Press Esc(ape) key    ";

class Popups {
  public:
    explicit Popups(TextScreen& screen);
    ~Popups();
    Popups(const Popups&) = delete;
    Popups& operator=(const Popups&) = delete;

    TextScreen& screen() { return screen_; }

    // The wrapped text, then "Press ESC" on the next row; waits for Esc, other keys ignored.
    void message_box(std::string_view text, const PopupPlacement& placement);

    // Replaces the notice on the screen, if any, by this one and returns at once. Text beyond
    // the window's height is cut.
    void notice(std::string_view text, const PopupPlacement& placement);
    // Takes the notice off the screen; nothing when none is shown.
    void remove_notice();
    bool notice_shown() const;
    // A notice, a wait for any key, and its removal.
    void notice_until_key(std::string_view text, const PopupPlacement& placement);

    // The choice's number from 1 for Enter, 0 for Esc or no choices. F1 asks the screen's
    // help for (help_chapter, the current choice's number, or help_paragraph for every choice
    // when it is not 0) unless the chapter is 0.
    int pick_list(std::string_view title, std::span<const std::string_view> choices,
                  const PopupPlacement& placement, int help_chapter = 0, int help_paragraph = 0);

    // Yes only for Enter on "Yes".
    bool ask_yes_no(std::string_view question);

    // The title and the wrapped text, scrolled with the cursor keys until Esc (text_view.h).
    // F1 asks the screen's help for (help_chapter, help_paragraph) unless the chapter is 0.
    void text_window(std::string_view title, std::string_view text, const PopupPlacement& placement,
                     int help_chapter = 0, int help_paragraph = 0);

  private:
    TextScreen& screen_;
    std::unique_ptr<Window> notice_;
};

}  // namespace varn

#pragma once
// The 80 x 25 text screen and the rest of what the screen kit shares: the attribute translation
// table, the cursor, the keyboard's Insert state, the beep, and the hooks the program sets for
// help and for fatal errors. The program owns one and passes it by reference. Attached to a
// Terminal it shows itself before every key it reads; otherwise keys come from a KeySource and
// tests read the cells back.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/terminal.h"
#include "screen/keys.h"

namespace varn {

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 7;
    bool operator==(const Cell&) const = default;
};

class TextScreen : public Console {
  public:
    explicit TextScreen(KeySource& keys);     // headless
    explicit TextScreen(Terminal& terminal);  // keys, beep and display from the terminal

    // Cells. put() passes the attribute through the translation table; cells outside the
    // screen are dropped. cell() and restore() deal in what the screen holds, untranslated.
    void put(int row, int column, std::uint8_t ch, std::uint8_t attr);
    void put_text(int row, int column, std::string_view text, std::uint8_t attr);
    void fill(int row, int column, int height, int width, std::uint8_t ch, std::uint8_t attr);
    Cell cell(int row, int column) const;
    void restore(int row, int column, Cell cell);
    static bool on_screen(int row, int column);

    // Attribute translation table: identity until set.
    void set_translation(std::uint8_t requested, std::uint8_t written);
    std::uint8_t translate(std::uint8_t attr) const { return translation_[attr]; }
    void reset_translation();

    // Cursor.
    void set_cursor(int row, int column);
    int cursor_row() const { return image_.cursor_row; }
    int cursor_column() const { return image_.cursor_column; }
    void set_cursor_shape(CursorShape shape) { image_.cursor = shape; }
    CursorShape cursor_shape() const { return image_.cursor; }

    // The keyboard's Insert state, shared by every field; off at start.
    bool insert_on() const { return insert_on_; }
    void toggle_insert() { insert_on_ = !insert_on_; }

    // Keys: shows the screen on the terminal first, when there is one.
    int read_key();
    // A key typed while the program works, or none: shows the screen, never waits.
    std::optional<int> key_if_typed();
    void refresh();  // shows the screen now (a notice stays up while the program works)
    void beep();
    int beep_count() const { return beeps_; }
    bool monochrome() const;
    void set_monochrome(bool monochrome) { monochrome_ = monochrome; }  // headless only

    // Help for (chapter, paragraph); returns 1 when a page was shown. Without a hook nothing is
    // shown.
    void set_help(std::function<int(int chapter, int paragraph)> help) { help_ = std::move(help); }
    int show_help(int chapter, int paragraph);

    // A programming error the program cannot go on from. The hook the program sets restores
    // the terminal, prints the message and exits; a test's hook may throw. Should the hook
    // return, the kit restores the terminal, prints and exits itself.
    void set_fatal_error(std::function<void(const std::string& message)> hook) {
        fatal_error_ = std::move(hook);
    }
    [[noreturn]] void fatal_error(const std::string& message);

    // What a test looks at: the rows as code page 437 bytes, and the attributes.
    std::string row_text(int row) const;
    std::vector<std::string> row_texts() const;
    std::uint8_t attr(int row, int column) const;
    const ScreenImage& image() const { return image_; }

    // Console: command output goes at the cursor in attribute 7, line by line, scrolling the
    // whole screen, over whatever is shown.
    void write_line(std::string_view line) override;
    void write_prompt(std::string_view text) override;
    void clear() override;
    int wait_key() override { return read_key(); }
    void release_terminal() override;
    void take_back_terminal() override;

  private:
    void console_text(std::string_view text);
    void console_newline();

    ScreenImage image_;
    std::array<std::uint8_t, 256> translation_{};
    KeySource* keys_ = nullptr;
    Terminal* terminal_ = nullptr;
    bool prompt_open_ = false;  // a prompt ends the console's last line
    bool insert_on_ = false;
    bool monochrome_ = false;
    int beeps_ = 0;
    std::function<int(int, int)> help_;
    std::function<void(const std::string&)> fatal_error_;
};

// Hides the cursor while it lives, then puts its shape and place back.
class HiddenCursor {
  public:
    explicit HiddenCursor(TextScreen& screen);
    ~HiddenCursor();
    HiddenCursor(const HiddenCursor&) = delete;
    HiddenCursor& operator=(const HiddenCursor&) = delete;

  private:
    TextScreen& screen_;
    CursorShape shape_;
    int row_;
    int column_;
};

}  // namespace varn

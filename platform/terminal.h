#pragma once
// The real terminal: shows an 80 x 25 grid of code page 437 characters and PC attributes, and
// reads keys (key_codes.h). The only place that knows curses.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace varn {

constexpr int screen_rows = 25;
constexpr int screen_columns = 80;

enum class CursorShape { underline, half_block, hidden };

struct ScreenImage {
    std::array<std::uint8_t, screen_rows * screen_columns> chars{};
    std::array<std::uint8_t, screen_rows * screen_columns> attrs{};
    int cursor_row = 0;
    int cursor_column = 0;
    CursorShape cursor = CursorShape::underline;
};

class Terminal {
  public:
    virtual ~Terminal() = default;
    // True when the display counts as monochrome (NO_COLOR set, or no colours).
    virtual bool monochrome() const = 0;
    // Sends the cells that changed since the last show.
    virtual void show(const ScreenImage& image) = 0;
    // Waits for a key. key::resize comes after the terminal changed size and the last image
    // was shown again in the new size. A window smaller than the screen shows only a message
    // saying so (size_message.h), and keys typed while it shows are dropped. When the terminal
    // goes away the program ends as on a hangup.
    virtual int read_key() = 0;
    // Whether a key is waiting to be read; never waits.
    virtual bool key_waiting() = 0;
    virtual void beep() = 0;
    // Hands the terminal to an outside program with the user's modes, and takes it back with
    // everything repainted. While it is away, show only keeps the image for resume.
    virtual void suspend() = 0;
    virtual void resume() = 0;
};

// Takes over the terminal on standard input and output. The user's terminal is put back as
// it was when the object ends and on every other way out: exit, restore_terminal, and every
// signal that ends the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGXFSZ), which then goes on to the action it had before.
// Ctrl+C is an ordinary key, so the keyboard cannot stop the program halfway through writing
// a record. Null when there is no terminal to take, or one is already open.
std::unique_ptr<Terminal> open_terminal();

// Puts the user's terminal back at once, as it was before open_terminal. Safe to call from a
// signal handler, an exit hook or a fatal-error path, and more than once. The terminal
// object is not used again after it, only ended.
void restore_terminal();

// The parts of the terminal that need no terminal.

// How an attribute byte is drawn when the terminal has `colours` colours: 16 (bright
// foregrounds as colours 8-15), 8 (bright foregrounds as bold) or 0 (monochrome). Colours are
// curses colour numbers; the blink bit is ignored.
struct CellStyle {
    int foreground = -1;  // -1 in monochrome
    int background = -1;
    bool bold = false;
    bool reverse = false;
    bool underline = false;

    friend bool operator==(const CellStyle&, const CellStyle&) = default;
};
CellStyle cell_style(std::uint8_t attribute, int colours);

// The colour pair for a foreground and background of cell_style: each combination has its
// own pair below 8 * colours, and light gray on black (attribute 07) is pair 0, the colours
// of whatever the screen does not cover.
int colour_pair(int foreground, int background, int colours);

// A stretch of changed cells in one row.
struct CellRun {
    int row = 0;
    int column = 0;
    int length = 0;

    friend bool operator==(const CellRun&, const CellRun&) = default;
};
// The cells of `after` that differ from `before` in character or attribute, in screen order;
// every cell when there is no `before`.
std::vector<CellRun> changed_runs(const ScreenImage* before, const ScreenImage& after);

// The key of a typed character (not a function key): Enter for 13 and 10, Backspace for 8
// and 127, a code page 437 byte for a character beyond ASCII; none for a character the PC did
// not have.
std::optional<int> key_of_character(char32_t character);

// Reads the characters of the terminal's UTF-8 bytes, one byte at a time. A byte that can
// neither begin nor continue a character ends what was begun: the bytes taken so far are
// dropped (a lone 0xFF, 0xC3 or 0xE2 among them) and the byte is read afresh, so a stray
// byte, or the bytes of a Latin-1 terminal, never hold up the keys after it. Overlong forms,
// surrogates and values beyond U+10FFFF are dropped too.
class Utf8Reader {
  public:
    // The character the byte completes, if any.
    std::optional<char32_t> take(std::uint8_t byte);
    // Drops a character begun, when something else than a byte comes from the terminal.
    void reset() { missing_ = 0; }

  private:
    std::optional<char32_t> begin(std::uint8_t byte);

    char32_t partial_ = 0;
    int missing_ = 0;  // continuation bytes still to come
    // What the next continuation byte may be; the second byte of some leads is narrower.
    std::uint8_t lowest_ = 0x80;
    std::uint8_t highest_ = 0xBF;
};

// What an Esc and the bytes that came with it mean. The terminal's own key sequences are
// decoded by curses; these are the ones a terminal description may lack (Ctrl+Left as
// ESC [1;5D under TERM=screen), and Esc followed at once by 1, which is F1 for keyboards
// without function keys. Anything else after an Esc is a key of its own.
// The bytes taken after an Esc at most: more than any key sequence is long. Only bytes below
// 0x80 belong to a sequence.
constexpr std::size_t escape_read_limit = 16;
struct EscapeReading {
    std::optional<int> key;  // none for a sequence the program has no key for
    std::size_t used = 0;    // bytes of `following` that belong to the Esc
};
EscapeReading read_escape(std::string_view following);

}  // namespace varn

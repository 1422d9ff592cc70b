#include "platform/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/cp437.h"
#include "platform/key_codes.h"
#include "platform/size_message.h"

namespace varn {

// ---- The parts that need no terminal ----

namespace {

// PC colour order (blue is 1, red 4) against curses order (red is 1, blue 4).
constexpr int curses_colour_of_pc[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                        COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

constexpr std::pair<std::string_view, int> escape_sequences[] = {
    {"[A", key::up},        {"OA", key::up},           {"[B", key::down},
    {"OB", key::down},      {"[C", key::right},        {"OC", key::right},
    {"[D", key::left},      {"OD", key::left},         {"[H", key::home},
    {"OH", key::home},      {"[1~", key::home},        {"[7~", key::home},
    {"[F", key::end},       {"OF", key::end},          {"[4~", key::end},
    {"[8~", key::end},      {"[5~", key::pgup},        {"[6~", key::pgdn},
    {"[2~", key::insert},   {"[3~", key::del},         {"OP", key::f1},
    {"[11~", key::f1},      {"[1;5D", key::ctrl_left}, {"[1;5C", key::ctrl_right},
    {"Od", key::ctrl_left}, {"Oc", key::ctrl_right},
};

bool is_final_byte(char c) {
    return c >= 0x40 && c <= 0x7E;
}

// Length of the control sequence at the start of `text` ("[" parameters, final byte), 0 when
// it does not end there.
std::size_t control_sequence_length(std::string_view text) {
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (is_final_byte(text[i])) return i + 1;
        if (text[i] < 0x20 || text[i] > 0x3F) return 0;
    }
    return 0;
}

}  // namespace

CellStyle cell_style(std::uint8_t attribute, int colours) {
    const int foreground = attribute & 0x0F;
    const int background = (attribute >> 4) & 0x07;
    CellStyle style;
    if (colours == 0) {
        // As a monochrome display shows them: any background is reverse video, the intensity
        // bit is bold, foreground 1 on black is underlined.
        style.reverse = background != 0;
        style.bold = (foreground & 0x08) != 0;
        style.underline = !style.reverse && (foreground & 0x07) == 1;
        return style;
    }
    style.foreground = curses_colour_of_pc[foreground & 0x07];
    style.background = curses_colour_of_pc[background];
    if (foreground & 0x08) {
        if (colours >= 16) {
            style.foreground += 8;
        } else {
            style.bold = true;
        }
    }
    return style;
}

int colour_pair(int foreground, int background, int colours) {
    // Exchanging foreground 7 and 0 puts light gray on black at 0 and keeps every pair apart.
    return background * colours + (foreground ^ 0x07);
}

std::vector<CellRun> changed_runs(const ScreenImage* before, const ScreenImage& after) {
    std::vector<CellRun> runs;
    for (int row = 0; row < screen_rows; ++row) {
        CellRun run{row, 0, 0};
        for (int column = 0; column < screen_columns; ++column) {
            const int cell = row * screen_columns + column;
            const bool changed = before == nullptr || before->chars[cell] != after.chars[cell] ||
                                 before->attrs[cell] != after.attrs[cell];
            if (changed) {
                if (run.length == 0) run.column = column;
                ++run.length;
            } else if (run.length > 0) {
                runs.push_back(run);
                run.length = 0;
            }
        }
        if (run.length > 0) runs.push_back(run);
    }
    return runs;
}

std::optional<int> key_of_character(char32_t character) {
    if (character == 13 || character == 10) return key::enter;
    if (character == 8 || character == 127) return key::backspace;
    if (character < 0x80) return static_cast<int>(character);
    const auto byte = cp437_from_unicode(character);
    if (!byte || *byte < 0x80) return std::nullopt;
    return *byte;
}

std::optional<char32_t> Utf8Reader::take(std::uint8_t byte) {
    if (missing_ == 0) return begin(byte);
    if (byte < lowest_ || byte > highest_) {
        missing_ = 0;
        return begin(byte);
    }
    partial_ = (partial_ << 6) | (byte & 0x3F);
    lowest_ = 0x80;
    highest_ = 0xBF;
    if (--missing_ > 0) return std::nullopt;
    return partial_;
}

std::optional<char32_t> Utf8Reader::begin(std::uint8_t byte) {
    if (byte < 0x80) return byte;
    lowest_ = 0x80;
    highest_ = 0xBF;
    if (byte >= 0xC2 && byte <= 0xDF) {
        missing_ = 1;
        partial_ = byte & 0x1F;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        missing_ = 2;
        partial_ = byte & 0x0F;
        if (byte == 0xE0) lowest_ = 0xA0;   // overlong below U+0800
        if (byte == 0xED) highest_ = 0x9F;  // surrogates
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        missing_ = 3;
        partial_ = byte & 0x07;
        if (byte == 0xF0) lowest_ = 0x90;   // overlong below U+10000
        if (byte == 0xF4) highest_ = 0x8F;  // beyond U+10FFFF
    }
    // Anything else (a continuation byte, 0xC0, 0xC1, 0xF5 to 0xFF) is no character.
    return std::nullopt;
}

EscapeReading read_escape(std::string_view following) {
    if (following.empty()) return {key::esc, 0};
    std::size_t length = 0;
    switch (following[0]) {
        case '1':
            return {key::f1, 1};
        case '[':
            length = control_sequence_length(following);
            break;
        case 'O':
            if (following.size() >= 2 && is_final_byte(following[1])) length = 2;
            break;
    }
    if (length == 0) return {key::esc, 0};
    const std::string_view sequence = following.substr(0, length);
    for (const auto& [text, key] : escape_sequences) {
        if (text == sequence) return {key, length};
    }
    return {std::nullopt, length};
}

// ---- The curses terminal ----

namespace {

// Every signal whose default action ends the program and that it may meet: asked for
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT), or from a fault (SIGABRT, SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, and SIGXFSZ where the file services have not taken it away).
constexpr int handled_signals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGABRT,
                                   SIGSEGV, SIGBUS,  SIGFPE, SIGILL,  SIGXFSZ};
using SignalActions = std::array<struct sigaction, std::size(handled_signals)>;

// What restore_terminal needs, prepared beforehand so that a signal handler can use it.
struct RestorePlan {
    termios modes{};
    char reset[512]{};
    std::size_t reset_length = 0;
    volatile std::sig_atomic_t active = 0;
};
RestorePlan plan;
bool terminal_open = false;
// The actions the handlers took the place of.
SignalActions previous_actions{};

// Hands the signal on to the action that was there before (the default one, or a
// sanitizer's report); it is taken when the handler returns.
void on_fatal_signal(int signal_number) {
    restore_terminal();
    for (std::size_t i = 0; i < previous_actions.size(); ++i) {
        if (handled_signals[i] == signal_number)
            sigaction(signal_number, &previous_actions[i], nullptr);
    }
    std::raise(signal_number);
}

void restore_at_exit() {
    restore_terminal();
}

void install_signal_handlers() {
    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < previous_actions.size(); ++i) {
        sigaction(handled_signals[i], nullptr, &previous_actions[i]);
        // A signal ignored (nohup, or SIGXFSZ by the file services) stays ignored.
        if (previous_actions[i].sa_handler != SIG_IGN)
            sigaction(handled_signals[i], &action, nullptr);
    }
}

void put_back_signal_handlers() {
    for (std::size_t i = 0; i < previous_actions.size(); ++i)
        sigaction(handled_signals[i], &previous_actions[i], nullptr);
}

// After a failed read: whether the terminal hung up, rather than the read being interrupted.
bool terminal_hung_up() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) < 0) return errno != EINTR;
    return (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

[[noreturn]] void terminal_lost() {
    std::raise(SIGHUP);
    std::exit(EXIT_FAILURE);  // when hangups are ignored
}

const char* capability(const char* name) {
    const char* text = tigetstr(name);
    return text == reinterpret_cast<const char*>(-1) ? nullptr : text;
}

void add_to_reset(const char* text) {
    if (text == nullptr) return;
    const std::size_t length = std::strlen(text);
    if (plan.reset_length + length > sizeof plan.reset) return;
    std::memcpy(plan.reset + plan.reset_length, text, length);
    plan.reset_length += length;
}

// The sequence that undoes what the program did to the terminal's state.
void prepare_reset() {
    plan.reset_length = 0;
    add_to_reset(capability("sgr0"));
    add_to_reset(capability("op"));
    add_to_reset(capability("cnorm"));
    add_to_reset(capability("Se"));
    add_to_reset(capability("rmkx"));
    const char* leave_screen = capability("rmcup");
    add_to_reset(leave_screen != nullptr ? leave_screen : "\r\n");
}

// Curses needs a UTF-8 locale to draw the code page's glyphs; take the user's when it is one.
void use_utf8_characters() {
    if (std::setlocale(LC_CTYPE, "") != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
        return;
    std::setlocale(LC_CTYPE, "C.UTF-8");
}

// Sends a sequence curses does not send itself, at once.
void send(const char* sequence) {
    if (sequence == nullptr) return;
    putp(sequence);
    std::fflush(stdout);
}

// The code curses gives a key from an extended terminfo name, defining one when it has none.
int extended_key(const char* name, int spare_code) {
    const char* sequence = capability(name);
    if (sequence == nullptr) return -1;
    const int code = key_defined(sequence);
    if (code > 0) return code;
    return define_key(sequence, spare_code) == OK ? spare_code : -1;
}

class CursesTerminal : public Terminal {
  public:
    explicit CursesTerminal(SCREEN* screen) : screen_(screen) {
        raw();  // Ctrl+C, Ctrl+Z and Ctrl+\ are keys, not signals
        noecho();
        nonl();
        keypad(stdscr, TRUE);
        set_escdelay(25);
        intrflush(stdscr, FALSE);
        colours_ = choose_colours();
        cursor_style_ = capability("Ss");
        ctrl_left_ = extended_key("kLFT5", KEY_MAX + 1);
        ctrl_right_ = extended_key("kRIT5", KEY_MAX + 2);
    }

    ~CursesTerminal() override {
        if (plan.active) {
            plan.active = 0;
            reset_cursor_style();
            endwin();
        }
        delscreen(screen_);
        put_back_signal_handlers();
        terminal_open = false;
    }

    bool monochrome() const override { return colours_ == 0; }

    void show(const ScreenImage& image) override {
        if (plan.active && too_small_ != !fits()) {
            last_ = image;
            repaint();
            return;
        }
        // While the outside program has the terminal, or the window is too small, the image
        // is kept for when it can be shown.
        if (!plan.active || too_small_) {
            last_ = image;
            return;
        }
        const ScreenImage* before = last_ ? &*last_ : nullptr;
        for (const CellRun& run : changed_runs(before, image)) {
            for (int column = run.column; column < run.column + run.length; ++column)
                draw_cell(image, run.row, column);
        }
        last_ = image;
        place_cursor();
        refresh();
    }

    // Bytes are read one by one and decoded here rather than by curses, which waits for
    // the rest of a character that never comes after a stray byte.
    int read_key() override {
        for (;;) {
            const int code = getch();
            if (code == ERR) {
                if (terminal_hung_up()) terminal_lost();
                continue;
            }
            std::optional<int> key;
            if (code >= KEY_MIN) {
                characters_.reset();
                if (code == KEY_RESIZE) {
                    repaint();
                    return key::resize;
                }
                key = key_of_code(code);
            } else if (const auto character = characters_.take(static_cast<std::uint8_t>(code))) {
                key = *character == 27 ? escape() : key_of_character(*character);
            }
            // A key the user typed without seeing the screen does nothing.
            if (key && !too_small_) return *key;
        }
    }

    bool key_waiting() override {
        timeout(0);
        wint_t character = 0;
        const int kind = get_wch(&character);
        timeout(-1);
        if (kind == ERR) return false;
        if (kind == KEY_CODE_YES)
            ungetch(static_cast<int>(character));
        else
            unget_wch(static_cast<wchar_t>(character));
        return true;
    }

    void beep() override { ::beep(); }

    void suspend() override {
        if (!plan.active) return;
        plan.active = 0;
        suspended_ = true;
        reset_cursor_style();
        endwin();
    }

    void resume() override {
        if (!suspended_) return;
        suspended_ = false;
        plan.active = 1;
        shown_shape_.reset();
        repaint();
    }

  private:
    int choose_colours() {
        if (std::getenv("NO_COLOR") != nullptr || !has_colors()) return 0;
        start_color();
        const int colours = COLORS >= 16 && COLOR_PAIRS >= 128 ? 16
                            : COLORS >= 8 && COLOR_PAIRS >= 64 ? 8
                                                               : 0;
        if (colours == 0) return 0;
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);
        for (int background = 0; background < 8; ++background) {
            for (int foreground = 0; foreground < colours; ++foreground) {
                const int pair = colour_pair(foreground, background, colours);
                if (pair != 0) init_pair(pair, foreground, background);
            }
        }
        return colours;
    }

    void draw_cell(const ScreenImage& image, int row, int column) {
        if (row >= LINES || column >= COLS) return;
        const int cell = row * screen_columns + column;
        const CellStyle style = cell_style(image.attrs[cell], colours_);
        attr_t attributes = A_NORMAL;
        if (style.bold) attributes |= A_BOLD;
        if (style.reverse) attributes |= A_REVERSE;
        if (style.underline) attributes |= A_UNDERLINE;
        const int pair =
            colours_ == 0 ? 0 : colour_pair(style.foreground, style.background, colours_);
        const wchar_t glyph[2] = {static_cast<wchar_t>(cp437_to_unicode(image.chars[cell])), 0};
        cchar_t drawn;
        setcchar(&drawn, glyph, attributes, static_cast<short>(pair), nullptr);
        // The bottom right cell is drawn although the cursor cannot move on from it.
        mvadd_wch(row, column, &drawn);
    }

    void place_cursor() {
        CursorShape shape = last_->cursor;
        if (last_->cursor_row >= LINES || last_->cursor_column >= COLS) shape = CursorShape::hidden;
        if (shape != CursorShape::hidden) move(last_->cursor_row, last_->cursor_column);
        if (shape == shown_shape_) return;
        shown_shape_ = shape;
        if (shape == CursorShape::hidden) {
            curs_set(0);
            return;
        }
        // A blinking underline, or a blinking block for the half-height block of Insert. The
        // normal cursor comes first: the "very visible" one of some terminals (screen, tmux)
        // does not show a hidden cursor again.
        curs_set(1);
        if (cursor_style_ != nullptr)
            send(tiparm(cursor_style_, shape == CursorShape::half_block ? 1 : 3));
        else if (shape == CursorShape::half_block)
            curs_set(2);
    }

    void reset_cursor_style() {
        if (cursor_style_ != nullptr && shown_shape_) send(capability("Se"));
    }

    bool fits() const { return LINES >= screen_rows && COLS >= screen_columns; }

    // In place of the screen, which a smaller window would show cut off without a word.
    void draw_size_message() {
        const std::vector<std::string> lines = size_message(LINES, COLS);
        const int top = std::max((LINES - static_cast<int>(lines.size())) / 2, 0);
        for (int i = 0; i < static_cast<int>(lines.size()) && top + i < LINES; ++i)
            mvaddstr(top + i, 0, lines[i].c_str());
        curs_set(0);
        shown_shape_ = CursorShape::hidden;
    }

    // Draws the last image whole, after a resize or an outside program, or the size message
    // while the window is too small for it.
    void repaint() {
        erase();
        clearok(curscr, TRUE);
        too_small_ = !fits();
        if (too_small_) {
            draw_size_message();
        } else if (last_) {
            for (int row = 0; row < screen_rows; ++row) {
                for (int column = 0; column < screen_columns; ++column)
                    draw_cell(*last_, row, column);
            }
            place_cursor();
        }
        refresh();
    }

    std::optional<int> key_of_code(int code) const {
        switch (code) {
            case KEY_UP:
                return key::up;
            case KEY_DOWN:
                return key::down;
            case KEY_LEFT:
                return key::left;
            case KEY_RIGHT:
                return key::right;
            case KEY_PPAGE:
            case KEY_A3:
                return key::pgup;
            case KEY_NPAGE:
            case KEY_C3:
                return key::pgdn;
            case KEY_HOME:
            case KEY_A1:
            case KEY_FIND:
                return key::home;
            case KEY_END:
            case KEY_C1:
            case KEY_SELECT:
                return key::end;
            case KEY_IC:
                return key::insert;
            case KEY_DC:
                return key::del;
            case KEY_BACKSPACE:
                return key::backspace;
            case KEY_ENTER:
                return key::enter;
            case KEY_F(1):
                return key::f1;
        }
        if (code == ctrl_left_) return key::ctrl_left;
        if (code == ctrl_right_) return key::ctrl_right;
        return std::nullopt;
    }

    // Takes what is already waiting after an Esc; what is not part of it is read again.
    std::optional<int> escape() {
        std::string following;
        timeout(0);
        while (following.size() < escape_read_limit) {
            const int code = getch();
            if (code == ERR) break;
            if (code >= 0x80) {
                ungetch(code);
                break;
            }
            following += static_cast<char>(code);
        }
        timeout(-1);
        const EscapeReading reading = read_escape(following);
        for (std::size_t i = following.size(); i > reading.used; --i)
            ungetch(static_cast<unsigned char>(following[i - 1]));
        return reading.key;
    }

    SCREEN* screen_;
    int colours_ = 0;
    const char* cursor_style_ = nullptr;
    int ctrl_left_ = -1;
    int ctrl_right_ = -1;
    std::optional<ScreenImage> last_;
    std::optional<CursorShape> shown_shape_;
    bool suspended_ = false;
    bool too_small_ = false;  // the size message is shown instead of the screen
    Utf8Reader characters_;
};

}  // namespace

std::unique_ptr<Terminal> open_terminal() {
    if (terminal_open || !isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return nullptr;
    if (tcgetattr(STDIN_FILENO, &plan.modes) != 0) return nullptr;
    static bool exit_hook = false;
    if (!exit_hook) exit_hook = std::atexit(restore_at_exit) == 0;

    // Installed before curses starts, so that curses leaves these signals to us.
    install_signal_handlers();
    use_utf8_characters();
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) {
        put_back_signal_handlers();
        return nullptr;
    }
    prepare_reset();
    plan.active = 1;
    terminal_open = true;
    return std::make_unique<CursesTerminal>(screen);
}

void restore_terminal() {
    if (!plan.active) return;
    plan.active = 0;
    const int saved_errno = errno;
    std::size_t written = 0;
    while (written < plan.reset_length) {
        const ssize_t n = write(STDOUT_FILENO, plan.reset + written, plan.reset_length - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &plan.modes);
    errno = saved_errno;
}

}  // namespace varn

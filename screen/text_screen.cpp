/*
 * Holds the screen as an image in memory and brings it to the terminal when a key is read or a
 * refresh is asked for. Drawing goes through put(), which translates the attribute, while
 * restore() and the console output write cells as given. The constructor chosen decides the mode:
 * without a terminal_, keys come from keys_ and showing does nothing. prompt_open_ links the
 * console calls, so that output after a prompt starts on a new row.
 */
#include "screen/text_screen.h"

#include <cstdio>
#include <cstdlib>

namespace varn {

namespace {

// Row 2, column 5 is 2 * 80 + 5 = 165. Callers check on_screen() first, as column 80 would land in
// the next row.
int index_of(int row, int column) {
    return row * screen_columns + column;
}

}  // namespace

TextScreen::TextScreen(KeySource& keys) : keys_(&keys) {
    // The table starts as all zeros, which would turn every attribute put() writes into 0.
    reset_translation();
    clear();
}

TextScreen::TextScreen(Terminal& terminal) : terminal_(&terminal) {
    reset_translation();
    clear();
}

bool TextScreen::on_screen(int row, int column) {
    return row >= 0 && row < screen_rows && column >= 0 && column < screen_columns;
}

void TextScreen::put(int row, int column, std::uint8_t ch, std::uint8_t attr) {
    // The image holds translated attributes, so saved cells go back through restore(). With 7 set
    // to 15 and 15 to 112, a second put() would turn a 7 into 112.
    restore(row, column, Cell{ch, translate(attr)});
}

void TextScreen::put_text(int row, int column, std::string_view text, std::uint8_t attr) {
    // Text does not wrap: put() drops what runs past the last column.
    for (char c : text) put(row, column++, static_cast<std::uint8_t>(c), attr);
}

void TextScreen::fill(int row, int column, int height, int width, std::uint8_t ch,
                      std::uint8_t attr) {
    for (int r = row; r < row + height; ++r)
        for (int c = column; c < column + width; ++c) put(r, c, ch, attr);
}

Cell TextScreen::cell(int row, int column) const {
    // Off-screen cells read as blanks and restore() drops them, so an area partly off the screen
    // can be saved and put back.
    if (!on_screen(row, column)) return Cell{};
    int i = index_of(row, column);
    return Cell{image_.chars[i], image_.attrs[i]};
}

void TextScreen::restore(int row, int column, Cell cell) {
    if (!on_screen(row, column)) return;
    int i = index_of(row, column);
    image_.chars[i] = cell.ch;
    image_.attrs[i] = cell.attr;
}

void TextScreen::set_translation(std::uint8_t requested, std::uint8_t written) {
    translation_[requested] = written;
}

void TextScreen::reset_translation() {
    // An int counter, since a std::uint8_t would wrap to 0 before reaching 256.
    for (int i = 0; i < 256; ++i) translation_[i] = static_cast<std::uint8_t>(i);
}

void TextScreen::set_cursor(int row, int column) {
    // Once the cursor is moved, output starts there and not on the row after the prompt.
    prompt_open_ = false;
    image_.cursor_row = row;
    image_.cursor_column = column;
}

int TextScreen::read_key() {
    if (!terminal_) return keys_->next_key();
    for (;;) {
        terminal_->show(image_);
        int key = terminal_->read_key();
        // A resize is not passed on: the loop shows the image again and waits for a real key.
        if (key != key::resize) return key;
    }
}

std::optional<int> TextScreen::key_if_typed() {
    if (!terminal_) return keys_->key_if_typed();
    terminal_->show(image_);
    if (!terminal_->key_waiting()) return std::nullopt;
    const int key = terminal_->read_key();
    // A resize counts as no key, so a caller polling for input does not take it for typing.
    if (key == key::resize) return std::nullopt;
    return key;
}

void TextScreen::refresh() {
    if (terminal_) terminal_->show(image_);
}

void TextScreen::beep() {
    ++beeps_;
    if (terminal_) terminal_->beep();
}

bool TextScreen::monochrome() const {
    return terminal_ ? terminal_->monochrome() : monochrome_;
}

int TextScreen::show_help(int chapter, int paragraph) {
    return help_ ? help_(chapter, paragraph) : 0;
}

void TextScreen::fatal_error(const std::string& message) {
    // The hook comes first and may exit or throw. std::exit() does not unwind the stack, so open
    // windows and hidden cursors are not put back.
    if (fatal_error_) fatal_error_(message);
    if (terminal_) terminal_->suspend();
    std::fprintf(stderr, "%s\n", message.c_str());
    std::exit(1);
}

std::string TextScreen::row_text(int row) const {
    std::string text(screen_columns, ' ');
    for (int c = 0; c < screen_columns; ++c) text[c] = static_cast<char>(cell(row, c).ch);
    return text;
}

std::vector<std::string> TextScreen::row_texts() const {
    std::vector<std::string> all;
    for (int r = 0; r < screen_rows; ++r) all.push_back(row_text(r));
    return all;
}

std::uint8_t TextScreen::attr(int row, int column) const {
    return cell(row, column).attr;
}

void TextScreen::write_line(std::string_view line) {
    console_text(line);
    console_newline();
    refresh();
}

void TextScreen::write_prompt(std::string_view text) {
    console_text(text);
    // Set after console_text(), which may itself break the line and clear the flag.
    prompt_open_ = true;
    refresh();
}

// DOS output does not go through the kit, so its attribute 7 is written as it is. A prompt
// before it keeps its row.
void TextScreen::console_text(std::string_view text) {
    if (prompt_open_) console_newline();
    for (char c : text) {
        // The wrap waits for the next character: a line of exactly 80 leaves the column at 80, and
        // the newline after it adds no empty row.
        if (image_.cursor_column >= screen_columns) console_newline();
        restore(image_.cursor_row, image_.cursor_column, Cell{static_cast<std::uint8_t>(c), 7});
        ++image_.cursor_column;
    }
}

void TextScreen::console_newline() {
    prompt_open_ = false;
    image_.cursor_column = 0;
    if (image_.cursor_row < screen_rows - 1) {
        ++image_.cursor_row;
        return;
    }
    // Scrolls from the top down, so each row is copied before it is overwritten; the cursor stays
    // on the last row.
    for (int r = 1; r < screen_rows; ++r)
        for (int c = 0; c < screen_columns; ++c) restore(r - 1, c, cell(r, c));
    for (int c = 0; c < screen_columns; ++c) restore(screen_rows - 1, c, Cell{});
}

void TextScreen::clear() {
    image_.chars.fill(' ');
    image_.attrs.fill(7);
    // Also closes an open prompt; the cursor's shape is left as it was.
    set_cursor(0, 0);
}

void TextScreen::release_terminal() {
    if (terminal_) terminal_->suspend();
}

void TextScreen::take_back_terminal() {
    if (terminal_) terminal_->resume();
}

HiddenCursor::HiddenCursor(TextScreen& screen)
    : screen_(screen),
      shape_(screen.cursor_shape()),
      row_(screen.cursor_row()),
      column_(screen.cursor_column()) {
    // The initialisers above have already read the old shape, which hiding overwrites.
    screen.set_cursor_shape(CursorShape::hidden);
}

HiddenCursor::~HiddenCursor() {
    screen_.set_cursor(row_, column_);
    screen_.set_cursor_shape(shape_);
}

}  // namespace varn

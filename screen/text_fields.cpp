/*
 * The fields edit text_, while load() and store() carry the value between it and the bound
 * variable. Line editing keeps cursor_ between 0 and the last position, which may lie beyond the
 * end of the text, so each edit compares the two first. The cursor shape found on entering is put
 * back on leaving, so enter() and leave() belong in pairs.
 */
#include "screen/text_fields.h"

#include <algorithm>
#include <cstring>

#include "common/dates.h"

namespace varn {

namespace {

CursorShape insert_shape(const TextScreen& screen) {
    return screen.insert_on() ? CursorShape::half_block : CursorShape::underline;
}

}  // namespace

void LineEditField::enter(TextScreen& screen) {
    found_shape_ = screen.cursor_shape();
    cursor_ = 0;
    screen.set_cursor_shape(insert_shape(screen));
}

void LineEditField::leave(TextScreen& screen) {
    screen.set_cursor_shape(found_shape_);
}

void LineEditField::handle_key(int key, TextScreen& screen) {
    int last = std::max(positions() - 1, 0);
    int length = static_cast<int>(text_.size());
    // Asked before the switch, so a derived kind decides through takes() which characters are
    // typed; a refused one falls to the default case and is ignored.
    if (takes(key)) {
        type(static_cast<char>(key), screen.insert_on());
        return;
    }
    switch (key) {
        case key::left:
            cursor_ = std::max(cursor_ - 1, 0);
            break;
        case key::right:
            cursor_ = std::min(cursor_ + 1, last);
            break;
        case key::home:
            cursor_ = 0;
            break;
        case key::end:
            // With 8 positions, a text of 5 puts the cursor at 5, just after it; a full text of 8
            // puts it at 7, on its last character.
            cursor_ = std::min(length, last);
            break;
        case key::backspace:
            if (cursor_ == 0) break;
            --cursor_;
            // Beyond the text only the cursor moves back: with 5 characters, Backspace at 7 erases
            // nothing, while at 5 it erases the fifth.
            if (cursor_ < length) text_.erase(cursor_, 1);
            break;
        case key::del:
            if (cursor_ < length) text_.erase(cursor_, 1);
            break;
        case key::ctrl_k:
            if (cursor_ < length) text_.erase(cursor_);
            break;
        case key::ctrl_u:
            text_.clear();
            cursor_ = 0;
            break;
        case key::insert:
            screen.toggle_insert();
            screen.set_cursor_shape(insert_shape(screen));
            break;
        default:
            break;
    }
}

// Inserting into a full field pushes the last character out: with 5 positions, "ABCDE" and x typed
// at 1 become "AxBCD". Without positions nothing is typed.
void LineEditField::type(char c, bool insert) {
    int n = positions();
    if (n == 0) return;
    // Unfilled positions before the cursor become blanks.
    if (static_cast<int>(text_.size()) < cursor_) text_.resize(cursor_, ' ');
    if (insert) {
        text_.insert(text_.begin() + cursor_, c);
        if (static_cast<int>(text_.size()) > n) text_.resize(n);
    } else if (cursor_ == static_cast<int>(text_.size())) {
        text_ += c;
    } else {
        text_[cursor_] = c;
    }
    // The cursor stops on the last position, so overwriting there replaces the same character
    // again and again.
    cursor_ = std::min(cursor_ + 1, n - 1);
}

std::string TextField::load() const {
    std::size_t n = static_cast<std::size_t>(positions());
    // The length is bounded by both the positions and the capacity, so a buffer without a closing
    // zero is not read past its end.
    if (auto* buffer = std::get_if<TextBuffer>(&binding().target))
        return std::string(buffer->data, strnlen(buffer->data, std::min(n, buffer->capacity)));
    if (auto* value = std::get_if<std::string*>(&binding().target)) return (*value)->substr(0, n);
    return {};
}

// A longer value than the field shows is kept whole unless the user changed what it shows.
void TextField::store(const std::string& text) {
    // With 5 positions, "ABCDEFGH" left as "ABCDE" is not touched; edited to "ABCDX", the variable
    // holds just that and the hidden end is gone.
    if (text == load()) return;
    if (auto* buffer = std::get_if<TextBuffer>(&binding().target)) {
        std::memcpy(buffer->data, text.data(), text.size());
        buffer->data[text.size()] = '\0';
    } else if (auto* value = std::get_if<std::string*>(&binding().target)) {
        **value = text;
    }
}

bool DateField::accept() {
    // An empty text passes the first test as well as a blank one. load() reads the variable anew,
    // so an odd date passes as long as the variable still holds it.
    return text_.find_first_not_of(' ') == std::string::npos || text_ == load() ||
           is_calendar_date(text_);
}

std::string_view DateField::refusal() const {
    return "Not a date: type it as MM/DD/YY.";
}

void LetterField::handle_key(int key, TextScreen& screen) {
    (void)screen;
    if (key::is_printable(key))
        text_ = std::string(1, static_cast<char>(key));
    else if (key == key::backspace || key == key::del || key == key::ctrl_k || key == key::ctrl_u)
        text_.assign(1, ' ');
}

// The variable takes the letter as the field is left, not only when the form ends.
void LetterField::leave(TextScreen& screen) {
    (void)screen;
    write_back();
}

std::string LetterField::load() const {
    char c = **std::get_if<char*>(&binding().target);
    // A zero byte loads as an empty text, which store() does not write back, so a field left
    // untouched keeps its zero.
    return c == '\0' ? std::string() : std::string(1, c);
}

void LetterField::store(const std::string& text) {
    if (!text.empty()) **std::get_if<char*>(&binding().target) = text[0];
}

}  // namespace varn

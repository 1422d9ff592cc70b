/*
 * Turns key codes into moves of a form's current field and reports the result as an event.
 * choose() reads keys from the form's screen and passes them to handle_key(), which moves the
 * highlight, hands paging to the form, or falls back on the search by first letter or digit. The
 * position is kept in the form alone, so code that moves the form's current field moves the
 * chooser with it.
 */
#include "screen/chooser.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace varn {

namespace {

char initial(std::string_view text) {
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)))
            return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // 0 means no letter or digit; next_field_with_initial() gives up on such a key, so a space
    // never matches a blank entry.
    return 0;
}

// The link chosen by Up or Down: the one at the same place, counted from the left, in the
// nearest row of links above or below, or the row's last when it has fewer.
int vertical_link(const Form& form, int current, int step) {
    int row = form.field(current).row();
    int place = 0;
    // Counts back over neighbouring indexes only, so the links of one row must follow each other
    // in the form, left to right.
    for (int i = current - 1; i >= 0 && form.field(i).row() == row; --i) ++place;
    int count = form.field_count();
    int next = current;
    while (next >= 0 && next < count && form.field(next).row() == row) next += step;
    // Up from the top row lands on the last link of the form, Down from the bottom row on the
    // first; the place in the row is dropped.
    if (next < 0) return count - 1;
    if (next >= count) return 0;
    int target_row = form.field(next).row();
    // Going up, next is the last link of its row, going down the first; scanning back gives the
    // row's start either way.
    int first = next;
    while (first > 0 && form.field(first - 1).row() == target_row) --first;
    int last = first;
    while (last + 1 < count && form.field(last + 1).row() == target_row) ++last;
    // With links 0 1 2 in one row and 3 4 in the next, Down from 2 has place 2 and first 3: min(5,
    // 4) gives 4.
    return std::min(first + place, last);
}

}  // namespace

Chooser::Chooser(Form& form, ChooserKeys keys) : form_(form), keys_(keys) {
    if (form_.current() < 0 && form_.field_count() > 0) form_.move_to(0);
}

ChooserEvent Chooser::choose() {
    for (;;) {
        ChooserEvent event = handle_key(form_.screen().read_key());
        if (event == ChooserEvent::chosen || event == ChooserEvent::left) return event;
    }
}

ChooserEvent Chooser::handle_key(int key) {
    if (key == key::esc) return ChooserEvent::left;
    const int count = form_.field_count();
    // From here on count is at least 1, which the remainder and move_to(count - 1) below rely on.
    // Esc is tested earlier so that an empty form can still be left.
    if (count == 0) return ChooserEvent::other;
    const int current = form_.current();
    const bool links = keys_.layout == ChooserLayout::links;
    switch (key) {
        case key::enter:
            return ChooserEvent::chosen;
        case key::home:
            form_.move_to(0);
            return ChooserEvent::handled;
        case key::end:
            form_.move_to(count - 1);
            return ChooserEvent::handled;
        case key::down:
        case key::up:
            if (links)
                form_.move_to(vertical_link(form_, current, key == key::down ? 1 : -1));
            else
                step_rows(key == key::down ? 1 : -1);
            return ChooserEvent::handled;
        case key::right:
        case key::left:
            if (!links) return ChooserEvent::other;
            // Left adds count - 1 instead of -1 to keep the remainder from going negative: with 5
            // links, Left from 0 gives 4 % 5 = 4.
            form_.move_to((current + (key == key::right ? 1 : count - 1)) % count);
            return ChooserEvent::handled;
        case key::pgdn:
        case key::pgup:
            if (links) return ChooserEvent::other;
            form_.handle_key(key);
            return ChooserEvent::handled;
        case key::f1:
            if (keys_.help_chapter == 0) return ChooserEvent::other;
            form_.screen().show_help(
                keys_.help_chapter, keys_.help_paragraph != 0 ? keys_.help_paragraph : current + 1);
            return ChooserEvent::handled;
        default: {
            const int found = next_field_with_initial(form_, current, key);
            if (found < 0) return ChooserEvent::other;
            form_.move_to(found);
            return keys_.letter_chooses ? ChooserEvent::chosen : ChooserEvent::handled;
        }
    }
}

void Chooser::step_rows(int step) {
    const int count = form_.field_count();
    const int next = form_.current() + step;
    // Without wrap a step past either end moves nothing, yet handle_key() still reports it as
    // handled.
    if (keys_.wrap)
        form_.move_to((next + count) % count);
    else if (next >= 0 && next < count)
        form_.move_to(next);
}

FieldDefinition label_field(int row, int column, std::string_view picture, int value,
                            std::string_view description) {
    FieldDefinition definition;
    definition.layout.row = row;
    definition.layout.column = column;
    definition.layout.picture = picture;
    definition.binding = bind::label(value);
    definition.description = description;
    return definition;
}

int next_field_with_initial(const Form& form, int current, int pressed) {
    int count = form.field_count();
    if (!key::is_printable(pressed) || count == 0) return -1;
    char wanted = initial(std::string(1, static_cast<char>(pressed)));
    if (wanted == 0) return -1;
    for (int step = 1; step <= count; ++step) {
        // Step 1 looks just after current and step count comes back to current itself, so a sole
        // match is found again. Adding count keeps the index from going negative.
        int i = ((current + step) % count + count) % count;
        if (initial(form.field(i).picture()) == wanted) return i;
    }
    return -1;
}

}  // namespace varn

/*
 * Builds a scrollable screen form out of form strings and edits it with the keyboard. Reading a
 * string calls back into put_literal and add_field, which fill the cell grid and field list and
 * grow the extent that sizing and scrolling use. Keys then go through handle_key, which edits the
 * current field, moves, pages or ends the form. Leaving a field for another, or ending the form,
 * first needs its value accepted. Painting subtracts the scroll offset from form rows, so a
 * changed offset needs a full repaint.
 */
#include "screen/form.h"

#include <algorithm>

namespace varn {

Form::Form(TextScreen& screen, WindowAttributes attributes)
    : screen_(screen), window_(screen, attributes) {}

Form::~Form() = default;

void Form::add(std::string_view form_string, std::initializer_list<FormArg> args) {
    add(form_string, std::span<const FormArg>(args.begin(), args.size()));
}

void Form::add(std::string_view form_string, std::span<const FormArg> args) {
    // Counted before reading, so an error message numbers the strings from 1 and names the one
    // being read.
    ++form_strings_;
    FormError error = read_form_string(form_string, args, pen_, *this);
    if (error != FormError::ok) fatal(error);
}

void Form::fatal(FormError error) {
    screen_.fatal_error(form_error_message(error, form_strings_));
}

void Form::put_literal(int row, int column, std::uint8_t ch, std::uint8_t attr) {
    // Rows grow on demand and differ in length. A first cell at row 2, column 5 creates three
    // rows, two of them empty, and an extent of 3 by 6; the skipped cells stay unset and paint as
    // blanks.
    if (row >= static_cast<int>(literals_.size())) literals_.resize(row + 1);
    std::vector<Literal>& line = literals_[row];
    if (column >= static_cast<int>(line.size())) line.resize(column + 1);
    line[column] = Literal{ch, attr, true};
    rows_ = std::max(rows_, row + 1);
    columns_ = std::max(columns_, column + 1);
}

void Form::add_field(FieldDefinition definition) {
    if (!binding_fits(definition.binding, static_cast<int>(definition.layout.data_columns.size())))
        fatal(FormError::field_too_small);
    // The fit check above counts the data positions, so a label's are dropped only after it.
    if (definition.binding.kind == FieldKind::label) definition.layout.data_columns.clear();
    rows_ = std::max(rows_, definition.layout.row + 1);
    columns_ = std::max(
        columns_, definition.layout.column + static_cast<int>(definition.layout.picture.size()));
    fields_.push_back(make_field(std::move(definition)));
}

int Form::execute(const Placement& placement) {
    show(placement);
    int result = run();
    close();
    return result;
}

void Form::show(const Placement& placement) {
    window_.set_frame(placement.frame);
    window_.set_prompt_row(placement.prompt_row);
    window_.place(placement.row, placement.column);
    // One given dimension is enough to fix the size here, the other taking the form's full extent.
    // With neither given, show() chooses the size and limits it to the screen.
    if (placement.height > 0 || placement.width > 0)
        window_.set_size(placement.height > 0 ? placement.height : rows_,
                         placement.width > 0 ? placement.width : columns_);
    window_.set_title(placement.title);
    show();
}

void Form::show() {
    if (!window_.sized()) {
        // Limited to what remains of the screen right of and below the window's corner; an empty
        // form still gets one cell.
        int height = std::min(rows_, screen_rows - window_.top());
        int width = std::min(columns_, screen_columns - window_.left());
        window_.set_size(std::max(height, 1), std::max(width, 1));
    }
    for (auto& field : fields_) field->paint_from_variable();
    window_.open();
    paint();
}

void Form::close() {
    window_.close();
}

void Form::paint() {
    const WindowAttributes& attrs = window_.attributes();
    for (int r = 0; r < window_.height(); ++r) {
        int row = top_ + r;
        const std::vector<Literal>* line =
            row < static_cast<int>(literals_.size()) ? &literals_[row] : nullptr;
        for (int c = 0; c < window_.width(); ++c) {
            bool set = line && c < static_cast<int>(line->size()) && (*line)[c].set;
            window_.put(r, c, set ? (*line)[c].ch : ' ', set ? (*line)[c].attr : attrs.window);
        }
    }
    // Fields go over the literals, so they win where both use a cell.
    for (int i = 0; i < field_count(); ++i) paint_field(i);
    window_.set_scroll_markers(top_ > 0, top_ + window_.height() < rows_);
    show_description();
    place_cursor();
}

void Form::paint_field(int index) {
    const Field& f = field(index);
    // Rows scrolled out of view are skipped, so callers may pass any valid index.
    if (f.row() < top_ || f.row() >= top_ + window_.height()) return;
    const WindowAttributes& attrs = window_.attributes();
    std::uint8_t attr = index == current_ ? attrs.current : attrs.field;
    std::string shown = f.shown();
    for (int k = 0; k < static_cast<int>(shown.size()); ++k)
        window_.put(f.row() - top_, f.column() + k, static_cast<std::uint8_t>(shown[k]), attr);
}

void Form::place_cursor() {
    if (current_ < 0) return;
    const Field& f = field(current_);
    window_.place_cursor(f.row() - top_, f.column() + f.cursor_column());
}

void Form::show_description() {
    window_.set_prompt(current_ >= 0 ? std::string_view(field(current_).description())
                                     : std::string_view());
}

// The search starts beside from and does not wrap: -1 with step 1 finds the first enterable field,
// and -1 comes back when none is left.
int Form::next_enterable(int from, int step) const {
    for (int i = from + step; i >= 0 && i < field_count(); i += step)
        if (!field(i).display_only()) return i;
    return -1;
}

int Form::run() {
    result_.reset();
    if (current_ < 0) {
        int first = next_enterable(-1, 1);
        if (first >= 0) enter(first);
    }
    std::optional<int> result;
    while (!result) result = handle_key(screen_.read_key());
    // Done for every result, Esc's 0 included.
    write_back();
    return *result;
}

std::optional<int> Form::handle_key(int key) {
    if (telling_) {
        telling_ = false;
        show_description();
    }
    switch (key) {
        case key::esc:
            end_with(0);
            break;
        case key::enter: {
            int next = next_enterable(current_, 1);
            if (current_ >= 0 && next >= 0)
                move_to(next);
            else
                end_with(current_ + 1);
            break;
        }
        case key::down:
        case key::up: {
            int next = next_enterable(current_, key == key::down ? 1 : -1);
            if (current_ >= 0 && next >= 0) move_to(next);
            break;
        }
        case key::pgdn:
            page(1);
            break;
        case key::pgup:
            page(-1);
            break;
        case key::f1:
            screen_.show_help(0, 0);
            break;
        default:
            if (current_ < 0) break;
            field(current_).handle_key(key, screen_);
            paint_field(current_);
            place_cursor();
    }
    // Taken out and cleared, so the next key cannot return an old result.
    std::optional<int> result = result_;
    result_.reset();
    return result;
}

// The exit check of the current field. A refused value beeps and the field says why.
bool Form::check_current() {
    Field& f = field(current_);
    if (f.accept()) {
        paint_field(current_);
        // Display-only fields may show variables that the accepted value has just changed.
        refresh_display_only();
        return true;
    }
    screen_.beep();
    tell(f.refusal());
    return false;
}

void Form::tell(std::string_view text) {
    window_.set_prompt(text);
    telling_ = true;
}

void Form::end_with(int result) {
    if (current_ >= 0) {
        if (!check_current()) return;
        field(current_).leave(screen_);
    }
    result_ = result;
}

bool Form::move_to(int index) {
    if (index == current_) return true;
    if (current_ >= 0) {
        if (!check_current()) return false;
        field(current_).leave(screen_);
        window_.set_prompt({});
        int old = current_;
        // No field is current while the old one is repainted, which gives it the normal field
        // colour.
        current_ = -1;
        paint_field(old);
        refresh_display_only();
    }
    enter(index);
    return true;
}

void Form::enter(int index) {
    current_ = index;
    Field& f = field(index);
    f.enter(screen_);
    int height = window_.height();
    if (f.row() < top_ || f.row() >= top_ + height) {
        // Scrolls just far enough: with height 10 and top 0, a field on row 14 makes top 5 and
        // lands on the last line. The full paint also sets description and cursor.
        top_ = f.row() < top_ ? f.row() : f.row() - height + 1;
        paint();
        return;
    }
    paint_field(index);
    show_description();
    place_cursor();
}

void Form::page(int direction) {
    int height = window_.height();
    if (rows_ <= height) return;
    // The last page stays full: 30 rows in a window of 12 give tops 0, 12 and 18. The early return
    // above keeps the upper limit positive.
    int new_top = std::clamp(top_ + direction * height, 0, rows_ - height);
    if (new_top == top_) return;
    int target = -1;
    for (int i = 0; i < field_count() && target < 0; ++i)
        if (!field(i).display_only() && field(i).row() >= new_top &&
            field(i).row() < new_top + height)
            target = i;
    if (target < 0) return;
    int old_top = top_;
    // Set before moving so that enter() finds the target in view and does not scroll itself. A
    // refused value restores the old top, with nothing yet painted at the new one.
    top_ = new_top;
    if (!move_to(target)) {
        top_ = old_top;
        return;
    }
    paint();
}

void Form::refresh_display_only() {
    for (int i = 0; i < field_count(); ++i) {
        if (!field(i).display_only()) continue;
        field(i).paint_from_variable();
        paint_field(i);
    }
}

void Form::write_back() {
    for (auto& field : fields_) field->write_back();
}

}  // namespace varn

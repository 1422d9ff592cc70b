#pragma once
// A form field: its place and picture, its value text and cursor, and the binding to the
// program variable it edits. The field kinds (text_fields.h, number_fields.h) say what the
// keys do and how the value text maps to the variable.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "screen/text_screen.h"

namespace varn {

enum class FieldKind { text, date, letter, whole, money, grouped_money, decimal, label };

// A character array with room for its terminating NUL.
struct TextBuffer {
    char* data;
    std::size_t capacity;
};

// The variable a field edits, typed by its kind: made only by the binders below.
struct FieldBinding {
    FieldKind kind;
    std::variant<std::monostate, TextBuffer, std::string*, char*, std::int32_t*, float*> target;
    int value = 0;  // what a label field carries (a help link's page, a choice's number)
};

namespace bind {

FieldBinding text(char* buffer, std::size_t capacity);
template <std::size_t N>
FieldBinding text(char (&buffer)[N]) {
    return text(buffer, N);
}
FieldBinding text(std::string& value);  // as long as its data positions at most
FieldBinding date(std::string& value);  // a text field that takes only dates (text_fields.h)
FieldBinding letter(char& value);
FieldBinding whole(std::int32_t& value);
FieldBinding money(std::int32_t& cents);
FieldBinding grouped_money(std::int32_t& cents);
FieldBinding decimal(float& value);
// A field without a variable: a menu entry, a choice, a help link.
FieldBinding label(int value = 0);

}  // namespace bind

// Where a field stands and what it shows. Each data position is a column of the picture.
struct FieldLayout {
    int row = 0;
    int column = 0;
    std::string picture{};            // data positions hold '#'
    std::vector<int> data_columns{};  // picture columns of the data positions, in order
};

struct FieldDefinition {
    FieldLayout layout;
    FieldBinding binding{FieldKind::label, {}};
    std::string description{};
    std::string check{};
    bool display_only = false;
};

class Field {
  public:
    explicit Field(FieldDefinition definition);
    virtual ~Field() = default;

    int row() const { return definition_.layout.row; }
    int column() const { return definition_.layout.column; }
    int width() const { return static_cast<int>(definition_.layout.picture.size()); }
    int positions() const { return static_cast<int>(definition_.layout.data_columns.size()); }
    const std::string& picture() const { return definition_.layout.picture; }
    const std::string& description() const { return definition_.description; }
    const std::string& check() const { return definition_.check; }
    bool display_only() const { return definition_.display_only; }
    FieldKind kind() const { return definition_.binding.kind; }
    int value() const { return definition_.binding.value; }

    // The characters in the data positions; positions after its end show blanks.
    const std::string& value_text() const { return text_; }
    // The picture with the value text in its data positions.
    std::string shown() const;
    int cursor() const { return cursor_; }  // data position
    int cursor_column() const;              // column of the cursor within the picture

    // Fills the value text from the variable.
    void paint_from_variable();
    // Writes the value text into the variable: what the field shows is what the form keeps.
    // A value the field could not show whole is left as it is (see the kinds' store()).
    void write_back();

    virtual void enter(TextScreen& screen) { (void)screen; }
    virtual void handle_key(int key, TextScreen& screen) { (void)key, (void)screen; }
    // The exit check: false keeps the cursor in the field, and the prompt line says why.
    virtual bool accept() { return true; }
    virtual std::string_view refusal() const { return {}; }
    virtual void leave(TextScreen& screen) { (void)screen; }

  protected:
    virtual std::string load() const = 0;             // value text from the variable
    virtual void store(const std::string& text) = 0;  // value text into the variable
    const FieldBinding& binding() const { return definition_.binding; }

    std::string text_;
    int cursor_ = 0;

  private:
    FieldDefinition definition_;
};

// Whether the binding holds a variable of its kind with room for a field of that many data
// positions: a text array one more, a letter exactly one, a number at least one.
bool binding_fits(const FieldBinding& binding, int positions);

// The field of the kind its binding names.
std::unique_ptr<Field> make_field(FieldDefinition definition);

}  // namespace varn

#pragma once
// A form: literal text and fields built from form strings, shown in a window and edited with
// the keyboard until the user leaves it. The chooser (chooser.h) drives a form of label fields
// with its own keys through move_to() and the field accessors.
//
//   Form form(screen);
//   form.add("@p[13,0]Monthly Service Charge:");
//   form.add("@p[13,24]@fd2[@[8,#]]", {bind::money(charge), "Service charge", "(0,999999)"});
//   int result = form.execute({.row = 2, .column = 5, .frame = FrameStyle::form});
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "screen/field.h"
#include "screen/form_language.h"
#include "screen/text_screen.h"
#include "screen/window.h"

namespace varn {

// Where and how a form is shown: the frame's top-left corner; a height or width of 0 takes
// the form's extent. The title is set after placing, so it grows the frame upward.
struct Placement {
    int row = 0;
    int column = 0;
    FrameStyle frame = FrameStyle::form;
    int height = 0;
    int width = 0;
    std::string_view title{};
    int prompt_row = -1;  // see Window::set_prompt_row
};

class Form : public FormSink {
  public:
    explicit Form(TextScreen& screen, WindowAttributes attributes = {});
    ~Form() override;

    // Building. A malformed form string stops the program through the screen's fatal error.
    void add(std::string_view form_string, std::initializer_list<FormArg> args = {});
    void add(std::string_view form_string, std::span<const FormArg> args);
    void put_literal(int row, int column, std::uint8_t ch, std::uint8_t attr) override;
    void add_field(FieldDefinition definition) override;

    // The extent used: one more than the largest row and column written.
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    int field_count() const { return static_cast<int>(fields_.size()); }
    Field& field(int index) { return *fields_[index]; }
    const Field& field(int index) const { return *fields_[index]; }

    // The whole running sequence: frame, place, size, title, save, paint, edit, restore.
    // Returns the form result.
    int execute(const Placement& placement);

    // The steps, for callers that run the form their own way.
    TextScreen& screen() { return screen_; }
    Window& window() { return window_; }
    void show(const Placement& placement);  // frame, place, size, title, then show()
    void show();   // sizes the window to the extent unless sized, saves, paints
    int run();     // edits until Esc or Enter on the last field; writes back; the form result
    void close();  // restores the screen under the window
    void paint();  // field area, fields, scroll markers

    // Handles one key; returns the form result when the key ended the form. The key after a
    // refused value takes its message away and then acts as usual.
    std::optional<int> handle_key(int key);
    int current() const { return current_; }  // -1 before the editor starts
    // Makes field index current after the current field's exit check; false when refused.
    bool move_to(int index);
    // Shows the text on the prompt line until the next key, which then acts as usual.
    void tell(std::string_view text);
    int top() const { return top_; }  // first form row in view
    void write_back();

  private:
    struct Literal {
        std::uint8_t ch = ' ';
        std::uint8_t attr = 0;
        bool set = false;
    };

    void fatal(FormError error);
    bool check_current();
    void enter(int index);
    void page(int direction);
    void end_with(int result);
    int next_enterable(int from, int step) const;
    void paint_field(int index);
    void refresh_display_only();
    void place_cursor();
    void show_description();

    TextScreen& screen_;
    Window window_;
    FormPen pen_;
    int form_strings_ = 0;
    std::vector<std::vector<Literal>> literals_;
    std::vector<std::unique_ptr<Field>> fields_;
    int rows_ = 0;
    int columns_ = 0;
    int current_ = -1;
    int top_ = 0;
    bool telling_ = false;  // a message is up on the prompt line until the next key
    std::optional<int> result_;
};

}  // namespace varn

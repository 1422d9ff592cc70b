#pragma once
// The text and one-letter field kinds, and the line editing the decimal kind shares.
#include "screen/field.h"

namespace varn {

// Insert or overwrite typing, cursor keys, Backspace, Delete, and the line editors' Ctrl+K
// (clear to the end) and Ctrl+U (clear the whole value) over the value text; the cursor shape
// shows the Insert state while the field is current.
class LineEditField : public Field {
  public:
    using Field::Field;
    void enter(TextScreen& screen) override;
    void handle_key(int key, TextScreen& screen) override;
    void leave(TextScreen& screen) override;

  protected:
    virtual bool takes(int key) const { return key::is_printable(key); }

  private:
    void type(char c, bool insert);
    CursorShape found_shape_ = CursorShape::underline;
};

class TextField : public LineEditField {
  public:
    using LineEditField::LineEditField;

  protected:
    std::string load() const override;
    void store(const std::string& text) override;
};

// A text field of dates: it is left only with a day of the calendar as MM/DD/YY, with blanks,
// or with the value it was given, so an odd date of an old file is shown and kept as it stands.
class DateField : public TextField {
  public:
    using TextField::TextField;
    bool accept() override;
    std::string_view refusal() const override;
};

class LetterField : public Field {
  public:
    using Field::Field;
    void handle_key(int key, TextScreen& screen) override;
    void leave(TextScreen& screen) override;

  protected:
    std::string load() const override;
    void store(const std::string& text) override;
};

// A field without data positions: a menu entry, a pick-list choice, a help link.
class LabelField : public Field {
  public:
    using Field::Field;

  protected:
    std::string load() const override { return {}; }
    void store(const std::string&) override {}
};

}  // namespace varn

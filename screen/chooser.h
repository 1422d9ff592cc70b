#pragma once
// The chooser: the keys that move a highlight over the label fields of a form and choose one.
// Menus, pick lists and help links are each a form of label fields run by a chooser; the
// caller builds and shows the form, then either lets the chooser read keys until the user
// chooses or leaves, or hands it the keys it does not handle itself.
//
//   Form form(screen);
//   form.add_field(label_field(0, 0, " Bills ", 1));
//   form.add_field(label_field(1, 0, " Labels", 2));
//   form.show();
//   Chooser chooser(form, {.help_chapter = 4});
//   if (chooser.choose() == ChooserEvent::chosen) print(form.field(chooser.current()).value());
//   form.close();
//
// The keys: Up and Down one entry (round past either end with wrap), Home and End the first
// and last, PgUp and PgDn a page of rows, a letter or digit the next entry beginning with it,
// Enter chooses, Esc leaves, F1 asks the screen's help for (help_chapter, entry from 1).
#include <string_view>

#include "screen/field.h"
#include "screen/form.h"

namespace varn {

// What a key did.
enum class ChooserEvent {
    handled,  // moved the highlight, showed help, or nothing to do
    chosen,   // the current entry is chosen
    left,     // Esc
    other,    // a key the chooser has no use for, for the caller
};

// How entries are laid out: rows one below the other, or links flowing along lines (help
// pages), where Left and Right step along the text, Up and Down go to the link at the same
// place in the line above or below, and there is no paging.
enum class ChooserLayout { rows, links };

struct ChooserKeys {
    ChooserLayout layout = ChooserLayout::rows;
    bool wrap = false;            // Up and Down go round past either end (rows)
    bool letter_chooses = false;  // a first letter chooses its entry at once
    int help_chapter = 0;         // 0: F1 asks no help
    int help_paragraph = 0;       // 0: the current entry's number; else the one page of them all
};

class Chooser {
  public:
    // The form is shown and made of label fields; the first entry is current unless the
    // form has one already.
    explicit Chooser(Form& form, ChooserKeys keys = {});

    ChooserEvent handle_key(int key);
    // Reads keys until an entry is chosen or the user leaves: chosen or left.
    ChooserEvent choose();
    int current() const { return form_.current(); }  // from 0; -1 in a form without entries

  private:
    void step_rows(int step);

    Form& form_;
    ChooserKeys keys_;
};

// A field without data positions showing picture as it stands: a choice, a menu entry.
FieldDefinition label_field(int row, int column, std::string_view picture, int value,
                            std::string_view description = {});

// The search of a printable key in a list of label fields: the index of the next field after
// current, wrapping past the last and ending with current itself, whose picture's first letter
// or digit is the key (case ignored); -1 when none is.
int next_field_with_initial(const Form& form, int current, int pressed);

}  // namespace varn

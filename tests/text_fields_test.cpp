/*
 * Drives the text, letter and date fields of a form with single keys and checks what the field
 * shows, where the cursor stands and what reaches the bound variable. A test binds its variables
 * to a picture, sends keys through handle_key() and looks at the field while editing goes on. The
 * variables are mostly checked after write_back(), since that call stores what is still in the
 * field being edited.
 */
#include "screen/text_fields.h"

#include <gtest/gtest.h>

#include "testing/field_fixture.h"

namespace varn {
namespace {

class TextFieldTest : public testing::FieldFixture {
  protected:
    void press(std::initializer_list<int> pressed) {
        for (int k : pressed) form.handle_key(k);
    }
    // The cast keeps a byte above 127 from becoming a negative key code where char is signed.
    void type(std::string_view text) {
        for (char c : text) form.handle_key(static_cast<unsigned char>(c));
    }
    // Ends the editing first and then stores the values; -1 stands for an Esc that gave no result.
    int end_with_esc() {
        std::optional<int> result = form.handle_key(key::esc);
        form.write_back();
        return result.value_or(-1);
    }
};

TEST_F(TextFieldTest, OverwritingPastTheValueFillsTheGapWithBlanks) {
    char name[41] = "abcdefghij";
    open("@f[@[40,#]]", {bind::text(name)});
    // The value ends at position 9, so fourteen steps leave positions 10 to 13 empty; typing at 14
    // turns those four into blanks.
    for (int i = 0; i < 14; ++i) press({key::right});
    EXPECT_EQ(form.field(0).cursor(), 14);
    type("x");
    EXPECT_EQ(end_with_esc(), 0);
    EXPECT_STREQ(name, "abcdefghij    x");
}

TEST_F(TextFieldTest, InsertModePushesCharactersRightAndDropsTheLast) {
    char code[5] = "abcd";
    // A shape the field itself does not use, so that the last check can tell a restored shape from
    // one left behind.
    screen.set_cursor_shape(CursorShape::hidden);
    open("@f[####]", {bind::text(code)});
    EXPECT_EQ(screen.cursor_shape(), CursorShape::underline);
    press({key::right, key::insert});
    EXPECT_EQ(screen.cursor_shape(), CursorShape::half_block);
    // From position 1, X makes "abcd" into "aXbc" and Y makes that "aXYb": d and then c fall off
    // the end.
    type("XY");
    EXPECT_EQ(form.field(0).value_text(), "aXYb");
    EXPECT_EQ(screen.cursor_column(), 3 + 3);  // field area at column 3, third position
    end_with_esc();
    EXPECT_STREQ(code, "aXYb");
    EXPECT_EQ(screen.cursor_shape(), CursorShape::hidden);  // the shape the field found
    EXPECT_TRUE(screen.insert_on());  // the keyboard's state outlives the form
}

TEST_F(TextFieldTest, CursorKeysBackspaceAndDelete) {
    std::string text = "hello";
    open("@f[########]", {bind::text(text)});
    press({key::backspace});  // nothing on the first position
    EXPECT_EQ(form.field(0).value_text(), "hello");
    press({key::end});
    EXPECT_EQ(form.field(0).cursor(), 5);
    // Backspace at 5 removes the o, two steps left reach position 2, and Delete takes the l there:
    // "hello", "hell", "hel".
    press({key::backspace, key::left, key::left, key::del});
    EXPECT_EQ(form.field(0).value_text(), "hel");
    press({key::home, key::del});
    EXPECT_EQ(form.field(0).value_text(), "el");
    // Insert is off, so the letters overwrite "el" and fill all eight positions.
    type("abcdefgh");
    EXPECT_EQ(form.field(0).cursor(), 7);  // stays on the last position
    press({key::end, key::right});
    EXPECT_EQ(form.field(0).cursor(), 7);
    end_with_esc();
    EXPECT_EQ(text, "abcdefgh");
}

// Ctrl+K clears from the cursor to the end, Ctrl+U the whole value.
TEST_F(TextFieldTest, CtrlKAndCtrlUClearText) {
    char name[41] = "Brackenfold Pool Services, Inc.";
    open("@f[@[40,#]]", {bind::text(name)});
    // Typing overwrites the first three letters and leaves the rest of the old name for Ctrl+K to
    // clear.
    type("Ash");
    press({key::ctrl_k});
    EXPECT_EQ(form.field(0).value_text(), "Ash");
    EXPECT_EQ(form.field(0).cursor(), 3);
    press({key::ctrl_k, key::end});
    EXPECT_EQ(form.field(0).cursor(), 3);  // nothing past the value
    press({key::ctrl_u});
    EXPECT_EQ(form.field(0).value_text(), "");
    EXPECT_EQ(form.field(0).cursor(), 0);
    type("Ash Pools");
    press({key::home, key::ctrl_k});
    EXPECT_EQ(form.field(0).value_text(), "");
    type("Ash Pools");
    end_with_esc();
    EXPECT_STREQ(name, "Ash Pools");
}

// Whatever holds the value: a text the field cannot show whole is not cut by the form, and
// once edited it is what the field shows.
TEST_F(TextFieldTest, AValueLongerThanTheFieldIsKeptUnlessEdited) {
    std::string kept = "a value longer than eight";
    char kept_in_array[41] = "another value longer than eight";
    std::string edited = "a value longer than eight";
    char edited_in_array[41] = "another value longer than eight";
    open("@f[########]@f[########]@f[########]@f[########]",
         {bind::text(kept), bind::text(kept_in_array), bind::text(edited),
          bind::text(edited_in_array)});
    EXPECT_EQ(form.field(0).shown(), "a value ");
    EXPECT_EQ(form.field(1).shown(), "another ");
    // Passing through fields 0 and 1 without typing does not count as an edit, so their variables
    // keep the full text.
    press({key::down, key::down});
    // The edit works on the eight characters shown: X replaces the a of "a value ", and the
    // cut-off remainder is lost, while the trailing blank stays.
    type("X");
    press({key::down});
    type("Y");
    end_with_esc();
    EXPECT_EQ(kept, "a value longer than eight");
    EXPECT_STREQ(kept_in_array, "another value longer than eight");
    EXPECT_EQ(edited, "X value ");
    EXPECT_STREQ(edited_in_array, "Ynother ");
}

TEST_F(TextFieldTest, PictureLiteralsAreNeverTypedOver) {
    char year[3] = "93";
    open("@fd[ ## ]", {bind::text(year), "Like 88 for 1988"});
    EXPECT_EQ(form.field(0).shown(), " 93 ");
    // The first 8 replaces the 9 and the second the 3; the cursor then stays on the last digit
    // position instead of entering the blank, so the 9 gives "89".
    type("889");
    EXPECT_EQ(form.field(0).shown(), " 89 ");
    end_with_esc();
    EXPECT_STREQ(year, "89");
}

TEST_F(TextFieldTest, LetterKeepsItsCaseAndIsTakenWhenLeft) {
    char active = 'N';
    char quit = '\0';
    // Fields 0 and 2 share one variable, which lets the test see a change made in one appear in
    // the other.
    open("@f[#]@f[#]@fp[#]", {bind::letter(active), bind::letter(quit), bind::letter(active)});
    EXPECT_EQ(form.field(1).shown(), " ");  // NUL shows as a blank
    type("xy");
    EXPECT_EQ(form.field(0).value_text(), "y");
    EXPECT_EQ(form.field(0).cursor(), 0);
    // Leaving the field stores its letter at once, before any write_back().
    press({key::down});
    EXPECT_EQ(active, 'y');
    EXPECT_EQ(form.field(2).shown(), "y");  // the display-only copy is kept up to date
    EXPECT_EQ(form.handle_key(key::enter), 2);
    form.write_back();
    EXPECT_EQ(quit, '\0');  // an empty value leaves the variable as it was
}

TEST_F(TextFieldTest, LetterBackspaceDeleteCtrlKAndCtrlULeaveABlank) {
    // Backspace clears here even though the cursor is on the first position, where a text field
    // ignores it. The blank counts as a value and is stored, unlike the empty value of a NUL
    // letter.
    for (const int clearing : {key::backspace, key::del, key::ctrl_k, key::ctrl_u}) {
        SCOPED_TRACE(clearing);
        char answer = 'Y';
        Form letter(screen);
        letter.add("@f[#]", {bind::letter(answer)});
        letter.show();
        ASSERT_TRUE(letter.move_to(0));
        letter.handle_key(clearing);
        EXPECT_EQ(letter.field(0).value_text(), " ");
        letter.handle_key(key::esc);
        letter.write_back();
        EXPECT_EQ(answer, ' ');
    }
}

// A date field is left with a day of the calendar, with blanks, or with its value untouched; any
// other text beeps, says why, and keeps the cursor in the field.
TEST_F(TextFieldTest, DateFieldTakesOnlyDates) {
    // A null typed leaves the field untouched, while "" clears it and types nothing. So 13/45/94
    // passes as a stored value but is refused when typed, and 02/29 passes in 96, a leap year, but
    // not in 93.
    const struct {
        const char* stored;
        const char* typed;  // over the stored value, after Ctrl+U
        bool accepted;
    } cases[] = {
        {"        ", "03/15/93", true},  {"        ", "", true},
        {"        ", "   ", true},       {"13/45/94", nullptr, true},
        {"        ", "abc", false},      {"        ", "020794", false},
        {"03/15/93", "13/45/94", false}, {"        ", "02/29/93", false},
        {"        ", "02/29/96", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " " + (c.typed ? c.typed : "untouched"));
        std::string date = c.stored;
        std::string after;
        Form form_of_date(screen);
        // The second field gives Enter somewhere to go: current() is 1 after an accepted date and
        // 0 after a refused one.
        form_of_date.add("@f[@[8,#]]@f[#]", {bind::date(date), bind::text(after)});
        form_of_date.window().set_frame(FrameStyle::form);
        form_of_date.window().set_size(1, 40);
        form_of_date.show();
        ASSERT_TRUE(form_of_date.move_to(0));
        if (c.typed != nullptr) {
            form_of_date.handle_key(key::ctrl_u);
            for (const char ch : std::string(c.typed)) form_of_date.handle_key(ch);
        }
        // The screen and its count are shared by all the cases, so only the difference tells
        // whether this Enter beeped.
        const int beeps = screen.beep_count();
        form_of_date.handle_key(key::enter);
        EXPECT_EQ(form_of_date.current(), c.accepted ? 1 : 0);
        EXPECT_EQ(screen.beep_count(), beeps + (c.accepted ? 0 : 1));
        EXPECT_EQ(prompt_line().starts_with("Not a date: type it as MM/DD/YY."), !c.accepted);
        form_of_date.close();
    }
}

TEST_F(TextFieldTest, WrongVariablesAreReportedWhenTheFormIsBuilt) {
    // Throwing from the handler leaves add() at the point of the report, so each wrong binding can
    // be caught here and the next one tried.
    screen.set_fatal_error([](const std::string& message) { throw std::runtime_error(message); });
    char small[4] = "";
    char letter = 'a';
    // Four positions need five bytes with the closing NUL, one more than this array has.
    EXPECT_THROW(form.add("@f[####]", {bind::text(small)}), std::runtime_error);
    // A letter is a single character, so its picture must have exactly one position.
    EXPECT_THROW(form.add("@f[##]", {bind::letter(letter)}), std::runtime_error);
    EXPECT_THROW(form.add("@f[##]", {"text"}), std::runtime_error);
    std::int32_t number = 0;
    // The kind says letter but the pointer leads to a 32-bit number; the mismatch must be reported
    // before anything is written through it.
    FieldBinding mismatched{FieldKind::letter, &number};
    EXPECT_THROW(form.add("@f[#]", {mismatched}), std::runtime_error);
    EXPECT_EQ(number, 0);
    // A refused add() leaves no field behind in the form.
    EXPECT_EQ(form.field_count(), 0);
}

}  // namespace
}  // namespace varn

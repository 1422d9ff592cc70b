/*
 * Feeds key codes to the number fields of a form and checks the text shown, the exit result and
 * the variable left behind. Whole, money and grouped money fields work like a calculator: a number
 * and its sign change with each key and are redrawn from the right. Decimal fields are edited as
 * text from the left. A key goes through handle_key, which returns a value once the form may
 * close; write_back then stores what the fields hold. The range strings and the conversions
 * between numbers and text are tested directly at the end.
 */
#include "screen/number_fields.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "testing/field_fixture.h"

namespace varn {
namespace {

// Its helper drops what handle_key returns and looks at field 0 alone, so tests that care about
// the exit result or a second field send their keys themselves.
class NumberFieldTest : public testing::FieldFixture {
  protected:
    // What the field shows after each key.
    std::vector<std::string> type(std::initializer_list<int> keys_pressed) {
        std::vector<std::string> shown;
        for (int k : keys_pressed) {
            form.handle_key(k);
            shown.push_back(form.field(0).shown());
        }
        return shown;
    }
};

using Shown = std::vector<std::string>;

TEST_F(NumberFieldTest, MoneyIsTypedLikeACalculator) {
    std::int32_t cents = 0;
    open("@fd2[@[8,#]]", {bind::money(cents), "", "(-999999,999999)"});
    EXPECT_EQ(form.field(0).shown(), "    0.00");
    // Each digit multiplies the amount by ten and adds itself: 1, 12, 123 and 1234 cents.
    EXPECT_EQ(type({'1', '2', '3', '4'}), (Shown{"    0.01", "    0.12", "    1.23", "   12.34"}));
    // Backspace undoes the last digit (1234 becomes 123), minus flips the sign, and a space sets
    // the amount back to zero.
    EXPECT_EQ(type({key::backspace, '4', '-', key::space}),
              (Shown{"    1.23", "   12.34", "  -12.34", "    0.00"}));
    // Minus on a zero amount has to be remembered although an integer has no negative zero: it
    // shows as -0.00, and the 5 typed next makes it -5 cents.
    EXPECT_EQ(type({'-', '5'}), (Shown{"   -0.00", "   -0.05"}));
    EXPECT_EQ(screen.row_text(1).substr(3, 8), "   -0.05");
    EXPECT_EQ(screen.attr(1, 3), 112);
}

TEST_F(NumberFieldTest, MoneyFieldOfEightPositionsTakesSixDigits) {
    std::int32_t cents = 0;
    open("@f[@[8,#]]", {bind::money(cents)});
    // Digits beyond the sixth are ignored. Six digits and the point take seven of the eight
    // positions, and the first stays free for a minus sign.
    type({'9', '9', '9', '9', '9', '9', '9', '9'});
    EXPECT_EQ(form.field(0).shown(), " 9999.99");
    form.handle_key(key::esc);
    form.write_back();
    EXPECT_EQ(cents, 999999);
}

TEST_F(NumberFieldTest, LeavingShowing1234Stores1234) {
    std::int32_t cents = 7;
    open("@f[@[8,#]]", {bind::money(cents)});
    EXPECT_EQ(form.field(0).shown(), "    0.07");
    // The space clears the 0.07 first, so the four digits are the whole new amount.
    type({key::space, '1', '2', '3', '4'});
    // handle_key gives 1 when Enter closes the form, 0 when Esc does, and nullopt while the form
    // stays open.
    EXPECT_EQ(form.handle_key(key::enter), 1);
    EXPECT_EQ(cents, 1234);  // taken at the exit check, before the form writes back
}

TEST_F(NumberFieldTest, WholeNumberRules) {
    std::int32_t number = 0;
    open("@f[@[7,#]]", {bind::whole(number)});
    EXPECT_EQ(type({'5', '1', '2'}), (Shown{"      5", "     51", "    512"}));
    type({'3', '4', '5', '6'});
    EXPECT_EQ(form.field(0).shown(), " 512345");  // at most six digits in seven positions
    // Backspace on -0 removes the sign too, so the field ends at a plain 0.
    EXPECT_EQ(type({key::backspace, '-', '-', key::space, '-', key::backspace}),
              (Shown{"  51234", " -51234", "  51234", "      0", "     -0", "      0"}));
    // Cursor keys, Insert and letters change nothing, and the cursor stays on the last of the
    // seven positions, counted from 0.
    EXPECT_EQ(type({key::left, key::home, key::insert, 'a'}),
              (Shown{"      0", "      0", "      0", "      0"}));
    EXPECT_EQ(form.field(0).cursor(), 6);
}

TEST_F(NumberFieldTest, GroupedMoneyCountsItsCommas) {
    std::int32_t cents = 0;
    open("@f[@[9,#]]", {bind::grouped_money(cents)});
    // The seventh digit would make 12,345.67, which fills all nine positions and leaves none for a
    // sign, so it is ignored.
    EXPECT_EQ(type({'1', '2', '3', '4', '5', '6', '7'}),
              (Shown{"     0.01", "     0.12", "     1.23", "    12.34", "   123.45", " 1,234.56",
                     " 1,234.56"}));
    // The position kept free while typing is the one the minus sign takes.
    EXPECT_EQ(type({'-'}), (Shown{"-1,234.56"}));
    form.handle_key(key::esc);
    form.write_back();
    EXPECT_EQ(cents, -123456);
    // The space drops the minus sign along with the digits, so the nines build up a positive
    // amount.
    type({key::space, '9', '9', '9', '9', '9', '9', '9'});
    EXPECT_EQ(form.field(0).shown(), " 9,999.99");
}

TEST_F(NumberFieldTest, GroupedMoneyShowsUpTo99999Point99) {
    // A value that comes from the variable may also use the sign's position: 99,999.99 is exactly
    // nine characters wide, though typing would stop at 9,999.99.
    std::int32_t cents = 9999999;
    open("@f[@[9,#]]", {bind::grouped_money(cents)});
    EXPECT_EQ(form.field(0).shown(), "99,999.99");
}

// A value wider than its field is shown as marks, passes the exit check untouched and is
// never written back cut.
struct WideCase {
    const char* name;
    // The bind function is itself part of the case, so one test body serves each kind of field.
    FieldBinding (*binding)(std::int32_t&);
    const char* form_string;
    std::int32_t value;
};

// Shown in test lists and failures in place of the bytes of the case.
void PrintTo(const WideCase& c, std::ostream* out) {
    *out << c.name;
}

// Takes the parameter through WithParamInterface because NumberFieldTest already brings in the
// test base class; TestWithParam would add a second one.
class WideValueTest : public NumberFieldTest, public ::testing::WithParamInterface<WideCase> {};

TEST_P(WideValueTest, ShownAsMarksAndKeptWhole) {
    std::int32_t value = GetParam().value;
    open(GetParam().form_string, {GetParam().binding(value)});
    EXPECT_EQ(form.field(0).shown(), std::string(form.field(0).positions(), '*'));
    EXPECT_EQ(form.handle_key(key::enter), 1);
    form.write_back();
    EXPECT_EQ(value, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WideValueTest,
    ::testing::Values(WideCase{"Whole", bind::whole, "@f[#####]", 123456},
                      WideCase{"NegativeWhole", bind::whole, "@f[#####]", -12345},
                      WideCase{"Money", bind::money, "@f[@[8,#]]", 10000000},
                      WideCase{"GroupedMoney", bind::grouped_money, "@f[@[9,#]]", 10000000},
                      WideCase{"NegativeGroupedMoney", bind::grouped_money, "@f[@[9,#]]",
                               -9999999}));

// The cursor of a calculator field stands at its end: Ctrl+K and Ctrl+U both clear the number,
// and the digits typed next are the whole new value.
TEST_F(NumberFieldTest, CtrlKAndCtrlUClearACalculatorField) {
    const struct {
        const char* what;
        FieldBinding (*binding)(std::int32_t&);
        const char* form_string;
        std::int32_t value;
        const char* cleared;
    } kinds[] = {
        {"whole", bind::whole, "@f[#####]", 4321, "    0"},
        {"money", bind::money, "@f[@[8,#]]", -12345, "    0.00"},
        {"grouped money", bind::grouped_money, "@f[@[9,#]]", 123456, "     0.00"},
        {"shown as marks", bind::grouped_money, "@f[@[9,#]]", 10000000, "     0.00"},
    };
    // Each pair of kind and key gets its own variable and form, so no sign, digit or cursor
    // position carries over from the pair before.
    for (const auto& kind : kinds) {
        for (const int clearing : {key::ctrl_k, key::ctrl_u}) {
            SCOPED_TRACE(std::string(kind.what) +
                         (clearing == key::ctrl_k ? " Ctrl+K" : " Ctrl+U"));
            std::int32_t value = kind.value;
            Form number(screen);
            number.add(kind.form_string, {kind.binding(value)});
            number.show();
            ASSERT_TRUE(number.move_to(0));
            number.handle_key(clearing);
            EXPECT_EQ(number.field(0).shown(), kind.cleared);
            // A digit left behind would show up here: -12345 followed by 7 would give -123457
            // instead of 7. The stored 7 means 0.07 in the money kinds.
            number.handle_key('7');
            EXPECT_EQ(number.handle_key(key::esc), 0);
            number.write_back();
            EXPECT_EQ(value, 7);
        }
    }
}

// The marks hold no digits to build on, so the first key replaces the hidden number: the result is
// 4, with nothing of 12345678 kept. Without such an edit the wide value would stay as it was.
TEST_F(NumberFieldTest, EditingAValueWiderThanTheFieldStartsFromZero) {
    std::int32_t number = 12345678;
    open("@f[#####]", {bind::whole(number)});
    EXPECT_EQ(type({'4'}), (Shown{"    4"}));
    form.handle_key(key::esc);
    form.write_back();
    EXPECT_EQ(number, 4);
}

TEST_F(NumberFieldTest, RefusedValueBeepsAndKeepsTheFormOpenAlsoOnEsc) {
    std::int32_t cents = 500;
    open("@fd2[@[8,#]]", {bind::money(cents), "Service charge", "(0,999999)"});
    // Turns 5.00 into -5.00, which is below the low bound of 0.
    type({'-'});
    // Esc: refused; the message stays until a key, and that key ('-') then acts as usual.
    EXPECT_EQ(form.handle_key(key::esc), std::nullopt);
    EXPECT_EQ(screen.beep_count(), 1);
    EXPECT_EQ(prompt_line().substr(0, 19), "Number out of range");
    // This one key both removes the message and flips the sign back, which brings the amount into
    // range again, so the next Esc is accepted.
    EXPECT_EQ(form.handle_key('-'), std::nullopt);
    // The comparison covers the 19 characters of the message, so the blanks after the prompt prove
    // that none of it is left.
    EXPECT_EQ(prompt_line().substr(0, 19), "Service charge     ");
    EXPECT_EQ(form.field(0).shown(), "    5.00");
    EXPECT_EQ(form.handle_key(key::esc), 0);
    EXPECT_EQ(cents, 500);
}

TEST_F(NumberFieldTest, OutOfRangeMessageShowsUntilAKey) {
    std::int32_t cents = 0;
    std::string prompt_when_key_read;
    // run() reads its own keys, so the only moment to look at the screen while the message is up
    // is inside next_key.
    struct Probe : KeySource {
        std::function<int()> next;
        int next_key() override { return next(); }
    } probe;
    TextScreen probed(probe);
    Form probed_form(probed);
    probed_form.add("@fd2[@[8,#]]", {bind::money(cents), "Charge", "(0,999999)"});
    probed_form.window().set_frame(FrameStyle::form);
    probed_form.window().set_size(1, 30);
    probed_form.show();
    std::vector<int> script = {'5', '-', key::esc, key::space, key::esc};
    std::size_t next = 0;
    // The function is empty until this point, and calling it then would throw, so it must be set
    // before run() asks for a key.
    probe.next = [&] {
        // Keys 0 to 2 are 5, minus and the refused Esc, so the request for key 3 comes while the
        // message is showing. That space then resets the amount to 0, and the last Esc is
        // accepted. A further request would make script.at throw.
        if (next == 3) prompt_when_key_read = probed.row_text(3).substr(1, 19);
        return script.at(next++);
    };
    EXPECT_EQ(probed_form.run(), 0);
    EXPECT_EQ(prompt_when_key_read, "Number out of range");
    EXPECT_EQ(probed.row_text(3).substr(1, 19), "Charge             ");
    EXPECT_EQ(probed.beep_count(), 1);
}

TEST_F(NumberFieldTest, WholeNumberBeyond32BitsIsRefused) {
    std::int32_t number = 0;
    open("@f[@[11,#]]", {bind::whole(number)});
    // Ten digits fit the field, but 9999999999 is above 2147483647, the largest value the variable
    // can hold. The field refuses it although no check string was given.
    type({'9', '9', '9', '9', '9', '9', '9', '9', '9', '9'});
    EXPECT_EQ(form.handle_key(key::enter), std::nullopt);
    EXPECT_EQ(screen.beep_count(), 1);
    EXPECT_EQ(number, 0);
}

TEST_F(NumberFieldTest, DecimalShowsSixDecimalsCutToItsPositions) {
    float rate = 0.06375f;
    open("@f[######]", {bind::decimal(rate)});
    // Six decimals give 0.063750, and the first six characters are kept without rounding; rounding
    // would show 0.0638.
    EXPECT_EQ(form.field(0).shown(), "0.0637");
    EXPECT_EQ(form.handle_key(key::esc), 0);
    form.write_back();
    EXPECT_FLOAT_EQ(rate, 0.0637f);  // what the field shows is what the form keeps
}

TEST_F(NumberFieldTest, DecimalTooWideForItsFieldIsShownAsMarksAndKept) {
    float rate = 3.4e38f;
    // Cutting -123456.000000 to six characters would lose a digit before the point and show
    // -12345, a different number, so marks are shown instead.
    float edited = -123456.0f;
    open("@f[######]@f[######]", {bind::decimal(rate), bind::decimal(edited)});
    EXPECT_EQ(form.field(0).shown(), "******");
    EXPECT_EQ(form.field(1).shown(), "******");
    form.handle_key(key::down);
    // Typing over the marks starts from an empty field: no mark is left to be read.
    form.handle_key(key::right);
    form.handle_key('5');
    EXPECT_EQ(form.field(1).shown(), "5     ");
    EXPECT_EQ(form.handle_key(key::esc), 0);
    form.write_back();
    // The first field was not edited and keeps its exact value, while the second takes the 5 typed
    // over its marks.
    EXPECT_EQ(rate, 3.4e38f);
    EXPECT_EQ(edited, 5.0f);
}

TEST_F(NumberFieldTest, DecimalTakesDigitsMinusAndPointOnly) {
    float rate = 0.06f;
    open("@f[######]", {bind::decimal(rate)});
    EXPECT_EQ(form.field(0).shown(), "0.0600");
    // Three steps right put the cursor on the 6 of 0.0600. The refused keys do not move it, so the
    // 7 overwrites that 6.
    type({key::right, key::right, key::right, 'x', 'A', ' ', '7'});
    EXPECT_EQ(form.field(0).shown(), "0.0700");
    form.handle_key(key::esc);
    form.write_back();
    EXPECT_FLOAT_EQ(rate, 0.07f);
}

// A new rate typed after Ctrl+U, or after Ctrl+K on its first position, is the rate, with no
// digits of the old one left after it; Ctrl+K further on keeps what is before the cursor.
TEST_F(NumberFieldTest, DecimalCtrlKAndCtrlUClearAsInAText) {
    // The field starts as 0.0637. Typing .07 over it without clearing would leave .07637, and in
    // the third case the 7 alone would give 0.0737.
    const struct {
        std::vector<int> keys;
        float stored;
    } cases[] = {
        {{key::ctrl_u, '.', '0', '7'}, 0.07f},
        {{key::ctrl_k, '.', '0', '7'}, 0.07f},
        {{key::right, key::right, key::right, key::ctrl_k, '7'}, 0.07f},
        {{key::end, key::ctrl_u, '.', '0', '5'}, 0.05f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        float rate = 0.0637f;
        Form decimal(screen);
        decimal.add("@f[######]", {bind::decimal(rate)});
        decimal.show();
        ASSERT_TRUE(decimal.move_to(0));
        for (const int k : c.keys) decimal.handle_key(k);
        decimal.handle_key(key::esc);
        decimal.write_back();
        EXPECT_FLOAT_EQ(rate, c.stored);
    }
}

TEST_F(NumberFieldTest, DecimalTextThatIsNoNumberLeavesTheVariable) {
    float rate = 0.06f;
    open("@f[######]", {bind::decimal(rate)});
    // The first two keys overwrite "0." with "-.", and Del then removes the four digits after
    // them; the two extra presses have nothing left to delete.
    type({'-', '.', key::del, key::del, key::del, key::del, key::del, key::del});
    EXPECT_EQ(form.field(0).value_text(), "-.");
    form.handle_key(key::esc);
    form.write_back();
    EXPECT_EQ(rate, 0.06f);
}

struct RangeCase {
    const char* name;
    // A list of (low,high) ranges with both bounds included. A missing bound is open, and a value
    // passes if one of the ranges holds it: with (,10)(20,30), 15 is refused and 30 accepted. An
    // empty string accepts any value.
    const char* check;
    long long value;
    bool accepted;
};

// Shown in test lists and failures in place of the bytes of the case.
void PrintTo(const RangeCase& c, std::ostream* out) {
    *out << c.name;
}

class RangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeTest, CheckStrings) {
    EXPECT_EQ(in_ranges(GetParam().check, GetParam().value), GetParam().accepted)
        << GetParam().check << " " << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, RangeTest,
    ::testing::Values(RangeCase{"BelowTheLowBound", "(0,999999)", -1, false},
                      RangeCase{"TheLowBound", "(0,999999)", 0, true},
                      RangeCase{"TheHighBound", "(0,999999)", 999999, true},
                      RangeCase{"AboveTheHighBound", "(0,999999)", 1000000, false},
                      RangeCase{"NegativeLowBound", "(-500,)", -5, true},
                      RangeCase{"BelowANegativeLowBound", "(-500,)", -501, false},
                      RangeCase{"OpenLowBound", "(,10)(20,30)", -99999, true},
                      RangeCase{"BetweenTwoRanges", "(,10)(20,30)", 15, false},
                      RangeCase{"InTheSecondRange", "(,10)(20,30)", 30, true},
                      RangeCase{"NoBounds", "(,)", 123, true},
                      RangeCase{"NoCheckString", "", -7, true},
                      RangeCase{"BlanksInABound", "( 1 , 5 )", 5, true},
                      RangeCase{"AboveABoundWithBlanks", "( 1 , 5 )", 6, false}));

TEST(NumberTextTest, FormatsAndReadsBack) {
    EXPECT_EQ(number_text(5, NumberStyle::money, 8), "    0.05");
    EXPECT_EQ(number_text(-5, NumberStyle::money, 8), "   -0.05");
    // Money is passed in cents, and the text is padded on the left to the width given: 13
    // characters in 14 positions here.
    EXPECT_EQ(number_text(-123456789, NumberStyle::grouped_money, 14), " -1,234,567.89");
    EXPECT_EQ(number_text(-42, NumberStyle::whole, 4), " -42");
    // A number too wide for its positions gives an empty text, not a cut one.
    EXPECT_EQ(number_text(12345, NumberStyle::whole, 4), "");
    // Blanks, commas and the point are skipped, so the result is in cents again. Text without
    // digits gives nullopt, which keeps it apart from a real zero.
    EXPECT_EQ(number_value(" -1,234,567.89"), -123456789);
    EXPECT_EQ(number_value("  -0"), 0);
    EXPECT_EQ(number_value("    "), std::nullopt);
    EXPECT_EQ(number_value("***"), std::nullopt);
}

}  // namespace
}  // namespace varn

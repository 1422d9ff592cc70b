/*
 * Drives forms with scripted keys on an in-memory screen and checks the cells drawn, the result
 * and the values written back to the bound variables. A form is built by adding format strings
 * with bindings. Some tests then run it whole with execute, which returns 0 for Esc or the ordinal
 * of the field where Enter ended it. Others call show, move_to and handle_key themselves, so that
 * scrolling and refused values can be checked between keys. Where the picture matters, the key
 * source also records the screen each time a key is awaited.
 */
#include "screen/form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/screen_shots.h"

namespace varn {
namespace {

// The form is bound to these members, so a Sample has to live as long as its form. Money is held
// in hundredths: 1234 shows as 12.34 and 123456 as 1,234.56. The name has room for the field's 12
// characters and a closing zero.
struct Sample {
    char name[13] = "Smith";
    char active = 'Y';
    std::int32_t count = 42;
    std::int32_t charge = 1234;
    std::int32_t amount = 123456;
    float rate = 0.06f;
    std::int32_t number = 17;
};

// Labels stand at column 0 and fields at column 8 of the same row. The order in which fields are
// added is the order the cursor visits them, so two downs from the name reach the count. Number is
// display-only and is never entered.
void build_sample(Form& form, Sample& s) {
    // The character \a has the code 7, which is the attribute the label is then drawn in.
    form.add("@p[0,0]@c[\a]Name:");
    form.add("@p[1,0]Active:");
    form.add("@p[2,0]Count:");
    form.add("@p[3,0]Charge:");
    form.add("@p[4,0]Amount:");
    form.add("@p[5,0]Rate:");
    form.add("@p[6,0]Number:");
    form.add("@p[0,8]@fd[@[12,#]]", {bind::text(s.name), "Customer name"});
    form.add("@p[1,8]@fd[#]", {bind::letter(s.active), "Y or N"});
    form.add("@p[2,8]@fd2[@[7,#]]", {bind::whole(s.count), "How many", "(0,999999)"});
    form.add("@p[3,8]@fd2[@[8,#]]", {bind::money(s.charge), "Monthly charge", "(0,999999)"});
    form.add("@p[4,8]@f[@[9,#]]", {bind::grouped_money(s.amount)});
    form.add("@p[5,8]@fd[######]", {bind::decimal(s.rate), "Tax rate"});
    form.add("@p[6,8]@fp[#####]", {bind::whole(s.number)});
}

TEST(FormTest, GoldenScreenOfAFormInAFormFrame) {
    testing::WatchedKeys keys;
    TextScreen screen(keys);
    keys.watch(screen);
    // Fills the screen with a pattern the form does not use, so that a stray cell, or one not
    // restored on closing, shows up.
    screen.fill(0, 0, 25, 80, 0xB0, 0x13);
    const ScreenImage before = screen.image();
    Sample s;
    Form form(screen);
    build_sample(form, s);
    keys.press({key::down, key::down, key::esc});
    // Row 2 is the line just above the data. With a title that line is the rule under it, so the
    // title takes row 1 and the top border row 0; without one, as in the next test, it is the top
    // border itself.
    EXPECT_EQ(
        form.execute({.row = 2, .column = 10, .frame = FrameStyle::form, .title = "CUSTOMER"}), 0);
    ASSERT_EQ(keys.shots.size(), 3u);
    const ScreenImage& seen = keys.shots[2];  // on the third field, waiting for Esc

    const std::string shade(80, '\xB0');
    // Ten columns of background, 24 of form and 46 more of background make up the 80.
    auto framed = [&](const std::string& inside) {
        return std::string(10, '\xB0') + inside + std::string(46, '\xB0');
    };
    // The left border, a marker column and an inner bar come before 20 columns of text, so form
    // column 0 is screen column 13.
    auto area = [&](const std::string& text) {
        return framed("\xB3 \xB3" + text + std::string(20 - text.size(), ' ') + "\xBA");
    };
    const std::string rule = "\xC3" + std::string(22, '\xC4') + "\xB6";
    // The border and the title are separate literals because C is a hex digit and would be read as
    // part of the \xB3 escape.
    std::vector<std::string> expected = {
        framed("\xDA" + std::string(22, '\xC4') + "\xB7"),
        framed("\xB3"
               "CUSTOMER              \xBA"),
        framed(rule),
        area("Name:   Smith"),
        area("Active: Y"),
        area("Count:       42"),
        area("Charge:    12.34"),
        area("Amount:  1,234.56"),
        area("Rate:   0.0600"),
        area("Number:    17"),
        framed(rule),
        framed("\xB3"
               "How many              \xBA"),
        framed("\xD4" + std::string(22, '\xCD') + "\xBC"),
    };
    while (expected.size() < 25) expected.push_back(shade);
    for (int r = 0; r < 25; ++r)
        EXPECT_EQ(testing::text_at(seen, r, 0, 80), expected[r]) << "row " << r;

    auto attr_at = [&](int row, int column) { return testing::attr_at(seen, row, column); };
    // The count is form row 2, column 8, which is screen row 3 + 2 = 5 and column 13 + 8 = 21, and
    // it is 7 wide. The current field has attribute 112, or 0x70, and the others have 7.
    for (int c = 21; c < 28; ++c) EXPECT_EQ(attr_at(5, c), 112) << "current field, column " << c;
    for (int c = 21; c < 33; ++c) EXPECT_EQ(attr_at(3, c), 7) << "name field, column " << c;
    EXPECT_EQ(attr_at(6, 21), 7);
    EXPECT_EQ(attr_at(9, 25), 7);
    EXPECT_EQ(attr_at(3, 13), 7);    // literal text in the attribute of @c
    EXPECT_EQ(attr_at(0, 10), 7);    // the frame in the window attribute
    EXPECT_EQ(attr_at(0, 9), 0x13);  // outside the window, untouched
    EXPECT_EQ(seen.cursor_row, 5);
    EXPECT_EQ(seen.cursor_column, 27);  // the number field's last data position

    // Closing restores everything under the form.
    EXPECT_TRUE(testing::same_cells(screen.image(), before));
}

TEST(FormTest, AttributesPassThroughTheTranslationTable) {
    testing::WatchedKeys keys;
    TextScreen screen(keys);
    keys.watch(screen);
    // The two attributes are swapped, so one translated twice would come out unchanged and fail
    // the checks.
    screen.set_translation(0x07, 0x70);
    screen.set_translation(0x70, 0x07);
    Sample s;
    Form form(screen);
    build_sample(form, s);
    keys.press({key::esc});
    form.execute({.row = 0, .column = 0, .frame = FrameStyle::form});
    ASSERT_EQ(keys.shots.size(), 1u);
    const ScreenImage& seen = keys.shots[0];
    EXPECT_EQ(testing::attr_at(seen, 1, 11), 0x07);  // current field: name
    EXPECT_EQ(testing::attr_at(seen, 2, 11), 0x70);  // another field
    EXPECT_EQ(testing::attr_at(seen, 1, 3), 0x70);   // literal text
    EXPECT_EQ(testing::attr_at(seen, 0, 0), 0x70);   // frame
}

// The customer form's shape: sixteen fields to enter, then a display-only seventeenth.
class FormResultTest : public ::testing::Test {
  protected:
    // The screen reads from keys and the form draws on the screen, so the members are declared in
    // that order. The body runs after texts and number are built, though they are declared below
    // the form.
    FormResultTest() : screen(keys), form(screen) {
        for (int i = 0; i < 16; ++i)
            form.add("@p[%d,0]@fd[@[10,#]]", {i, bind::text(texts[i]), "text"});
        form.add("@p[0,39]@fp[######]", {bind::whole(number)});
    }

    ScriptedKeys keys;
    TextScreen screen;
    Form form;
    std::string texts[16];
    std::int32_t number = 12;
};

TEST_F(FormResultTest, EnterOnTheLastEnterableFieldGivesItsOrdinal) {
    // Fifteen Enters move on one field each and the sixteenth ends the form. The result counts
    // from 1, and the display-only seventeenth field is never reached.
    for (int i = 0; i < 16; ++i) keys.press(key::enter);
    EXPECT_EQ(form.execute({.row = 1, .column = 1}), 16);
    EXPECT_EQ(keys.remaining(), 0u);
}

TEST_F(FormResultTest, EscGivesZeroAndStillWritesBack) {
    keys.type("first");
    // Down goes to the second field, the first up goes back, the second up stays there, and the
    // last down leads to the second field again, where "second" is typed.
    keys.press({key::down, key::up, key::up, key::down});
    keys.type("second");
    keys.press(key::esc);
    EXPECT_EQ(form.execute({.row = 1, .column = 1}), 0);
    EXPECT_EQ(texts[0], "first");
    EXPECT_EQ(texts[1], "second");
    EXPECT_EQ(texts[2], "");
}

TEST_F(FormResultTest, DownStaysOnTheLastFieldAndF1AsksForChapterZero) {
    std::vector<std::pair<int, int>> asked;
    screen.set_help([&](int chapter, int paragraph) {
        asked.emplace_back(chapter, paragraph);
        return 0;
    });
    // Fifteen downs reach the last field; the other five neither leave it nor end the form. The
    // 'z' landing in texts[15] shows that help and the page keys also leave the cursor there.
    for (int i = 0; i < 20; ++i) keys.press(key::down);
    keys.press({key::f1, key::pgdn, key::pgup, 'z', key::enter});
    EXPECT_EQ(form.execute({.row = 1, .column = 1}), 16);
    EXPECT_EQ(texts[15], "z");
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 0}}));
}

TEST(FormTest, DisplayOnlyFieldsAreSkipped) {
    ScriptedKeys keys{key::down, 'b', key::up, 'a', key::down, key::enter};
    TextScreen screen(keys);
    char a = ' ', shown = 'x', b = ' ';
    Form form(screen);
    form.add("@f[#]@fp[#]@f[#]", {bind::letter(a), bind::letter(shown), bind::letter(b)});
    // The cursor jumps over the middle field in both directions, but that field still counts in
    // the ordinal, so Enter on the second enterable field gives 3 and not 2.
    EXPECT_EQ(form.execute({.frame = FrameStyle::single}), 3);
    EXPECT_EQ(a, 'a');
    EXPECT_EQ(b, 'b');
    EXPECT_EQ(shown, 'x');
}

TEST(FormTest, PageKeysScrollATallFormByOneWindowHeight) {
    ScriptedKeys keys;
    TextScreen screen(keys);
    std::string texts[10];
    Form form(screen);
    for (int i = 0; i < 10; ++i) form.add("@p[%d,0]@f[##]", {i, bind::text(texts[i])});
    form.window().set_frame(FrameStyle::form);
    form.window().place(0, 0);
    // The size is that of the data area alone: four of the ten rows show at once, so the top row
    // can be at most 10 - 4 = 6.
    form.window().set_size(4, 10);
    form.show();
    form.move_to(0);
    // Reads the column between the left border and the inner bar, where an up or down arrow tells
    // that more rows lie beyond that edge.
    auto marker = [&](int row) { return screen.cell(1 + row, 1).ch; };
    EXPECT_EQ(marker(0), ' ');
    EXPECT_EQ(marker(3), 0x1F);

    form.handle_key(key::pgdn);
    EXPECT_EQ(form.top(), 4);
    EXPECT_EQ(form.current(), 4);
    EXPECT_EQ(marker(0), 0x1E);
    EXPECT_EQ(marker(3), 0x1F);

    // A full page from 4 would give 8, so the top stops at 6; the next PgDn then changes nothing.
    // PgUp counts from there, to 6 - 4 = 2.
    form.handle_key(key::pgdn);
    EXPECT_EQ(form.top(), 6);
    EXPECT_EQ(form.current(), 6);
    EXPECT_EQ(marker(3), ' ');
    form.handle_key(key::pgdn);
    EXPECT_EQ(form.top(), 6);

    form.handle_key(key::pgup);
    EXPECT_EQ(form.top(), 2);
    EXPECT_EQ(form.current(), 2);
    for (int i = 0; i < 4; ++i) form.handle_key(key::down);
    EXPECT_EQ(form.current(), 6);
    EXPECT_EQ(form.top(), 3);  // scrolled just far enough to show the current field
    form.handle_key('q');
    // Field 6 with top 3 is the fourth visible row, on screen row 1 + 3 = 4, and its text starts
    // at column 3.
    EXPECT_EQ(screen.row_text(4).substr(3, 2), "q ");
}

TEST(FormTest, ARefusedValueHoldsTheCursorAndTheViewOnEveryMove) {
    ScriptedKeys keys;
    TextScreen screen(keys);
    std::int32_t number = 5;
    std::string texts[9];
    Form form(screen);
    form.add("@fd2[###]", {bind::whole(number), "Number", "(0,99)"});
    for (int i = 1; i < 10; ++i) form.add("@p[%d,0]@f[##]", {i, bind::text(texts[i - 1])});
    form.window().set_frame(FrameStyle::form);
    form.window().set_size(4, 10);
    form.show();
    form.move_to(0);
    // The minus turns 5 into -5, below the allowed 0 to 99, so every move is refused until the
    // sign is changed back.
    form.handle_key('-');
    for (int move : {key::down, key::enter, key::pgdn}) {
        EXPECT_EQ(form.handle_key(move), std::nullopt);
        EXPECT_EQ(form.current(), 0);
        EXPECT_EQ(form.top(), 0);
        form.handle_key('7');  // takes the message away, then acts in the field
    }
    // One beep for each refused move; the digits held back by the full field add none.
    EXPECT_EQ(screen.beep_count(), 3);
    EXPECT_EQ(form.field(0).shown(), "-57");  // the full rule held the later 7s back
    // The minus works as a switch even in a full field: -57 becomes 57, and PgDn is then accepted
    // and the value written back.
    form.handle_key('-');
    form.handle_key(key::pgdn);
    EXPECT_EQ(form.current(), 4);
    EXPECT_EQ(number, 57);
}

TEST(FormTest, OnlyTheFormFrameHasAPromptLine) {
    for (FrameStyle style :
         {FrameStyle::list, FrameStyle::single, FrameStyle::double_line, FrameStyle::none}) {
        ScriptedKeys keys;
        TextScreen screen(keys);
        char letter = 'a';
        Form form(screen);
        form.add("@p[0,0]@fd[#]", {bind::letter(letter), "Described"});
        form.window().set_frame(style);
        form.show();
        form.move_to(0);
        // The description may not appear on any row, not just where the prompt line would be.
        for (const std::string& row : screen.row_texts())
            EXPECT_EQ(row.find("Described"), std::string::npos) << static_cast<int>(style);
    }
}

TEST(FormTest, WindowIsTheExtentCutAtTheScreenEdge) {
    ScriptedKeys keys{key::esc};
    TextScreen screen(keys);
    Form form(screen);
    form.add("@p[30,70]0123456789@p[2,3]x");
    // The farthest text starts at row 30, column 70 and is ten wide, hence 31 rows and 80 columns.
    // Placed at row 20, column 5, only 25 - 20 = 5 rows and 80 - 5 = 75 columns fit.
    EXPECT_EQ(form.rows(), 31);
    EXPECT_EQ(form.columns(), 80);
    form.window().place(20, 5);
    form.show();
    EXPECT_EQ(form.window().height(), 5);
    EXPECT_EQ(form.window().width(), 75);
    // With no frame set there is no border to add: form row 2, column 3 lands at 20 + 2 and 5 + 3.
    EXPECT_EQ(screen.cell(22, 8).ch, 'x');
}

}  // namespace
}  // namespace varn

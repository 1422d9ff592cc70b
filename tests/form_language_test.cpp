/*
 * Checks the notation that forms are written in: a string with @ codes and printf conversions is
 * read into positioned characters and field definitions. The reader sends its results to a sink,
 * here one that records them, and keeps its position and attribute in a pen, so one string goes on
 * where the last one stopped. The remaining tests cover the error each malformed string gives and
 * how a form reports it.
 */
#include "screen/form_language.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "screen/form.h"

namespace varn {
namespace {

// Stands in for a screen: it keeps what the reader sends, so that tests can ask for it by row and
// column.
struct Recorder : FormSink {
    void put_literal(int row, int column, std::uint8_t ch, std::uint8_t attr) override {
        // A later character at the same place replaces the earlier one, as on a screen.
        cells[{row, column}] = Cell{ch, attr};
    }
    void add_field(FieldDefinition definition) override { fields.push_back(std::move(definition)); }

    // The characters of one row from a column, up to the first column never written.
    std::string text(int row, int column) const {
        std::string s;
        // The map is sorted by row and then column, so stepping the iterator and the column
        // together ends at the first gap or at the end of the row.
        for (auto it = cells.find({row, column});
             it != cells.end() && it->first.first == row && it->first.second == column;
             ++it, ++column)
            s += static_cast<char>(it->second.ch);
        return s;
    }

    // Asking for a cell never written adds an empty one, which text would then take as written;
    // ask only for cells that a string has set.
    std::uint8_t attr(int row, int column) { return cells[{row, column}].attr; }

    std::map<std::pair<int, int>, Cell> cells;
    std::vector<FieldDefinition> fields;
};

FormError read(Recorder& sink, FormPen& pen, std::string_view s,
               std::initializer_list<FormArg> args) {
    return read_form_string(s, std::span<const FormArg>(args.begin(), args.size()), pen, sink);
}

TEST(FormLanguageTest, LiteralsPositionsAndAttributesCarryAcrossStrings) {
    Recorder sink;
    FormPen pen;
    // The attribute is the byte between the brackets itself, so this sets the character '1', not
    // the number 1. Then come five spaces from column 0.
    ASSERT_EQ(read(sink, pen, "@c[1]@[5, ]", {}), FormError::ok);
    // A single number in @p is a column, and the row stays. "TI." overwrites columns 1 to 3 of the
    // five spaces, which gives " TI. ", and the newline goes to column 0 of the next row.
    ASSERT_EQ(read(sink, pen, "@p[%d]%s.@c[\x13]\n", {1, "TI"}), FormError::ok);
    ASSERT_EQ(read(sink, pen, "@[3,\xB0]\n", {}), FormError::ok);
    ASSERT_EQ(read(sink, pen, "@p[ 20,30]@c[\a]%s\n", {"legend"}), FormError::ok);
    // The doubled @@ and the @] are literal characters, while # outside a picture needs no escape.
    // Four characters from column 30 leave the pen at 34.
    ASSERT_EQ(read(sink, pen, "@p[30]@@x@]#", {}), FormError::ok);
    EXPECT_EQ(sink.text(0, 0), " TI. ");
    EXPECT_EQ(sink.attr(0, 0), '1');
    EXPECT_EQ(sink.text(1, 0), "\xB0\xB0\xB0");
    EXPECT_EQ(sink.attr(1, 0), 0x13);
    EXPECT_EQ(sink.text(20, 30), "legend");
    EXPECT_EQ(sink.attr(20, 30), 7);
    EXPECT_EQ(sink.text(21, 30), "@x]#");
    EXPECT_EQ(pen.row, 21);
    EXPECT_EQ(pen.column, 34);
}

TEST(FormLanguageTest, ConversionsFormatLikePrintfAndTheirTextIsNotation) {
    Recorder sink;
    FormPen pen;
    // The %% takes no argument, so six arguments serve seven conversions. The text brought in last
    // moves the pen to row 3, column 1, where its own %d is written out as it is.
    ASSERT_EQ(read(sink, pen, "%5.2f|%ld|%c|%%|%-4s|%x|%s",
                   {3.14159, 123456789L, 'Z', "ab", 255, "@p[3,1]%d"}),
              FormError::ok);
    EXPECT_EQ(sink.text(0, 0), " 3.14|123456789|Z|%|ab  |ff|");
    EXPECT_EQ(sink.text(3, 1), "%d");  // brought-in text is read as notation, never converted
}

TEST(FormLanguageTest, FieldsTakeTheirArgumentsInOrder) {
    Recorder sink;
    FormPen pen;
    std::int32_t cents = 0;
    char year[3] = "";
    char letter = 'Y';
    // The binding comes first, then the texts that the number after d asks for, here description
    // and check. Only then does %s take its argument.
    ASSERT_EQ(read(sink, pen, "@p[13,24]@fd2[@[8,#]]%s",
                   {bind::money(cents), "Service charge", "(0,999999)", "after"}),
              FormError::ok);
    // Arguments are used up field by field. @fp takes just its binding, p may stand before or
    // after d, and a count of 0 still takes one text.
    ASSERT_EQ(read(sink, pen, "@p[1,1]@fd[ ## ]@fpd[@#@[2,#]]@fd2p[#]@fp[#]@fd0[#]",
                   {bind::text(year), "Like 88", bind::text(year), "", bind::letter(letter), "d",
                    "c", bind::letter(letter), bind::letter(letter), "zero counts as one"}),
              FormError::ok);
    ASSERT_EQ(sink.fields.size(), 6u);
    const FieldDefinition& money = sink.fields[0];
    EXPECT_EQ(money.layout.row, 13);
    EXPECT_EQ(money.layout.column, 24);
    EXPECT_EQ(money.layout.picture, "########");
    EXPECT_EQ(money.layout.data_columns.size(), 8u);
    EXPECT_EQ(money.binding.kind, FieldKind::money);
    EXPECT_EQ(money.description, "Service charge");
    EXPECT_EQ(money.check, "(0,999999)");
    EXPECT_FALSE(money.display_only);
    // Eight data positions from column 24 end at 31.
    EXPECT_EQ(sink.text(13, 32), "after");  // the position follows the picture

    EXPECT_EQ(sink.fields[1].layout.picture, " ## ");
    EXPECT_EQ(sink.fields[1].layout.data_columns, (std::vector<int>{1, 2}));
    EXPECT_EQ(sink.fields[1].description, "Like 88");
    // The picture before it starts at column 1 and is four wide, blanks included.
    EXPECT_EQ(sink.fields[2].layout.column, 5);
    EXPECT_EQ(sink.fields[2].layout.data_columns, (std::vector<int>{1, 2}));  // "@#" is literal
    EXPECT_TRUE(sink.fields[2].display_only);
    EXPECT_TRUE(sink.fields[3].display_only);
    EXPECT_EQ(sink.fields[3].check, "c");
    EXPECT_TRUE(sink.fields[4].display_only);
    EXPECT_EQ(sink.fields[4].description, "");
    EXPECT_EQ(sink.fields[5].description, "zero counts as one");
}

TEST(FormLanguageTest, PictureWithLiteralTextAroundItsDataPositions) {
    Recorder sink;
    FormPen pen;
    char choice[5] = "";
    char start = 'N';
    ASSERT_EQ(read(sink, pen, "@p[2,8]@fd[@[11, ]Print ONE / ALL / NONE accounts : ####]",
                   {bind::text(choice), "d"}),
              FormError::ok);
    ASSERT_EQ(read(sink, pen, "@p[4,2]@fd[Do you want to start with a certain customer Y/N : #  ]",
                   {bind::letter(start), "d"}),
              FormError::ok);
    // Eleven blanks and 34 characters of text come before the four data positions: 11 + 34 + 4 =
    // 49, with data from column 45.
    EXPECT_EQ(sink.fields[0].layout.picture.size(), 49u);
    EXPECT_EQ(sink.fields[0].layout.data_columns, (std::vector<int>{45, 46, 47, 48}));
    EXPECT_EQ(sink.fields[1].layout.data_columns, (std::vector<int>{51}));
}

// One malformed string, or one just within a limit, and the error expected of it.
struct ErrorCase {
    const char* name;
    const char* form_string;
    FormError error;
};

// Shown in test lists and failures in place of the bytes of the case.
void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class FormErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// The arguments are picked by looking into the string, so a case needs no argument list of its
// own. A case that gets none has to fail before it wants one, or because it lacks one.
TEST_P(FormErrorTest, MalformedStringsAreReported) {
    Recorder sink;
    FormPen pen;
    std::int32_t number = 0;
    char small[3] = "";
    const ErrorCase& c = GetParam();
    std::string text = c.form_string;
    std::vector<FormArg> args;
    // The variable has room for two characters and the closing zero, one too few for a picture of
    // three.
    if (text.find("@f[###]") != std::string::npos) args.push_back(bind::text(small));
    if (text.find("@f[#]") != std::string::npos) args.push_back("not a binding");
    // The string "%d" serves two cases, so the expected error decides whether a text is passed or
    // nothing.
    if (text.find("%d") != std::string::npos && c.error == FormError::wrong_argument)
        args.push_back("text");
    if (c.error == FormError::extra_arguments) args.push_back(number);
    EXPECT_EQ(read_form_string(text, args, pen, sink), c.error) << text;
}

// Limits are tried from both sides. A repeat counts the characters it produces: 63 times "ab" is
// 126 and passes, 64 times is 128 and does not. A width of 2000 is accepted and goes on to miss
// its argument, while 2001 is refused as a conversion.
INSTANTIATE_TEST_SUITE_P(
    Errors, FormErrorTest,
    ::testing::Values(
        ErrorCase{"UnknownCode", "ab@x", FormError::unknown_code},
        ErrorCase{"AtAtTheEnd", "@", FormError::unknown_code},
        ErrorCase{"UnknownFieldLetter", "@fq[#]", FormError::unknown_code},
        ErrorCase{"PositionWithoutBracket", "@p5", FormError::missing_bracket},
        ErrorCase{"AttributeWithoutBracket", "@c7", FormError::missing_bracket},
        ErrorCase{"FieldWithoutBracket", "@f", FormError::missing_bracket},
        ErrorCase{"RepeatWithoutComma", "@[5 x]", FormError::repeat_without_comma},
        ErrorCase{"RepeatOf127", "@[127,a]", FormError::repeat_too_long},
        ErrorCase{"RepeatOf126", "@[63,ab]", FormError::ok},
        ErrorCase{"RepeatOf128", "@[64,ab]", FormError::repeat_too_long},
        ErrorCase{"PictureOf81", "@f[@[81,#]]", FormError::picture_too_long},
        ErrorCase{"UnknownConversion", "%q", FormError::unknown_conversion},
        ErrorCase{"WritingConversion", "%n", FormError::unknown_conversion},
        ErrorCase{"WiderThanAScreen", "%2001d", FormError::unknown_conversion},
        ErrorCase{"PreciserThanAScreen", "%.99999999999999999999s", FormError::unknown_conversion},
        ErrorCase{"AsWideAsAScreenTakesItsArgument", "%-2000.2000d", FormError::missing_argument},
        ErrorCase{"ConversionWithoutArgument", "%d", FormError::missing_argument},
        ErrorCase{"ConversionOfAText", "%d", FormError::wrong_argument},
        ErrorCase{"FieldWithoutBinding", "@f[#]", FormError::wrong_argument},
        ErrorCase{"UnclosedPosition", "@p[1,2", FormError::unclosed_bracket},
        ErrorCase{"AttributeOfTwoBytes", "@c[ab]", FormError::unclosed_bracket},
        ErrorCase{"PositionNotANumber", "@p[a]", FormError::bad_number},
        ErrorCase{"VariableTooSmall", "@f[###]", FormError::field_too_small},
        ErrorCase{"ArgumentLeftOver", "plain", FormError::extra_arguments}));

TEST(FormLanguageTest, FormStopsTheProgramWithTheErrorAndTheStringsOrdinal) {
    ScriptedKeys keys;
    TextScreen screen(keys);
    // The handler throws, so control comes back to the test instead of the program ending.
    screen.set_fatal_error([](const std::string& message) { throw std::runtime_error(message); });
    Form form(screen);
    form.add("@p[1,1]fine");
    try {
        form.add("@p[2,2]@z");
        FAIL() << "a malformed form string was accepted";
    } catch (const std::runtime_error& e) {
        // The 2 is the place of the string among those added to this form, counting the good one
        // before it.
        EXPECT_STREQ(e.what(), "Screen kit: Error Number 1 in form string 2.");
    }
}

}  // namespace
}  // namespace varn

/*
 * Checks how the text of a help page is cut into links and form notation, and that the pieces can
 * be fed to the form interpreter. split_help_text returns the pieces in order; a notation piece
 * goes to read_form_string as it is, while a link's text first passes through link_form_string and
 * its page is bound as the argument. Fixed cases give the exact split, and random texts then check
 * that no piece is refused.
 */
#include "screen/help_links.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "screen/form_language.h"

namespace varn {

// Readable failures: the kind, the page of a link and the text.
static void PrintTo(const HelpPiece& piece, std::ostream* out) {
    *out << (piece.kind == HelpPiece::Kind::link ? "link " + std::to_string(piece.page) + " "
                                                 : std::string("notation "))
         << '"' << piece.text << '"';
}

namespace {

HelpPiece notation(std::string text) {
    return {HelpPiece::Kind::notation, std::move(text), 0};
}
HelpPiece link(int page, std::string text) {
    return {HelpPiece::Kind::link, std::move(text), page};
}

TEST(HelpLinksTest, SplitsLinksFromNotation) {
    // 80 characters is the longest link text accepted; the next test shows 81 turning back into
    // plain text.
    const std::string long_text(80, 'x');
    // Inside a link @] stands for a bracket that does not end it and @@ for one at sign. Percent
    // signs are doubled in notation, which is read as a form string, but not in a link's text,
    // because link_form_string does its own escaping.
    const struct {
        std::string text;
        std::vector<HelpPiece> pieces;
    } cases[] = {
        {"", {}},
        {"Plain text.\n", {notation("Plain text.\n")}},
        {"See @2[Customers] and @14[Printing].\n",
         {notation("See "), link(2, "Customers"), notation(" and "), link(14, "Printing"),
          notation(".\n")}},
        {"@3[A]@4[B]", {link(3, "A"), link(4, "B")}},
        {"@12[A @] b @@]", {link(12, "A ] b @")}},
        {"@5[" + long_text + "]", {link(5, long_text)}},
        {"@0[Zero]", {link(0, "Zero")}},
        // Codes stay for the form notation interpreter, with their brackets whole.
        {"@@5[x]", {notation("@@5[x]")}},
        {"@[3,-]@c[\x1f]@p[2,5]@]", {notation("@[3,-]@c[\x1f]@p[2,5]@]")}},
        {"@[3,@5[x]]", {notation("@[3,@5[x]]")}},
        // A percent sign is text, not a conversion.
        {"100% @[2,%]", {notation("100%% @[2,%%]")}},
        {"@7[50% off]", {link(7, "50% off")}},
    };
    for (const auto& c : cases) EXPECT_EQ(split_help_text(c.text), c.pieces) << c.text;
}

TEST(HelpLinksTest, AnAtSignThatBeginsNothingWholeIsShownAsItStands) {
    // Doubling the at sign makes the interpreter print it. The refused code also joins the text
    // around it, so the whole input comes back as one piece.
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"@", "@@"},
        {"a@b", "a@@b"},
        {"@f[##]", "@@f[##]"},
        {"@5 [x]", "@@5 [x]"},
        {"@5[no end", "@@5[no end"},
        {"@5[two\nlines]", "@@5[two\nlines]"},
        {"@5[x@", "@@5[x@@"},
        {"@5[" + std::string(81, 'x') + "]", "@@5[" + std::string(81, 'x') + "]"},
        {"@c", "@@c"},
        {"@c3", "@@c3"},
        {"@[3,-", "@@[3,-"},
        {"@p[1,@]", "@@p[1,@]"},
        // Codes the form notation interpreter would refuse, from a damaged file.
        {"@c[ab]", "@@c[ab]"},
        {"@c[]", "@@c[]"},
        {"@p[x]", "@@p[x]"},
        {"@p[%]", "@@p[%%]"},
        {"@[x,-]", "@@[x,-]"},
        {"@[abc]", "@@[abc]"},
        {"@[127,-]", "@@[127,-]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(split_help_text(c.text), std::vector<HelpPiece>{notation(c.shown)}) << c.text;
    }
}

class FieldSink : public FormSink {
  public:
    void put_literal(int, int, std::uint8_t, std::uint8_t) override {}
    // Literals are dropped and only fields kept, so the number of fields can be compared with the
    // number of links.
    void add_field(FieldDefinition definition) override { fields.push_back(definition); }
    std::vector<FieldDefinition> fields;
};

// Whatever bytes a page holds, its pieces read as form strings one after the other without
// an error, so a damaged help file can never stop the program, and every link is a field.
TEST(HelpLinksTest, EveryPieceOfAnyTextReads) {
    // At signs and brackets fill 8 of the 20 places, so that random texts often come close to a
    // valid code.
    const std::string alphabet = "@@@[[]]]%,cpf019 \nx#";
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(1993);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const std::size_t length = random() % 24;
        for (std::size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
        // One pen and one sink serve all pieces of a text, as the pieces continue each other on
        // the page.
        FormPen pen;
        FieldSink sink;
        int links = 0;
        for (const HelpPiece& piece : split_help_text(text)) {
            if (piece.kind == HelpPiece::Kind::link) {
                ++links;
                const FormArg page[] = {bind::label(piece.page)};
                ASSERT_EQ(read_form_string(link_form_string(piece.text), page, pen, sink),
                          FormError::ok)
                    << text;
            } else {
                // No arguments are passed, so a percent sign left single would be taken for a
                // conversion with nothing to convert.
                ASSERT_EQ(read_form_string(piece.text, {}, pen, sink), FormError::ok) << text;
            }
        }
        ASSERT_EQ(static_cast<int>(sink.fields.size()), links) << text;
    }
}

TEST(HelpLinksTest, LinkTextIsAFieldPictureShownAsItStands) {
    const FormArg page[] = {bind::label(7)};
    // Each of these would change or fail if the brackets, at signs or percent signs were not
    // escaped on the way into the form string.
    for (const std::string shown : {"Customers", "A ] b @", "50% #1", "@[3,x]", ""}) {
        FormPen pen;
        FieldSink sink;
        ASSERT_EQ(read_form_string(link_form_string(shown), page, pen, sink), FormError::ok)
            << shown;
        ASSERT_EQ(sink.fields.size(), 1u);
        EXPECT_EQ(sink.fields[0].layout.picture, shown);
        EXPECT_EQ(sink.fields[0].binding.value, 7);
    }
}

}  // namespace
}  // namespace varn

#include "screen/help_links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    const std::string long_text(80, 'x');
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
    };
    for (const auto& c : cases) {
        EXPECT_EQ(split_help_text(c.text), std::vector<HelpPiece>{notation(c.shown)}) << c.text;
    }
}

}  // namespace
}  // namespace varn

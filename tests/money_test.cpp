/*
 * Checks both directions between cents and dollar text: money_text writes an amount right-aligned
 * with CR for a negative one, and money_text_to_cents reads such a text back without its sign.
 */
#include "common/money.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace varn {
namespace {

constexpr std::int32_t int32_min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int32_max = std::numeric_limits<std::int32_t>::max();

TEST(MoneyText, NineCharactersOrTwelveWithCr) {
    // Dollars of zero are left out, as in "$.05", except for an amount of exactly 0.
    struct Case {
        std::int32_t cents;
        const char* text;
    };
    const Case cases[] = {
        {0, "    $0.00"},      {5, "     $.05"},           {50, "     $.50"},
        {99, "     $.99"},     {100, "    $1.00"},         {105, "    $1.05"},
        {123456, " $1234.56"}, {9999999, "$99999.99"},     {-1234, "   $12.34 CR"},
        {-5, "     $.05 CR"},  {-9999999, "$99999.99 CR"},
    };
    for (const Case& c : cases) EXPECT_EQ(money_text(c.cents), c.text) << c.cents;
}

TEST(MoneyText, LargerAmountsGrowWithoutBeingCut) {
    EXPECT_EQ(money_text(10000000), "$100000.00");
    EXPECT_EQ(money_text(-10000000), "$100000.00 CR");
    // The magnitude of int32_min is 2147483648, one more than an int32 holds, so the sign cannot
    // simply be flipped in 32 bits.
    EXPECT_EQ(money_text(int32_max), "$21474836.47");
    EXPECT_EQ(money_text(int32_min), "$21474836.48 CR");
}

TEST(MoneyTextToCents, ReadsTheTextFromItsDollarSign) {
    struct Case {
        const char* text;
        std::int32_t cents;
    };
    // A CR does not make the result negative, but a minus before the dollar sign does. A tab ends
    // the amount, a third decimal is dropped, and amounts too large stop at int32_max.
    const Case cases[] = {
        {"$1234.56", 123456},
        {"$.05", 5},
        {"$12", 1200},
        {"$0.00", 0},
        {"$12.34 CR", 1234},
        {"$25.00\t$3.00", 2500},
        {"$12.3", 123},
        {"$12.345", 1234},
        {"$", 0},
        {"$12x.50", 12},
        {"-$5.00", -500},
        {"$99999999999.99", int32_max},
        {"$21474836.48 CR", int32_max},
    };
    for (const Case& c : cases) EXPECT_EQ(money_text_to_cents(c.text), c.cents) << c.text;
}

TEST(MoneyTextToCents, ReadsBackEveryMoneyTextAsItsAbsoluteValue) {
    // The list ends at -int32_max because negating int32_min in the expected value would overflow.
    for (std::int32_t cents : {0, 1, 9, 10, 99, 100, 101, 123456, 9999999, 10000000, int32_max, -1,
                               -99, -1234, -9999999, -int32_max}) {
        const std::string text = money_text(cents);
        EXPECT_EQ(money_text_to_cents(std::string_view(text).substr(text.find('$'))),
                  cents < 0 ? -cents : cents)
            << text;
    }
}

}  // namespace
}  // namespace varn

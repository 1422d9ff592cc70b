/*
 * Checks how a ledger entry becomes a fixed 62-byte record and comes back, and the small rules
 * that classify an entry and carry its balance. One test spells the record out byte by byte, so a
 * change of layout, byte order or padding fails even when encoding and decoding still agree with
 * each other. The others give the decoder, the predicates and the balance sum their edge values.
 * The tests share no state: each builds its own entries and images.
 */
#include "records/account_entry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace varn {
namespace {

// The bytes of a text field: the text, a NUL, zeros to the width + 1.
std::vector<std::uint8_t> field(const std::string& text, std::size_t width) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // At least one zero follows the text as long as it is no longer than width: the 8 characters
    // of a date become 9 bytes.
    bytes.resize(width + 1, 0);
    return bytes;
}

TEST(AccountEntry, EncodesTheSixtyTwoBytesOfTheLayoutAndDecodesBack) {
    const AccountEntry entry{.reserved = 9,
                             .date = "03/15/93",
                             .description = "Payment",
                             .billed = -2,
                             .paid = 0x01020304,
                             .due = 5000,
                             .tax_flag = "Y",
                             .fingerprint = 0};
    // 1 reserved byte, 9 of date, 36 of description, 12 for the three amounts, 2 of tax flag and 2
    // of fingerprint make the 62.
    std::vector<std::uint8_t> expected{9};
    for (const auto& part : {field("03/15/93", 8), field("Payment", 35)})
        expected.insert(expected.end(), part.begin(), part.end());
    // The lowest byte comes first: 5000 is 0x1388 and is stored as 88 13 00 00. The last two bytes
    // are the fingerprint, written although the entry holds 0 there.
    const std::vector<std::uint8_t> rest{0xFE, 0xFF, 0xFF, 0xFF, 4,   3, 2,    1,
                                         0x88, 0x13, 0,    0,    'Y', 0, 0x34, 0x12};
    expected.insert(expected.end(), rest.begin(), rest.end());
    const AccountEntryImage image = encode_entry(entry);
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin(), image.end()), expected);
    AccountEntryImage reused;
    // An encoder that skipped the padding after a short text would leave an x behind and differ
    // from the fresh image.
    reused.fill('x');  // what an entry written before left in the buffer
    encode_entry(entry, reused);
    EXPECT_EQ(reused, image);

    AccountEntry decoded;
    decode_entry(image, decoded);
    AccountEntry written = entry;
    written.fingerprint = account_entry_fingerprint;  // whatever the entry held
    EXPECT_EQ(decoded, written);
}

TEST(AccountEntry, TextsWithoutNulAreReadAtTheirWidthAndLongTextsCut) {
    AccountEntryImage image;
    image.fill('x');
    AccountEntry entry;
    decode_entry(image, entry);
    EXPECT_EQ(entry.date, std::string(8, 'x'));
    EXPECT_EQ(entry.description, std::string(35, 'x'));
    EXPECT_EQ(entry.tax_flag, "x");

    entry.description = std::string(40, 'd');
    const AccountEntryImage cut = encode_entry(entry);
    // The description starts at byte 10, after the reserved byte and the date, so its NUL is at 10
    // + 35 = 45.
    EXPECT_EQ(cut[45], 0);  // the NUL closes 35 characters
    decode_entry(cut, entry);
    EXPECT_EQ(entry.description, std::string(35, 'd'));
}

TEST(AccountEntry, EmptyLineIsADateWithoutSlashOrDash) {
    for (const auto& [date, empty] : std::vector<std::pair<std::string, bool>>{{"        ", true},
                                                                               {"", true},
                                                                               {"1.2.93", true},
                                                                               {"1-2-93", false},
                                                                               {"03/15/93", false},
                                                                               {"xxxxxxx/", false}})
        EXPECT_EQ(is_empty_line(date), empty) << date;
}

TEST(AccountEntry, OnlyTheProgramsOwnTaxEntriesCountAsTax) {
    for (const auto& [description, tax] :
         std::vector<std::pair<std::string, bool>>{{"Tax charged", true},
                                                   {"Tax charged                        ", true},
                                                   {"Taxi fare", false},
                                                   {"Monthly Tax Preparation for MAR", false},
                                                   {"tax refund", false},
                                                   {"Tax charged twice", false}}) {
        const AccountEntry entry{.description = description, .billed = 300};
        EXPECT_EQ(is_tax_entry(entry), tax) << description;
    }
}

TEST(AccountEntry, CarriedForwardEntryHasNoAmountsAndItsDescription) {
    // The amount due does not count against a carried entry; a single cent billed does.
    AccountEntry entry{.description = "Balance carried forward from 92", .due = 12345};
    EXPECT_TRUE(is_carried_forward(entry));
    entry.billed = 1;
    EXPECT_FALSE(is_carried_forward(entry));
    EXPECT_FALSE(is_carried_forward({.description = "Note", .due = 12345}));
}

// The result is the first value plus the second less the third, wrapped to 32 bits. In the last
// case least + least wraps to 0, and 0 - most is -most.
TEST(AccountEntry, BalanceWrapsAtTheThirtyTwoBitLimitsWithoutOverflow) {
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(add_to_balance(5000, 3000, 8000), 0);
    EXPECT_EQ(add_to_balance(most, 1, 0), least);
    EXPECT_EQ(add_to_balance(0, 0, least), least);
    EXPECT_EQ(add_to_balance(least, least, most), -most);
}

}  // namespace
}  // namespace varn

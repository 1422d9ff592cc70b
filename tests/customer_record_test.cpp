#include "records/customer_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace varn {
namespace {

// Adds no NUL and checks no width: the bytes around the text stay as they were, so the NUL after
// it comes from the zeroed image.
void put(CustomerImage& image, std::size_t offset, std::string_view text) {
    std::copy(text.begin(), text.end(), image.begin() + static_cast<long>(offset));
}

std::string text_at(const CustomerImage& image, std::size_t offset, std::size_t count) {
    return std::string(image.begin() + static_cast<long>(offset),
                       image.begin() + static_cast<long>(offset + count));
}

// The width leaves out the NUL, which sits at offset + width: the name is 40 wide at 0, so its NUL
// is byte 40 and the sort name starts at 41.
struct FieldPlace {
    std::size_t offset;
    std::size_t width;
};

// Every text field of the layout but stop_date, in file order.
constexpr FieldPlace text_places[] = {{0, 40},   {41, 30},  {72, 1},   {74, 35},  {110, 30},
                                      {141, 20}, {162, 16}, {179, 10}, {190, 18}, {209, 40},
                                      {250, 40}, {291, 40}, {332, 40}, {373, 15}, {389, 22}};

CustomerImage hand_built_image() {
    CustomerImage image{};
    put(image, 0, "Smith & Sons Pool Care");
    put(image, 41, "Smith John");
    put(image, 72, "Y");
    put(image, 74, "12 Elm Street");
    put(image, 110, "Apt 4");
    put(image, 141, "Springfield");
    put(image, 162, "OR");
    put(image, 179, "97477");
    put(image, 190, "Canada");
    put(image, 209, "Gate code 1234");
    put(image, 250, "Dog in yard");
    put(image, 291, "Third");
    put(image, 332, "Fourth");
    put(image, 373, "Bob Jones");
    put(image, 389, "555-1234");
    // Lowest byte first: FE FF FF FF is 0xFFFFFFFE, the two's complement form of -2.
    put(image, 412, "\xFE\xFF\xFF\xFF");  // -2 cents
    // Each byte differs from its neighbours, so reading or writing the block one place off would
    // show. Byte 416 holds 160 and byte 424 holds 168.
    for (std::size_t i = 416; i < 425; ++i) image[i] = static_cast<std::uint8_t>(i);
    // The length has to be given, since a plain literal would end at its first NUL and lose the
    // last two bytes.
    put(image, 425, std::string_view("3/1/93\0\x7F\x01", 9));  // bytes after the NUL too
    put(image, 434, "\x34\x12");
    for (std::size_t i = 436; i < 512; ++i) image[i] = static_cast<std::uint8_t>(0xFF - i);
    return image;
}

TEST(CustomerRecord, HandBuiltImageDecodesAndEncodesBackByteForByte) {
    const CustomerImage image = hand_built_image();
    const CustomerRecord record = decode_customer(image);

    EXPECT_EQ(record.name, "Smith & Sons Pool Care");
    EXPECT_EQ(record.sort_name, "Smith John");
    EXPECT_EQ(record.active, "Y");
    EXPECT_EQ(record.street1, "12 Elm Street");
    EXPECT_EQ(record.street2, "Apt 4");
    EXPECT_EQ(record.city, "Springfield");
    EXPECT_EQ(record.state, "OR");
    EXPECT_EQ(record.zip, "97477");
    EXPECT_EQ(record.country, "Canada");
    EXPECT_EQ(record.comment1, "Gate code 1234");
    EXPECT_EQ(record.comment2, "Dog in yard");
    EXPECT_EQ(record.comment3, "Third");
    EXPECT_EQ(record.comment4, "Fourth");
    EXPECT_EQ(record.maintainer, "Bob Jones");
    EXPECT_EQ(record.telephone, "555-1234");
    EXPECT_EQ(record.monthly_charge, -2);
    EXPECT_EQ(record.reserved1[0], 416 & 0xFF);
    EXPECT_EQ(stop_date_text(record), "3/1/93");
    EXPECT_EQ(record.fingerprint, 0x1234);
    EXPECT_TRUE(has_valid_fingerprint(record));
    EXPECT_EQ(record.reserved2[75], static_cast<std::uint8_t>(0xFF - 511));

    // Even the bytes behind the NUL of the stop date must come back, so the record has to carry
    // that date as raw bytes.
    EXPECT_EQ(encode_customer(record), image);
}

TEST(CustomerRecord, FullWidthFieldsRoundTrip) {
    CustomerRecord record = cleared_customer();
    record.name = std::string(39, 'n') + "N";  // the 40th character sits just before the NUL
    record.telephone = "(800) 555-1234 ext 999";
    record.monthly_charge = 999999;
    record.stop_date = {'1', '2', '/', '3', '1', '/', '9', '9', '\0'};
    record.reserved1.fill(0xAB);
    record.reserved2.fill(0xCD);

    const CustomerImage image = encode_customer(record);
    // Bytes 38 to 41 are the last two characters of the name, its NUL, and the first blank of the
    // cleared sort name.
    EXPECT_EQ(text_at(image, 38, 4), std::string("nN\0 ", 4));
    EXPECT_EQ(text_at(image, 389, 23), std::string("(800) 555-1234 ext 999\0", 23));
    // 999999 is 0x000F423F, stored lowest byte first.
    EXPECT_EQ(text_at(image, 412, 4), std::string("\x3F\x42\x0F\x00", 4));
    EXPECT_EQ(text_at(image, 434, 2), "\x34\x12");
    EXPECT_EQ(decode_customer(image), record);
}

TEST(CustomerRecord, ImageWithoutNulsIsReadInsideEachField) {
    CustomerImage image;
    image.fill('A');
    const CustomerRecord record = decode_customer(image);

    // With no NUL to stop at, the width has to end the read, or the name would run on into the
    // sort name.
    EXPECT_EQ(record.name, std::string(40, 'A'));
    EXPECT_EQ(record.active, "A");
    EXPECT_EQ(record.telephone, std::string(22, 'A'));
    EXPECT_EQ(stop_date_text(record), std::string(8, 'A'));
    EXPECT_EQ(record.fingerprint, 0x4141);
    EXPECT_FALSE(has_valid_fingerprint(record));

    // Written back, every text ends in its NUL; the bytes nothing interprets stay as read.
    const CustomerImage written = encode_customer(record);
    for (const FieldPlace& field : text_places) {
        EXPECT_EQ(written[field.offset + field.width - 1], 'A') << field.offset;
        EXPECT_EQ(written[field.offset + field.width], 0) << field.offset;
    }
    // From the charge at 412 on, no NUL is forced in, so even the stop date keeps all nine of its
    // A's.
    EXPECT_TRUE(std::equal(image.begin() + 412, image.end(), written.begin() + 412));
}

TEST(CustomerRecord, EncodeCutsLongTextsToTheirField) {
    CustomerRecord record;
    record.name = std::string(50, 'x');
    record.sort_name = "Smith John";
    record.active = "YES";
    // The literal is in two pieces because \0456 would be read as the octal escape \045 followed
    // by a 6. The length of 7 keeps the text behind the NUL, which encoding must then drop.
    record.zip = std::string(
        "123\0"
        "456",
        7);

    const CustomerImage image = encode_customer(record);
    EXPECT_EQ(text_at(image, 39, 3), std::string("x\0S", 3));
    EXPECT_EQ(text_at(image, 72, 3), std::string("Y\0\0", 3));
    EXPECT_EQ(text_at(image, 179, 5), std::string("123\0\0", 5));
}

TEST(CustomerRecord, FingerprintMustBeBytes34Then12) {
    CustomerImage image = hand_built_image();
    // The swapped bytes decode to 0x3412 rather than 0x1234.
    image[434] = 0x12;
    image[435] = 0x34;
    EXPECT_FALSE(has_valid_fingerprint(decode_customer(image)));
}

TEST(CustomerRecord, ClearedRecordIsBlanksOverEveryTextField) {
    const CustomerRecord cleared = cleared_customer();
    const CustomerImage image = encode_customer(cleared);
    for (const FieldPlace& field : text_places) {
        EXPECT_EQ(text_at(image, field.offset, field.width + 1),
                  std::string(field.width, ' ') + '\0')
            << field.offset;
    }
    // Bytes 412 to 433 are the charge, the first reserved block and the stop date. The fingerprint
    // at 434 and 435 is passed over, as a cleared record already carries it.
    EXPECT_TRUE(
        std::all_of(image.begin() + 412, image.begin() + 434, [](auto b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(image.begin() + 436, image.end(), [](auto b) { return b == 0; }));

    CustomerRecord trimmed = cleared;
    trim_customer_fields(trimmed);
    EXPECT_EQ(trimmed.name, "");
    EXPECT_EQ(trimmed.telephone, "");
    EXPECT_EQ(trimmed.maintainer, "");
    EXPECT_EQ(trimmed.active, " ");  // the flag is never trimmed
}

TEST(CustomerRecord, TrimmingStripsTrailingBlanksOnly) {
    const struct {
        std::string typed;
        std::string stored;
    } cases[] = {
        {"555-1234   ", "555-1234"}, {"      ", ""}, {"  a b  ", "  a b"},
        {"tab\t", "tab\t"},          {"", ""},       {"x", "x"},
    };
    for (const auto& c : cases) {
        CustomerRecord record;
        record.telephone = c.typed;
        record.comment4 = c.typed;
        trim_customer_fields(record);
        EXPECT_EQ(record.telephone, c.stored) << c.typed;
        EXPECT_EQ(record.comment4, c.stored) << c.typed;
    }
}

TEST(CustomerRecord, TrimmingLooksAtWhatTheFieldStores) {
    CustomerRecord record;
    // The 42 characters are cut to the 40 that fit, then trimmed to 39. Trimming first would find
    // the b at the end, remove nothing, and let the cut leave a trailing blank.
    record.name = std::string(39, 'a') + "  b";  // the field keeps 39 a's and a blank
    // The stop date is not among the fields trimmed, so its blank stays.
    record.stop_date = {'1', ' ', '\0'};
    trim_customer_fields(record);
    EXPECT_EQ(record.name, std::string(39, 'a'));
    EXPECT_EQ(stop_date_text(record), "1 ");
}

TEST(CustomerRecord, CapitalisesEachWordAfterABlank) {
    // A letter becomes a capital only at the start of the text or right after a blank. An
    // apostrophe, a hyphen or a digit starts no new word: 3RD becomes 3rd.
    const struct {
        std::string typed;
        std::string stored;
    } cases[] = {
        {"SMITH  JOHN", "Smith  John"},
        {"o'brien mary", "O'brien Mary"},
        {"bob jones", "Bob Jones"},
        {"mary-jane mcDONALD", "Mary-jane Mcdonald"},
        {" leading blank", " Leading Blank"},
        {"3RD street", "3rd Street"},
        {"\x82MILE", "\x82mile"},  // only ASCII letters change case
        {"smith ", "Smith "},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(capitalise_words(c.typed), c.stored) << c.typed;
}

TEST(CustomerRecord, NormalisingTouchesSortNameAndMaintainerOnly) {
    CustomerRecord record;
    record.name = "SMITH POOLS";
    record.sort_name = "SMITH  JOHN";
    record.maintainer = "bob jones";
    normalise_customer_names(record);
    EXPECT_EQ(record.name, "SMITH POOLS");
    EXPECT_EQ(record.sort_name, "Smith  John");
    EXPECT_EQ(record.maintainer, "Bob Jones");
}

}  // namespace
}  // namespace varn

/*
 * Checks how records are turned into bytes and back, both through a field table and through the
 * single get and put calls the layout offers. Small arrays filled with known bytes show which
 * positions a call wrote and which it left alone. The text view is compared with a plain
 * byte-by-byte scan over many positions, widths and sizes.
 */
#include "common/record_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace varn {
namespace {

// The round trip gives every field a value other than its default here, so a field that decoding
// missed would make the comparison fail.
struct Sample {
    std::uint8_t flag = 0;
    std::string name;
    std::int32_t amount = 0;
    std::uint16_t marker = 0;
    float rate = 0;

    bool operator==(const Sample&) const = default;
};

// The name's width of 5 leaves out its closing NUL: letters lie at 1 to 5, the NUL at 6, and
// amount starts at 7. The rate's four bytes end the 17.
constexpr RecordField<Sample> sample_fields[] = {
    {0, &Sample::flag},    {1, &Sample::name, 5}, {7, &Sample::amount},
    {11, &Sample::marker}, {13, &Sample::rate},
};

using SampleBytes = std::array<std::uint8_t, 17>;

TEST(RecordLayout, TableEncodesLittleEndianAndDecodesBack) {
    const Sample sample{.flag = 7, .name = "Abc", .amount = -2, .marker = 0x1234, .rate = 0.06f};
    SampleBytes bytes{};
    encode_fields(bytes, sample, sample_fields);
    // Lowest byte first: -2 is FE FF FF FF, and 0.06f, whose bits are 0x3D75C28F, ends the record
    // as 8F C2 75 3D.
    const SampleBytes expected{7,    'A',  'b',  'c',  0,    0,    0,    0xFE, 0xFF,
                               0xFF, 0xFF, 0x34, 0x12, 0x8F, 0xC2, 0x75, 0x3D};
    EXPECT_EQ(bytes, expected);
    Sample decoded;
    decode_fields(bytes, decoded, sample_fields);
    EXPECT_EQ(decoded, sample);
}

TEST(RecordLayout, TextsAreCutToTheirWidthAndReadInsideTheirField) {
    SampleBytes bytes;
    bytes.fill('x');
    put_text(bytes, 1, 5, "Longer than five");
    // Five letters, the NUL at 6, and the untouched 'x' at 7. The length is given because the
    // literal holds a NUL.
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 8), std::string("Longe\0x", 7));
    put_text(bytes, 1, 5, std::string_view("ab\0cd", 5));
    EXPECT_EQ(get_text(bytes, 1, 5), "ab");

    bytes.fill('z');  // no NUL anywhere
    EXPECT_EQ(get_text(bytes, 1, 5), "zzzzz");
    Sample whole;
    decode_fields(bytes, whole, sample_fields, UnendedText::whole_field);
    // whole_field also takes the byte where the NUL belongs, so six letters come back instead of
    // five.
    EXPECT_EQ(whole.name, "zzzzzz");
}

// The text ends at the first NUL wherever it lies in a field of any width, with any bytes before
// and after it, and never past the field or the bytes: as a plain scan finds it.
TEST(RecordLayout, TextViewEndsAtTheFirstNulOfAnyField) {
    const auto scanned = [](std::span<const std::uint8_t> bytes, std::size_t offset,
                            std::size_t width) {
        std::size_t length = 0;
        while (offset + length < bytes.size() && length < width && bytes[offset + length] != 0) {
            ++length;
        }
        return length;
    };
    for (const int filler : {0x01, 0x41, 0x7F, 0x80, 0x81, 0xFF}) {
        // At 24 the NUL falls outside the array, so only the width or the end of the bytes can
        // stop the text.
        for (std::size_t nul = 0; nul <= 24; ++nul) {
            std::array<std::uint8_t, 24> bytes;
            bytes.fill(static_cast<std::uint8_t>(filler));
            if (nul < bytes.size()) bytes[nul] = 0;
            // A scan that tests several bytes at once by subtraction can mistake a 0x01 after a
            // NUL for another NUL.
            if (nul + 1 < bytes.size()) bytes[nul + 1] = 0x01;
            for (std::size_t offset = 0; offset < 3; ++offset) {
                for (std::size_t width = 0; width <= 20; ++width) {
                    // With 17 bytes, offset 2 and width 20 the text stops at 15 at the latest,
                    // even if a NUL lies further on in the array.
                    for (const std::size_t size : {bytes.size(), std::size_t{17}}) {
                        const auto given = std::span(bytes).first(size);
                        const std::string_view text = text_view(given, offset, width);
                        SCOPED_TRACE(testing::Message() << filler << " nul " << nul << " at "
                                                        << offset << " width " << width);
                        EXPECT_EQ(text.data(),
                                  reinterpret_cast<const char*>(given.data()) + offset);
                        EXPECT_EQ(text.size(), scanned(given, offset, width));
                    }
                }
            }
        }
    }
}

TEST(RecordLayout, NothingIsReadOrWrittenPastTheBytes) {
    std::array<std::uint8_t, 3> bytes{1, 2, 3};
    EXPECT_EQ(get_u32(bytes, 0), 0u);
    EXPECT_EQ(get_u16(bytes, 1), 0x0302);
    // A number that does not fit whole reads as 0, not as the one byte that is there.
    EXPECT_EQ(get_u16(bytes, 2), 0);
    EXPECT_EQ(get_text(bytes, 1, 10), std::string("\x02\x03"));
    EXPECT_EQ(get_text(bytes, 9, 10), "");
    put_i32(bytes, 0, -1);
    put_text(bytes, 1, 10, "abc");
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 3>{1, 2, 3}));
    std::array<char, 4> raw{'a', 'b', 'c', 'd'};
    // Raw bytes are cut to the room left, so 'a' and 'b' land, whereas the number and text above
    // wrote nothing.
    put_raw(bytes, 1, raw);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 3>{1, 'a', 'b'}));
}

}  // namespace
}  // namespace varn

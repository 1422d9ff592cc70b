/*
 * Moves integers, floats and texts between a record's bytes and C++ values. The integer and float
 * calls all end in get_le or put_le, which check the range and fix the byte order whatever the
 * host's. Text reads all go through text_view, which finds the end of a field in place; the other
 * forms copy its result. Text writes check their own range, NUL included.
 */
#include "common/record_layout.h"

#include <bit>
#include <cstring>

namespace varn {
namespace {

bool fits(std::size_t size, std::size_t offset, std::size_t count) {
    // Subtracting after the first test avoids an overflow of offset + count: with size 10, offset
    // 8 and count 4, 4 exceeds the 2 bytes left.
    return offset <= size && count <= size - offset;
}

std::uint32_t get_le(ConstRecordBytes bytes, std::size_t offset, std::size_t count) {
    if (!fits(bytes.size(), offset, count)) return 0;
    std::uint32_t value = 0;
    // The lowest byte comes first: 0x34, 0x12 reads as 0x1234.
    for (std::size_t i = 0; i < count; ++i) value |= std::uint32_t{bytes[offset + i]} << (8 * i);
    return value;
}

void put_le(RecordBytes bytes, std::size_t offset, std::size_t count, std::uint32_t value) {
    if (!fits(bytes.size(), offset, count)) return;
    for (std::size_t i = 0; i < count; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

}  // namespace

std::uint16_t get_u16(ConstRecordBytes bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(get_le(bytes, offset, 2));
}

void put_u16(RecordBytes bytes, std::size_t offset, std::uint16_t value) {
    put_le(bytes, offset, 2, value);
}

std::uint32_t get_u32(ConstRecordBytes bytes, std::size_t offset) {
    return get_le(bytes, offset, 4);
}

void put_u32(RecordBytes bytes, std::size_t offset, std::uint32_t value) {
    put_le(bytes, offset, 4, value);
}

std::int32_t get_i32(ConstRecordBytes bytes, std::size_t offset) {
    return static_cast<std::int32_t>(get_u32(bytes, offset));
}

void put_i32(RecordBytes bytes, std::size_t offset, std::int32_t value) {
    put_u32(bytes, offset, static_cast<std::uint32_t>(value));
}

float get_f32(ConstRecordBytes bytes, std::size_t offset) {
    return std::bit_cast<float>(get_u32(bytes, offset));
}

void put_f32(RecordBytes bytes, std::size_t offset, float value) {
    put_u32(bytes, offset, std::bit_cast<std::uint32_t>(value));
}

std::string get_text(ConstRecordBytes bytes, std::size_t offset, std::size_t width) {
    std::string text;
    get_text(bytes, offset, width, text);
    return text;
}

std::string_view text_view(ConstRecordBytes bytes, std::size_t offset, std::size_t width) {
    if (offset >= bytes.size()) return {};
    const char* const field = reinterpret_cast<const char*>(bytes.data()) + offset;
    // A field that runs past the record is cut at the record's end.
    const std::size_t size = std::min(width, bytes.size() - offset);
    // Fields are a few bytes wide: their NUL is looked for eight bytes at a time in place,
    // cheaper than a call to search them.
    std::size_t length = 0;
    // Only whole words inside the field are loaded: of 11 bytes, 8 go here and 3 to the loop
    // below.
    for (; length + sizeof(std::uint64_t) <= size; length += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, field + length, sizeof word);
        // Puts the first byte in the lowest bits, as the search for the lowest set bit needs.
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
        constexpr std::uint64_t low_bits = 0x0101010101010101;
        // Only a NUL sets its high bit here, but for bytes after a NUL, whose borrow runs on:
        // the lowest bit set marks the first NUL.
        const std::uint64_t nuls = (word - low_bits) & ~word & (low_bits << 7);
        // A first NUL in the third byte sets bit 23, and 23 / 8 = 2 characters precede it.
        if (nuls != 0)
            return {field, length + static_cast<std::size_t>(std::countr_zero(nuls)) / 8};
    }
    while (length < size && field[length] != '\0') ++length;
    return {field, length};
}

void get_text(ConstRecordBytes bytes, std::size_t offset, std::size_t width, std::string& text) {
    text.assign(text_view(bytes, offset, width));
}

void put_text(RecordBytes bytes, std::size_t offset, std::size_t width, std::string_view text) {
    text = text.substr(0, std::min(text.find('\0'), width));
    // The NUL comes on top of the width, so a full text of width 8 takes 9 bytes. If they do not
    // all fit, nothing is written.
    if (!fits(bytes.size(), offset, text.size() + 1)) return;
    std::copy(text.begin(), text.end(), bytes.begin() + offset);
    bytes[offset + text.size()] = 0;
}

}  // namespace varn

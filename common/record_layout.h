#pragma once
// The byte helpers of every file record: little-endian integers written byte by byte, floats by
// their bits, fixed-width texts NUL-terminated inside their field, and a field table with one
// encode and one decode loop. No helper reads or writes outside the bytes it is given.
//
//   constexpr RecordField<Entry> entry_fields[] = {
//       {1, &Entry::date, 8},            // 8 characters and a NUL
//       {46, &Entry::billed},            // signed 32-bit
//       {60, &Entry::fingerprint},       // unsigned 16-bit
//   };
//   encode_fields(bytes, entry, entry_fields);
//   decode_fields(bytes, entry, entry_fields);
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace varn {

using RecordBytes = std::span<std::uint8_t>;
using ConstRecordBytes = std::span<const std::uint8_t>;

// Integers and floats; an offset whose value would pass the end reads 0 and writes nothing.
std::uint16_t get_u16(ConstRecordBytes bytes, std::size_t offset);
void put_u16(RecordBytes bytes, std::size_t offset, std::uint16_t value);
std::uint32_t get_u32(ConstRecordBytes bytes, std::size_t offset);
void put_u32(RecordBytes bytes, std::size_t offset, std::uint32_t value);
std::int32_t get_i32(ConstRecordBytes bytes, std::size_t offset);
void put_i32(RecordBytes bytes, std::size_t offset, std::int32_t value);
float get_f32(ConstRecordBytes bytes, std::size_t offset);
void put_f32(RecordBytes bytes, std::size_t offset, float value);

// The text at offset: up to its first NUL, at most width characters, never past the bytes.
std::string get_text(ConstRecordBytes bytes, std::size_t offset, std::size_t width);
// The same as a view of the bytes, for a reader that copies nothing.
std::string_view text_view(ConstRecordBytes bytes, std::size_t offset, std::size_t width);
// The same into text, reusing its room: a record read again and again allocates nothing.
void get_text(ConstRecordBytes bytes, std::size_t offset, std::size_t width, std::string& text);
// The text up to its first NUL and at most width characters, then a NUL, as strcpy would write
// it; the bytes after the NUL stay as they were.
void put_text(RecordBytes bytes, std::size_t offset, std::size_t width, std::string_view text);

// Bytes nothing interprets, copied as they are.
template <typename T, std::size_t n>
void put_raw(RecordBytes bytes, std::size_t offset, const std::array<T, n>& raw) {
    if (offset > bytes.size()) return;
    const std::size_t count = std::min(n, bytes.size() - offset);
    std::transform(raw.begin(), raw.begin() + count, bytes.begin() + offset,
                   [](T byte) { return static_cast<std::uint8_t>(byte); });
}

template <typename T, std::size_t n>
void get_raw(ConstRecordBytes bytes, std::size_t offset, std::array<T, n>& raw) {
    if (offset > bytes.size()) return;
    const std::size_t count = std::min(n, bytes.size() - offset);
    std::transform(bytes.begin() + offset, bytes.begin() + offset + count, raw.begin(),
                   [](std::uint8_t byte) { return static_cast<T>(byte); });
}

// How a decoder takes a text field that holds no NUL: cut to its width (records of data), or
// the whole field with the byte meant for the NUL (the configuration, whose customizer shows
// and refuses what does not fit).
enum class UnendedText { width, whole_field };

// One field of a record: where it lies and the member it holds. Texts hold width characters and
// a NUL; the other kinds are as wide as their type.
template <typename Record>
struct RecordField {
    using Member = std::variant<std::string Record::*, std::int32_t Record::*,
                                std::uint16_t Record::*, float Record::*, std::uint8_t Record::*>;

    std::size_t offset;
    Member member;
    std::size_t width = 0;

    std::string Record::*text() const {
        const auto* text = std::get_if<std::string Record::*>(&member);
        return text ? *text : nullptr;
    }
};

template <typename Record>
void encode_fields(RecordBytes bytes, const Record& record,
                   std::span<const RecordField<Record>> fields) {
    for (const RecordField<Record>& field : fields) {
        std::visit(
            [&](auto member) {
                const auto& value = record.*member;
                using Value = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, std::string>) {
                    put_text(bytes, field.offset, field.width, value);
                } else if constexpr (std::is_same_v<Value, std::int32_t>) {
                    put_i32(bytes, field.offset, value);
                } else if constexpr (std::is_same_v<Value, std::uint16_t>) {
                    put_u16(bytes, field.offset, value);
                } else if constexpr (std::is_same_v<Value, float>) {
                    put_f32(bytes, field.offset, value);
                } else if (field.offset < bytes.size()) {
                    bytes[field.offset] = value;
                }
            },
            field.member);
    }
}

template <typename Record>
void decode_fields(ConstRecordBytes bytes, Record& record,
                   std::span<const RecordField<Record>> fields,
                   UnendedText unended = UnendedText::width) {
    const std::size_t extra = unended == UnendedText::whole_field ? 1 : 0;
    for (const RecordField<Record>& field : fields) {
        std::visit(
            [&](auto member) {
                auto& value = record.*member;
                using Value = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, std::string>) {
                    get_text(bytes, field.offset, field.width + extra, value);
                } else if constexpr (std::is_same_v<Value, std::int32_t>) {
                    value = get_i32(bytes, field.offset);
                } else if constexpr (std::is_same_v<Value, std::uint16_t>) {
                    value = get_u16(bytes, field.offset);
                } else if constexpr (std::is_same_v<Value, float>) {
                    value = get_f32(bytes, field.offset);
                } else {
                    value = field.offset < bytes.size() ? bytes[field.offset] : 0;
                }
            },
            field.member);
    }
}

// Deduces the record from a table, so callers pass a plain array.
template <typename Record, std::size_t n>
void encode_fields(RecordBytes bytes, const Record& record,
                   const RecordField<Record> (&fields)[n]) {
    encode_fields(bytes, record, std::span<const RecordField<Record>>(fields));
}

template <typename Record, std::size_t n>
void decode_fields(ConstRecordBytes bytes, Record& record, const RecordField<Record> (&fields)[n],
                   UnendedText unended = UnendedText::width) {
    decode_fields(bytes, record, std::span<const RecordField<Record>>(fields), unended);
}

}  // namespace varn

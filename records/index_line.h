#pragma once
// The 76-byte line of the customer index (CUSTINDX.DAT, and its sorted copies INDXSRTD and
// SORTOUT.DAT), and the lists of sort names by first letter that the selection offers.
//
// offset  bytes  content
//      0      9  customer number, right-justified with blanks
//      9      1  NUL, so that sorting from the tenth character leaves the number out
//     10     34  sort_name, NUL, blanks
//     44      5  active, NUL, blanks
//     49      9  stop_date when active is "N" or "n", else one blank; NUL, blanks
//     58     16  the first 16 characters of telephone; NUL and blanks when shorter
//     74      2  CR LF
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "records/customer_record.h"

namespace varn {

inline constexpr std::size_t index_line_size = 76;
inline constexpr std::int32_t largest_indexed_number = 999'999'999;
inline constexpr std::size_t index_number_width = 9;
inline constexpr std::size_t index_stop_date_width = 9;  // the slot, NUL included
inline constexpr std::size_t index_telephone_width = 16;
inline constexpr std::size_t max_names_per_letter = 200;
inline constexpr std::size_t sort_name_offset = 10;
inline constexpr std::size_t active_offset = 44;
inline constexpr std::size_t stop_date_offset = 49;
inline constexpr std::size_t telephone_offset = 58;
inline constexpr std::size_t line_end_offset = 74;

using IndexLine = std::array<std::uint8_t, index_line_size>;

// Empty for a number the nine-character slot cannot hold (below 0 or above
// largest_indexed_number).
std::optional<IndexLine> build_index_line(std::int32_t customer_number,
                                          const CustomerRecord& record);

// What a line says, as views of its bytes: valid while they are, and read without copying, as
// a report reads every line of the index. A field reads only its own slot, so a damaged line
// gives damaged texts but never more than the slot holds.
struct IndexEntry {
    std::string_view number_text;  // the right-justified number, as stored
    std::string_view sort_name;    // at most sort_name_width characters
    char active = '\0';
    std::string_view stop_date;  // the stop-date slot: " " for an active customer
    std::string_view telephone;  // at most index_telephone_width characters
};

// Reads at most the first 76 bytes given; the slots a short line lacks come back empty.
IndexEntry parse_index_line(std::span<const std::uint8_t> line);

// Where the NULs of a whole line are: bit i for byte i, bytes 64 on in `high`.
struct LineNuls {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
};

// Found sixteen bytes at a time where the processor can, as a report looks at every line.
inline LineNuls line_nuls(std::span<const std::uint8_t, index_line_size> line) {
#if defined(__SSE2__)
    const auto nuls_at = [&line](std::size_t at) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + at));
        const int bits = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128()));
        return std::uint64_t{static_cast<std::uint16_t>(bits)};
    };
    // The last sixteen bytes end the line and overlap the twelve before them.
    return {.low = nuls_at(0) | nuls_at(16) << 16 | nuls_at(32) << 32 | nuls_at(48) << 48,
            .high = nuls_at(index_line_size - 16) >> 4};
#else
    LineNuls nuls;
    for (std::size_t at = 0; at < index_line_size; ++at) {
        (at < 64 ? nuls.low : nuls.high) |= std::uint64_t{line[at] == 0} << at % 64;
    }
    return nuls;
#endif
}

// The length of the text that starts a slot of a whole line: up to its first NUL, at most the
// slot's width.
template <std::size_t offset, std::size_t width>
std::size_t slot_text_length(const LineNuls& nuls) {
    static_assert(width < 64 && offset + width <= index_line_size);
    std::uint64_t bits = 0;
    if constexpr (offset >= 64) {
        bits = nuls.high >> (offset - 64);
    } else if constexpr (offset > 0) {
        bits = nuls.low >> offset | nuls.high << (64 - offset);
    } else {
        bits = nuls.low;
    }
    return static_cast<std::size_t>(std::countr_zero(bits | std::uint64_t{1} << width));
}

template <std::size_t offset, std::size_t width>
std::string_view slot_text(std::span<const std::uint8_t, index_line_size> line,
                           const LineNuls& nuls) {
    return {reinterpret_cast<const char*>(line.data()) + offset,
            slot_text_length<offset, width>(nuls)};
}

// The same for a whole line, inline, as a report parses every line of the index.
inline IndexEntry parse_whole_index_line(std::span<const std::uint8_t, index_line_size> line) {
    const LineNuls nuls = line_nuls(line);
    return {.number_text = slot_text<0, index_number_width>(line, nuls),
            .sort_name = slot_text<sort_name_offset, sort_name_width>(line, nuls),
            .active = static_cast<char>(line[active_offset]),
            .stop_date = slot_text<stop_date_offset, index_stop_date_width>(line, nuls),
            .telephone = slot_text<telephone_offset, index_telephone_width>(line, nuls)};
}

// The active character of parse_index_line alone, for a pass that looks at nothing else.
char index_line_active(std::span<const std::uint8_t> line);
// The number of the number text; empty unless it is blanks then digits.
std::optional<std::int32_t> index_line_number(std::span<const std::uint8_t> line);

// One choice of the customer pick list. Fixed storage, so a lookup allocates nothing.
struct NameEntry {
    std::array<char, sort_name_width + 1> sort_name{};  // NUL-terminated
    std::int32_t number = -1;

    std::string_view name() const;
};

struct NameLists {
    // The entries taken, followed by an empty one.
    std::array<NameEntry, max_names_per_letter + 1> entries{};
    std::size_t count = 0;
};

// The next whole line of a run of index lines, from at: the 76 bytes there when they end in
// CR LF, the way of a sound file. Else the reader is out of step (a line cut short, bytes run
// together) and finds it again on the line ends: the line is the 76 bytes before the first
// CR LF that ends 76 bytes or more after the line end before it; a shorter stretch is no
// line and is passed over. at moves past the line; empty when no line follows, at then left
// where the incomplete rest begins.
std::optional<std::span<const std::uint8_t>> resynchronised_index_line(
    std::span<const std::uint8_t> bytes, std::size_t& at);
inline std::optional<std::span<const std::uint8_t>> next_index_line(
    std::span<const std::uint8_t> bytes, std::size_t& at) {
    const std::size_t end = at + index_line_size;
    if (end > bytes.size() || bytes[end - 2] != '\r' || bytes[end - 1] != '\n') {
        return resynchronised_index_line(bytes, at);
    }
    at = end;
    return bytes.subspan(end - index_line_size, index_line_size);
}

// Adds to the lists the whole lines (as next_index_line finds them) of a run of INDXSRTD
// bytes whose sort name begins with letter (ASCII letters without regard to case), in file
// order, until they hold max_names_per_letter; the lists stay ended by an empty entry. A line
// is taken only when its number text is sound. Returns how many bytes were read through: the
// bytes after are an incomplete line, to be read again with the rest of it.
std::size_t add_names_from_index(std::span<const std::uint8_t> lines, char letter,
                                 NameLists& lists);

}  // namespace varn

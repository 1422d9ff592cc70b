/*
 * Builds and reads the fixed 76-byte lines of the customer index. A line starts as blanks and each
 * text is laid over them with a closing NUL, so the offsets below are shared by the writing and
 * the reading side. Reading accepts damaged or short input: slots beyond the end come out empty,
 * and a number in another form than the builder's gives no value. The search by letter leaves out
 * lines without a usable number.
 */
#include "customers/index_line.h"

#include <algorithm>
#include <charconv>

#include "common/text.h"

namespace varn {
namespace {

constexpr std::size_t kNumberWidth = 9;
constexpr std::size_t kSortNameOffset = 10;
constexpr std::size_t kActiveOffset = 44;
constexpr std::size_t kStopDateOffset = 49;
constexpr std::size_t kStopDateSlot = 9;
constexpr std::size_t kTelephoneOffset = 58;
// The telephone slot runs from byte 58 to byte 73, and CR and LF take bytes 74 and 75.
constexpr std::size_t kLineEndOffset = 74;

// Copies the text and its NUL, as strcpy would; what follows in the slot stays as it was.
void put_text(IndexLine& line, std::size_t offset, std::string_view text) {
    std::copy(text.begin(), text.end(), line.begin() + static_cast<long>(offset));
    line[offset + text.size()] = '\0';
}

// The text in a slot of the line: up to its NUL, at most width characters, and never past
// the bytes there are.
std::string slot_text(std::span<const std::uint8_t> line, std::size_t offset, std::size_t width) {
    if (offset >= line.size()) return {};
    const auto slot = line.subspan(offset, std::min(width, line.size() - offset));
    const auto end = std::find(slot.begin(), slot.end(), std::uint8_t{0});
    return std::string(slot.begin(), end);
}

// Blanks, then digits up to the NUL at offset 9: the only form the builder writes.
std::optional<std::int32_t> number_of(std::span<const std::uint8_t> line) {
    if (line.size() <= kNumberWidth || line[kNumberWidth] != 0) return std::nullopt;
    const auto first = reinterpret_cast<const char*>(line.data());
    const auto last = first + kNumberWidth;
    const auto digits = std::find_if(first, last, [](char c) { return c != ' '; });
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(digits, last, number);
    // An all-blank slot has no digits, from_chars would accept a minus sign, and a stop before the
    // end means a stray character, as in "4 2".
    if (digits == last || *digits == '-' || error != std::errc() || end != last) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

std::optional<IndexLine> build_index_line(std::int32_t customer_number,
                                          const CustomerRecord& record) {
    // Refusing negative numbers also keeps a minus sign, which number_of rejects, out of the line.
    if (customer_number < 0 || customer_number > kLargestIndexedNumber) return std::nullopt;
    IndexLine line;
    line.fill(' ');
    char digits[kNumberWidth];
    const auto end = std::to_chars(digits, digits + kNumberWidth, customer_number).ptr;
    // Right-aligned: 42 has two digits, so it goes to offset 7 behind seven blanks.
    std::copy(digits, end, line.begin() + static_cast<long>(kNumberWidth - (end - digits)));
    line[kNumberWidth] = '\0';
    put_text(line, kSortNameOffset, stored_text(record.sort_name, kSortNameWidth));
    const std::string_view active = stored_text(record.active, kActiveWidth);
    put_text(line, kActiveOffset, active);
    const std::string_view telephone = stored_text(record.telephone, kTelephoneWidth);
    // A shorter telephone leaves room for its NUL. A longer one is cut to the slot and gets none,
    // since a NUL there would fall outside the slot.
    if (telephone.size() < kIndexTelephoneWidth) {
        put_text(line, kTelephoneOffset, telephone);
    } else {
        std::copy_n(telephone.begin(), kIndexTelephoneWidth,
                    line.begin() + static_cast<long>(kTelephoneOffset));
    }
    const bool inactive = active == "N" || active == "n";
    // The stop date is shown only for a flag of N or n; otherwise the slot holds a single blank
    // and its NUL.
    put_text(line, kStopDateOffset, inactive ? stop_date_text(record) : " ");
    line[kLineEndOffset] = '\r';
    line[kLineEndOffset + 1] = '\n';
    return line;
}

IndexEntry parse_index_line(std::span<const std::uint8_t> line) {
    line = line.first(std::min(line.size(), kIndexLineSize));
    IndexEntry entry;
    entry.number_text = slot_text(line, 0, kNumberWidth);
    entry.number = number_of(line);
    entry.sort_name = slot_text(line, kSortNameOffset, kSortNameWidth);
    if (line.size() > kActiveOffset) entry.active = static_cast<char>(line[kActiveOffset]);
    entry.stop_date = slot_text(line, kStopDateOffset, kStopDateSlot);
    entry.telephone = slot_text(line, kTelephoneOffset, kIndexTelephoneWidth);
    return entry;
}

// The view points into this entry, so it is valid only while the entry exists unchanged.
std::string_view NameEntry::name() const {
    return std::string_view(sort_name.data(), std::find(sort_name.begin(), sort_name.end(), '\0'));
}

void add_names_from_index(std::span<const std::uint8_t> lines, char letter, NameLists& lists) {
    const char wanted = ascii_upper(letter);
    // An incomplete last line is not a line: its missing bytes cannot be trusted.
    for (std::size_t at = 0;
         at + kIndexLineSize <= lines.size() && lists.count < kMaxNamesPerLetter;
         at += kIndexLineSize) {
        const auto line = lines.subspan(at, kIndexLineSize);
        // Lines that do not match are skipped without ending the search, so the result does not
        // depend on the lines being sorted.
        if (ascii_upper(static_cast<char>(line[kSortNameOffset])) != wanted) continue;
        const std::optional<std::int32_t> number = number_of(line);
        if (!number) continue;
        NameEntry& entry = lists.entries[lists.count++];
        entry.sort_name.fill('\0');
        const auto name = line.subspan(kSortNameOffset, kSortNameWidth);
        std::copy(name.begin(), std::find(name.begin(), name.end(), std::uint8_t{0}),
                  entry.sort_name.begin());
        entry.number = *number;
    }
    // A cleared entry closes the list. When the list is full it lands at index kMaxNamesPerLetter,
    // so entries needs one place more than that limit.
    lists.entries[lists.count] = NameEntry{};
}

}  // namespace varn

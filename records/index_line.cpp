/*
 * Builds the fixed-width text lines of the customer index, takes them apart again and collects the
 * names that begin with a given letter. Each line ends in CR LF, which lets a reader find its
 * place again after a damaged stretch. Callers hand over bytes in pieces with a position that
 * moves past what has been used, so a line cut by the end of a piece can be completed by the next
 * one.
 */
#include "records/index_line.h"

#include <algorithm>
#include <charconv>

#include "common/record_layout.h"
#include "common/text.h"

namespace varn {

std::optional<IndexLine> build_index_line(std::int32_t customer_number,
                                          const CustomerRecord& record) {
    if (customer_number < 0 || customer_number > largest_indexed_number) return std::nullopt;
    IndexLine line;
    line.fill(' ');
    char digits[index_number_width];
    const auto end = std::to_chars(digits, digits + index_number_width, customer_number).ptr;
    // Right-aligned, so that numbers line up: 42 has 2 digits and starts at offset 9 - 2 = 7,
    // after seven blanks.
    std::copy(digits, end, line.begin() + static_cast<long>(index_number_width - (end - digits)));
    line[index_number_width] = '\0';
    put_text(line, sort_name_offset, sort_name_width, record.sort_name);
    const std::string_view active = stored_text(record.active, active_width);
    put_text(line, active_offset, active_width, active);
    // Only an inactive customer's line shows the stop date; for any other value of active the
    // record may hold a date, but the line gets a blank.
    const bool inactive = active == "N" || active == "n";
    put_text(line, stop_date_offset, stop_date_width, inactive ? stop_date_text(record) : " ");
    // A telephone of the full 16 characters has its NUL where the line end goes.
    put_text(line, telephone_offset, index_telephone_width, record.telephone);
    // The line end must be written after the telephone, or the NUL of a full one would overwrite
    // the CR.
    line[line_end_offset] = '\r';
    line[line_end_offset + 1] = '\n';
    return line;
}

IndexEntry parse_index_line(std::span<const std::uint8_t> line) {
    if (line.size() >= index_line_size)
        return parse_whole_index_line(line.first<index_line_size>());
    IndexEntry entry;
    entry.number_text = text_view(line, 0, index_number_width);
    entry.sort_name = text_view(line, sort_name_offset, sort_name_width);
    entry.active = index_line_active(line);
    entry.stop_date = text_view(line, stop_date_offset, index_stop_date_width);
    entry.telephone = text_view(line, telephone_offset, index_telephone_width);
    return entry;
}

// Blanks, then digits up to the NUL at offset 9: the only form the builder writes.
std::optional<std::int32_t> index_line_number(std::span<const std::uint8_t> line) {
    // The size is tested first, so that the byte at the NUL's place is read only when the line has
    // it.
    if (line.size() <= index_number_width || line[index_number_width] != 0) return std::nullopt;
    const auto first = reinterpret_cast<const char*>(line.data());
    const auto last = first + index_number_width;
    const auto digits = std::find_if(first, last, [](char c) { return c != ' '; });
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(digits, last, number);
    // from_chars takes a minus sign, which is refused here, and stops at the first character that
    // is no digit, so "42" followed by a blank fails on end != last. The test for blanks only
    // comes first, as digits then points past the number field. Nine digits at most always fit the
    // 32-bit result.
    if (digits == last || *digits == '-' || error != std::errc() || end != last) {
        return std::nullopt;
    }
    return number;
}

char index_line_active(std::span<const std::uint8_t> line) {
    return line.size() > active_offset ? static_cast<char>(line[active_offset]) : '\0';
}

std::string_view NameEntry::name() const {
    return std::string_view(sort_name.data(), std::find(sort_name.begin(), sort_name.end(), '\0'));
}

std::optional<std::span<const std::uint8_t>> resynchronised_index_line(
    std::span<const std::uint8_t> bytes, std::size_t& at) {
    const auto is_line_end = [&bytes](std::size_t end) {
        return bytes[end - 2] == '\r' && bytes[end - 1] == '\n';
    };
    // end is the position just past a possible CR LF, and start is where the current stretch
    // began. When no line end is left, at stays after the last one found, so the unfinished rest
    // can be looked at again with more bytes.
    for (std::size_t start = at, end = at + 2; end <= bytes.size(); ++end) {
        if (!is_line_end(end)) continue;
        at = end;
        if (end - start >= index_line_size) {
            // Of a stretch that is too long, the last 76 bytes are taken as the line: one of 100
            // bytes gives bytes 24 to 99. A stretch that is too short is skipped, and the search
            // goes on behind it.
            return bytes.subspan(end - index_line_size, index_line_size);
        }
        start = end;
        ++end;
    }
    return std::nullopt;
}

std::size_t add_names_from_index(std::span<const std::uint8_t> lines, char letter,
                                 NameLists& lists) {
    const char wanted = ascii_upper(letter);
    std::size_t at = 0;
    // Goes on from the names of earlier pieces, so the caller must set the count to 0 before the
    // first.
    std::size_t count = lists.count;
    const std::uint8_t* bytes = lines.data();
    while (count < max_names_per_letter) {
        // Sound lines of other letters, most of any file, passed over first.
        while (at + index_line_size <= lines.size() && bytes[at + line_end_offset] == '\r' &&
               bytes[at + line_end_offset + 1] == '\n' &&
               ascii_upper(static_cast<char>(bytes[at + sort_name_offset])) != wanted) {
            at += index_line_size;
        }
        const std::optional<std::span<const std::uint8_t>> line = next_index_line(lines, at);
        if (!line) break;
        // Tested again, because a line found after a damaged stretch has not been through the loop
        // above.
        if (ascii_upper(static_cast<char>((*line)[sort_name_offset])) != wanted) continue;
        const std::optional<std::int32_t> number = index_line_number(*line);
        // A line without a readable number is left out, as its name could not be traced to a
        // customer.
        if (!number) continue;
        NameEntry& entry = lists.entries[count++];
        entry.sort_name.fill('\0');
        const auto name = line->subspan(sort_name_offset, sort_name_width);
        std::copy(name.begin(), std::find(name.begin(), name.end(), std::uint8_t{0}),
                  entry.sort_name.begin());
        entry.number = *number;
    }
    lists.count = count;
    // An empty entry follows the last name, so entries needs room for one more than
    // max_names_per_letter.
    lists.entries[count] = NameEntry{};
    // The caller moves on by this much: of 200 bytes holding two whole lines, 152 are used and 48
    // wait for the next read.
    return at;
}

}  // namespace varn

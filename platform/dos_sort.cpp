#include "platform/dos_sort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace varn {
namespace {

constexpr std::array<unsigned char, 256> make_fold_table() {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c) {
        table[c] = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return table;
}

constexpr std::array<unsigned char, 256> fold_table = make_fold_table();

unsigned char folded(char c) {
    return fold_table[static_cast<unsigned char>(c)];
}

// compare_sort_keys from the byte at `from` on, the bytes before it being alike.
int compare_from(std::string_view x, std::string_view y, std::size_t from) {
    for (std::size_t i = from; i < std::min(x.size(), y.size()); ++i) {
        if (folded(x[i]) != folded(y[i])) return folded(x[i]) < folded(y[i]) ? -1 : 1;
    }
    return x.size() == y.size() ? 0 : x.size() < y.size() ? -1 : 1;
}

// The lines of a text, each known by where it starts; the start of the next one ends it.
// Positions fit 32 bits, as the text is at most longest_sort_text bytes.
class Lines {
  public:
    Lines(std::string_view text, std::size_t column) : text_(text), column_(column) {
        starts_.reserve(text.size() / 64 + 2);
        for (std::size_t start = 0; start < text.size();) {
            starts_.push_back(static_cast<std::uint32_t>(start));
            const std::size_t lf = text.find('\n', start);
            start = lf == std::string_view::npos ? text.size() : lf + 1;
        }
        starts_.push_back(static_cast<std::uint32_t>(text.size()));
    }

    std::uint32_t count() const { return static_cast<std::uint32_t>(starts_.size() - 1); }

    // The line with its line end.
    std::string_view whole(std::uint32_t line) const {
        return text_.substr(starts_[line], starts_[line + 1] - starts_[line]);
    }

    std::string_view key(std::uint32_t line) const { return sort_key(whole(line), column_); }

    // Asks the processor to bring where the line starts into its cache, for fetch.
    void fetch_start(std::uint32_t line) const { __builtin_prefetch(&starts_[line]); }
    // Asks the processor to bring the first bytes of the line into its cache.
    void fetch(std::uint32_t line) const {
        const char* start = text_.data() + starts_[line];
        __builtin_prefetch(start);
        __builtin_prefetch(start + 64);
    }

  private:
    std::string_view text_;
    std::size_t column_;
    std::vector<std::uint32_t> starts_;
};

// What the sort moves, in 16 bytes: the first 12 folded key bytes as big-endian numbers,
// zero-padded, which decide nearly every comparison without touching the text, and the line.
constexpr std::size_t prefix_bytes = 12;
struct Entry {
    std::uint64_t high;  // key bytes 0 to 7
    std::uint32_t low;   // key bytes 8 to 11
    std::uint32_t line;

    unsigned byte(std::size_t at) const {
        return static_cast<unsigned>(at < 8 ? high >> (56 - 8 * at) : low >> (88 - 8 * at)) & 0xff;
    }
    bool same_prefix(const Entry& other) const { return high == other.high && low == other.low; }
};

// The bytes as a big-endian number.
template <typename Number>
Number big_endian(const unsigned char* bytes) {
    Number number;
    std::memcpy(&number, bytes, sizeof number);
    if constexpr (std::endian::native == std::endian::little) {
        if constexpr (sizeof number == 8) return __builtin_bswap64(number);
        return __builtin_bswap32(number);
    }
    return number;
}

Entry entry_of(const Lines& lines, std::uint32_t line) {
    const std::string_view key = lines.key(line);
    std::array<unsigned char, prefix_bytes> bytes{};
    std::memcpy(bytes.data(), key.data(), std::min(key.size(), prefix_bytes));
    for (unsigned char& byte : bytes) byte = fold_table[byte];  // NUL stays NUL: the padding
    return {big_endian<std::uint64_t>(bytes.data()), big_endian<std::uint32_t>(bytes.data() + 8),
            line};
}

// The order of the lines: by folded key, then by input position, which keeps the sort stable.
class KeyOrder {
  public:
    explicit KeyOrder(const Lines& lines) : lines_(lines) {}

    bool operator()(const Entry& a, const Entry& b) const {
        if (a.high != b.high) return a.high < b.high;
        if (a.low != b.low) return a.low < b.low;
        const int order = compare_from(lines_.key(a.line), lines_.key(b.line), prefix_bytes);
        return order != 0 ? order < 0 : a.line < b.line;
    }

  private:
    const Lines& lines_;
};

// A stable radix sort on the key prefixes, from their last byte to their first; a byte that
// every entry has alike needs no pass.
void sort_by_prefix(std::vector<Entry>& entries) {
    if (entries.empty()) return;
    std::vector<std::array<std::size_t, 256>> counts(prefix_bytes);
    for (const Entry& entry : entries) {
        std::uint64_t high = entry.high;
        for (std::size_t at = 8; at-- > 0; high >>= 8) ++counts[at][high & 0xff];
        std::uint32_t low = entry.low;
        for (std::size_t at = prefix_bytes; at-- > 8; low >>= 8) ++counts[at][low & 0xff];
    }
    std::vector<Entry> moved(entries.size());
    for (std::size_t at = prefix_bytes; at-- > 0;) {
        std::array<std::size_t, 256>& next = counts[at];
        if (next[entries.front().byte(at)] == entries.size()) continue;
        std::size_t position = 0;
        for (std::size_t& count : next) position += std::exchange(count, position);
        for (const Entry& entry : entries) moved[next[entry.byte(at)]++] = entry;
        entries.swap(moved);
    }
}

}  // namespace

std::string_view sort_key(std::string_view line, std::size_t column) {
    if (line.ends_with('\n')) {
        line.remove_suffix(1);
        if (line.ends_with('\r')) line.remove_suffix(1);
    }
    return line.substr(std::min(column > 0 ? column - 1 : 0, line.size()));
}

int compare_sort_keys(std::string_view a, std::string_view b) {
    return compare_from(a, b, 0);
}

// Sorted by the first key bytes, which are kept beside each line, and then each run of lines
// that share them by the rest of their keys.
void sort_lines(std::string_view text, std::size_t column,
                const std::function<void(std::string_view)>& out) {
    const Lines lines(text, column);
    std::vector<Entry> entries(lines.count());
    for (std::uint32_t line = 0; line < lines.count(); ++line)
        entries[line] = entry_of(lines, line);
    sort_by_prefix(entries);
    const KeyOrder order(lines);
    for (auto run = entries.begin(); run != entries.end();) {
        const auto end = std::find_if(run + 1, entries.end(),
                                      [&](const Entry& entry) { return !entry.same_prefix(*run); });
        if (end - run > 1) std::sort(run, end, order);
        run = end;
    }
    // The lines go out in another order than they lie in: fetching those a few places ahead
    // (and where they start, further ahead) hides most of the wait for memory. They go out in
    // pieces of many lines, so that the receiver sees few calls.
    constexpr std::size_t fetched_ahead = 16;
    constexpr std::size_t piece_size = std::size_t{1} << 16;
    std::string piece;
    piece.reserve(piece_size);
    for (std::size_t at = 0; at < entries.size(); ++at) {
        if (at + 4 * fetched_ahead < entries.size())
            lines.fetch_start(entries[at + 4 * fetched_ahead].line);
        if (at + fetched_ahead < entries.size()) lines.fetch(entries[at + fetched_ahead].line);
        const std::string_view line = lines.whole(entries[at].line);
        piece += line;
        if (!line.ends_with('\n')) piece += "\r\n";
        if (piece.size() >= piece_size) {
            out(piece);
            piece.clear();
        }
    }
    if (!piece.empty()) out(piece);
}

}  // namespace varn

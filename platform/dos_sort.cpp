#include "platform/dos_sort.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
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

struct Line {
    std::uint64_t prefix;  // the first 8 folded key bytes, big-endian: most comparisons end here
    std::size_t key;       // where the key starts in the text
    std::size_t key_length;
    std::size_t start;
    std::size_t length;  // with the line end
};

std::uint64_t prefix_of(const unsigned char* key, std::size_t length) {
    std::uint64_t prefix = 0;
    const std::size_t n = std::min<std::size_t>(length, 8);
    for (std::size_t i = 0; i < n; ++i) prefix = (prefix << 8) | key[i];
    return n == 0 ? 0 : prefix << (8 * (8 - n));
}

std::vector<Line> split_lines(std::string_view text, const std::string& folded,
                              std::size_t column) {
    std::vector<Line> lines;
    lines.reserve(text.size() / 64 + 1);
    const std::size_t skip = column > 0 ? column - 1 : 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t lf = text.find('\n', start);
        const std::size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
        std::size_t content = lf == std::string_view::npos ? end : lf;
        if (lf != std::string_view::npos && content > start && text[content - 1] == '\r') {
            --content;
        }
        const std::size_t key = std::min(start + skip, content);
        const auto* key_bytes = reinterpret_cast<const unsigned char*>(folded.data()) + key;
        lines.push_back(
            {prefix_of(key_bytes, content - key), key, content - key, start, end - start});
        start = end;
    }
    return lines;
}

}  // namespace

std::string sort_lines(std::string_view text, std::size_t column) {
    std::string folded(text.size(), '\0');
    std::transform(text.begin(), text.end(), folded.begin(), [](char c) {
        return static_cast<char>(fold_table[static_cast<unsigned char>(c)]);
    });
    std::vector<Line> lines = split_lines(text, folded, column);

    // Equal keys fall back on the input position, which keeps the sort stable.
    std::sort(lines.begin(), lines.end(), [&folded](const Line& a, const Line& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        const std::size_t common = std::min(a.key_length, b.key_length);
        if (common > 8) {
            const int order =
                std::memcmp(folded.data() + a.key + 8, folded.data() + b.key + 8, common - 8);
            if (order != 0) return order < 0;
        }
        if (a.key_length != b.key_length) return a.key_length < b.key_length;
        return a.start < b.start;
    });

    std::string sorted;
    sorted.reserve(text.size() + 2);
    for (const Line& line : lines) {
        sorted.append(text.substr(line.start, line.length));
        if (text[line.start + line.length - 1] != '\n') sorted += "\r\n";
    }
    return sorted;
}

}  // namespace varn

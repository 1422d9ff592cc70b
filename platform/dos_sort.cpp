#include "platform/dos_sort.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <system_error>
#include <thread>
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

struct Span {
    std::size_t start;
    std::size_t length;  // with the line end
    std::size_t key;     // where the key starts
    std::size_t key_length;
};

// What the sort moves: the first 16 folded key bytes as two big-endian numbers, zero-padded,
// decide nearly every comparison without touching the text.
struct Entry {
    std::uint64_t high;
    std::uint64_t low;
    std::size_t line;
};

std::vector<Span> split_lines(std::string_view text, std::size_t column) {
    std::vector<Span> spans;
    spans.reserve(text.size() / 64 + 1);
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
        spans.push_back({start, end - start, key, content - key});
        start = end;
    }
    return spans;
}

// The order of the lines: by folded key, then by input position, which keeps the sort stable.
class KeyOrder {
  public:
    KeyOrder(std::string_view text, const std::vector<Span>& spans) : text_(text), spans_(spans) {}

    Entry entry(std::size_t line) const {
        const Span& span = spans_[line];
        return {eight_bytes(span, 0), eight_bytes(span, 8), line};
    }

    bool operator()(const Entry& a, const Entry& b) const {
        if (a.high != b.high) return a.high < b.high;
        if (a.low != b.low) return a.low < b.low;
        const Span& x = spans_[a.line];
        const Span& y = spans_[b.line];
        const std::size_t common = std::min(x.key_length, y.key_length);
        for (std::size_t i = 16; i < common; ++i) {
            const unsigned char p = folded(text_[x.key + i]);
            const unsigned char q = folded(text_[y.key + i]);
            if (p != q) return p < q;
        }
        if (x.key_length != y.key_length) return x.key_length < y.key_length;
        return a.line < b.line;
    }

  private:
    std::uint64_t eight_bytes(const Span& span, std::size_t from) const {
        std::uint64_t value = 0;
        for (std::size_t i = from; i < from + 8; ++i) {
            value = (value << 8) | (i < span.key_length ? folded(text_[span.key + i]) : 0u);
        }
        return value;
    }

    std::string_view text_;
    const std::vector<Span>& spans_;
};

// Runs work(0) .. work(count - 1) at once, each on a thread of its own where one can be had.
void run_parts(std::size_t count, const std::function<void(std::size_t)>& work) {
    std::vector<std::thread> threads;
    for (std::size_t part = 1; part < count; ++part) {
        try {
            threads.emplace_back(work, part);
        } catch (const std::system_error&) {
            work(part);
        }
    }
    work(0);
    for (std::thread& thread : threads) thread.join();
}

// One part for small inputs, up to eight for big ones.
std::size_t part_count(std::size_t lines) {
    constexpr std::size_t smallest_part = 16384;
    const std::size_t threads = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(lines / smallest_part, 1, std::min<std::size_t>(threads, 8));
}

// The keys that cut the lines into parts of about equal size, taken from an even sample.
std::vector<Entry> choose_splitters(const KeyOrder& order, std::size_t lines, std::size_t parts) {
    const std::size_t samples = std::min(lines, parts * 64);
    std::vector<Entry> sample;
    for (std::size_t i = 0; i < samples; ++i) sample.push_back(order.entry(i * lines / samples));
    std::sort(sample.begin(), sample.end(), order);
    std::vector<Entry> splitters;
    for (std::size_t part = 1; part < parts; ++part) {
        splitters.push_back(sample[part * samples / parts]);
    }
    return splitters;
}

}  // namespace

// Sorted as a sample sort, so that every step but the split into lines runs in parts at once:
// each part of the input counts its lines into buckets of key ranges, then moves them there,
// and each bucket is sorted and written to its own place in the output.
std::string sort_lines(std::string_view text, std::size_t column) {
    const std::vector<Span> spans = split_lines(text, column);
    const KeyOrder order(text, spans);
    const std::size_t lines = spans.size();
    const std::size_t parts = part_count(lines);
    const std::vector<Entry> splitters = choose_splitters(order, lines, parts);
    const auto first_line = [&](std::size_t part) { return part * lines / parts; };
    const auto output_length = [&](const Span& span) {
        return span.length + (text[span.start + span.length - 1] == '\n' ? 0 : 2);
    };

    // counts and bytes of input part p in bucket b are at p * parts + b.
    std::vector<std::uint8_t> bucket_of(lines);
    std::vector<std::size_t> counts(parts * parts, 0);
    std::vector<std::size_t> bytes(parts * parts, 0);
    run_parts(parts, [&](std::size_t part) {
        for (std::size_t line = first_line(part); line < first_line(part + 1); ++line) {
            const auto bucket = static_cast<std::size_t>(
                std::upper_bound(splitters.begin(), splitters.end(), order.entry(line), order) -
                splitters.begin());
            bucket_of[line] = static_cast<std::uint8_t>(bucket);
            ++counts[part * parts + bucket];
            bytes[part * parts + bucket] += output_length(spans[line]);
        }
    });

    // Buckets follow one another; within a bucket the input parts keep their order.
    std::vector<std::size_t> bucket_start(parts + 1, 0);
    std::vector<std::size_t> output_start(parts + 1, 0);
    std::vector<std::size_t> next(parts * parts, 0);
    for (std::size_t bucket = 0; bucket < parts; ++bucket) {
        bucket_start[bucket + 1] = bucket_start[bucket];
        output_start[bucket + 1] = output_start[bucket];
        for (std::size_t part = 0; part < parts; ++part) {
            next[part * parts + bucket] = bucket_start[bucket + 1];
            bucket_start[bucket + 1] += counts[part * parts + bucket];
            output_start[bucket + 1] += bytes[part * parts + bucket];
        }
    }
    std::vector<Entry> entries(lines);
    run_parts(parts, [&](std::size_t part) {
        for (std::size_t line = first_line(part); line < first_line(part + 1); ++line) {
            entries[next[part * parts + bucket_of[line]]++] = order.entry(line);
        }
    });

    std::string sorted(output_start[parts], '\0');
    run_parts(parts, [&](std::size_t bucket) {
        const auto begin = entries.begin() + static_cast<std::ptrdiff_t>(bucket_start[bucket]);
        const auto end = entries.begin() + static_cast<std::ptrdiff_t>(bucket_start[bucket + 1]);
        std::sort(begin, end, order);
        char* out = sorted.data() + output_start[bucket];
        for (auto entry = begin; entry != end; ++entry) {
            const Span& span = spans[entry->line];
            out = std::copy_n(text.data() + span.start, span.length, out);
            if (out[-1] != '\n') out = std::copy_n("\r\n", 2, out);
        }
    });
    return sorted;
}

}  // namespace varn

#include "platform/dos_sort.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "platform/work_team.h"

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

// The lines of a text, each known by where it starts; the start of the next one ends it. When
// every line has the same length, as in an index, where a line starts follows from its number,
// and the lines handed out in sorted order need no look at the starts.
class Lines {
  public:
    Lines(std::string_view text, const LineStarts& starts, std::size_t column)
        : text_(text), starts_(starts), column_(column) {
        if (count() == 0) return;
        const std::uint32_t length = starts_[1];
        for (std::uint32_t line = 1; line <= count(); ++line) {
            if (starts_[line] != line * length) return;
        }
        length_ = length;
    }

    std::uint32_t count() const { return static_cast<std::uint32_t>(starts_.size() - 1); }

    // The line with its line end.
    std::string_view whole(std::uint32_t line) const {
        if (length_ != 0) return text_.substr(std::size_t{line} * length_, length_);
        return text_.substr(starts_[line], starts_[line + 1] - starts_[line]);
    }

    std::string_view key(std::uint32_t line) const { return sort_key(whole(line), column_); }

    std::size_t bytes() const { return text_.size(); }

    // Asks the processor to bring where the line starts into its cache, for fetch.
    void fetch_start(std::uint32_t line) const {
        if (length_ == 0) __builtin_prefetch(&starts_[line]);
    }
    // Asks the processor to bring the line's first and last bytes into its cache.
    void fetch(std::uint32_t line) const {
        const std::string_view bytes = whole(line);
        __builtin_prefetch(bytes.data());
        __builtin_prefetch(bytes.data() + bytes.size() - 1);
    }

  private:
    std::string_view text_;
    const LineStarts& starts_;
    std::size_t column_;
    std::uint32_t length_ = 0;  // of every line, when they have one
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

// Eight bytes with their letters folded as fold_table does, all at once: a byte from 'a' to 'z'
// loses its 0x20. No sum carries into the next byte, as each adds to at most 0x7f.
std::uint64_t folded_word(std::uint64_t word) {
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t tops = 0x80 * ones;
    const std::uint64_t seven_bits = word & ~tops;
    const std::uint64_t from_a = seven_bits + (0x80 - 'a') * ones;      // top bit: 'a' or above
    const std::uint64_t past_z = seven_bits + (0x80 - 'z' - 1) * ones;  // top bit: above 'z'
    return word ^ ((from_a & ~past_z & ~word & tops) >> 2);
}

// Eight bytes as a big-endian number.
std::uint64_t big_endian(std::uint64_t word) {
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(word);
    return word;
}

Entry entry_of(const Lines& lines, std::uint32_t line) {
    const std::string_view key = lines.key(line);
    std::array<char, 16> bytes{};  // the padding is NUL, which folds to NUL
    // Nearly every key is longer than the prefix, and a copy of a known length costs no call.
    if (key.size() >= prefix_bytes) {
        std::memcpy(bytes.data(), key.data(), prefix_bytes);
    } else {
        std::memcpy(bytes.data(), key.data(), key.size());
    }
    std::uint64_t high;
    std::uint64_t low;
    std::memcpy(&high, bytes.data(), sizeof high);
    std::memcpy(&low, bytes.data() + sizeof high, sizeof low);
    return {big_endian(folded_word(high)),
            static_cast<std::uint32_t>(big_endian(folded_word(low)) >> 32), line};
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

// Below this many entries a part is sorted by insertion rather than spread over buckets.
constexpr std::size_t few_entries = 32;

bool prefix_before(const Entry& a, const Entry& b) {
    return a.high != b.high ? a.high < b.high : a.low < b.low;
}

// The first prefix byte in which entries differ, from the bits in which they differ;
// prefix_bytes when in none.
std::size_t first_difference(std::uint64_t high, std::uint32_t low) {
    if (high != 0) return static_cast<std::size_t>(std::countl_zero(high)) / 8;
    return 8 + static_cast<std::size_t>(std::countl_zero(low)) / 8;
}

// How many of the first prefix bytes the entries all have alike: one pass over them, where
// counting each byte alike would cost one pass a byte.
std::size_t bytes_alike(const Entry* entries, std::size_t count) {
    std::uint64_t high = 0;
    std::uint32_t low = 0;
    for (std::size_t i = 1; i < count; ++i) {
        high |= entries[i].high ^ entries[0].high;
        low |= entries[i].low ^ entries[0].low;
    }
    return first_difference(high, low);
}

// A stable sort of entries by their prefixes: spread over the buckets of the first byte they
// do not all have alike, in their order, through `spare` of the same size; then each bucket the
// same way. Few entries are sorted by insertion, which keeps their order too.
void sort_by_prefix(Entry* entries, Entry* spare, std::size_t count) {
    if (count <= few_entries) {
        for (std::size_t i = 1; i < count; ++i) {
            const Entry entry = entries[i];
            std::size_t j = i;
            for (; j > 0 && prefix_before(entry, entries[j - 1]); --j) entries[j] = entries[j - 1];
            entries[j] = entry;
        }
        return;
    }
    const std::size_t at = bytes_alike(entries, count);
    if (at == prefix_bytes) return;
    std::array<std::size_t, 256> next{};
    for (std::size_t i = 0; i < count; ++i) ++next[entries[i].byte(at)];
    std::array<std::size_t, 256> starts;
    std::size_t position = 0;
    for (std::size_t byte = 0; byte < 256; ++byte) {
        starts[byte] = position;
        position += std::exchange(next[byte], position);
    }
    for (std::size_t i = 0; i < count; ++i) spare[next[entries[i].byte(at)]++] = entries[i];
    std::memcpy(entries, spare, count * sizeof(Entry));
    for (std::size_t byte = 0; byte < 256; ++byte) {
        const std::size_t bucket = next[byte] - starts[byte];
        if (bucket > 1) sort_by_prefix(entries + starts[byte], spare + starts[byte], bucket);
    }
}

// The ties of sorted entries, each run of them that share their prefixes, sorted by the rest
// of their keys.
void sort_ties(Entry* first, Entry* last, const KeyOrder& order) {
    for (Entry* run = first; run != last;) {
        Entry* end =
            std::find_if(run + 1, last, [&](const Entry& e) { return !e.same_prefix(*run); });
        if (end - run > 1) std::sort(run, end, order);
        run = end;
    }
}

// What was found in a part of the entries.
struct PartFound {
    std::uint64_t high = 0;  // the bits in which the entries differ from the first line's
    std::uint32_t low = 0;
    // How many of them have each byte where the entries first differ, then where the next of
    // them goes.
    std::array<std::size_t, 256> counts{};
};

// The first prefix byte in which the entries of all parts differ.
std::size_t first_difference(const std::vector<PartFound>& found) {
    std::uint64_t high = 0;
    std::uint32_t low = 0;
    for (const PartFound& part : found) {
        high |= part.high;
        low |= part.low;
    }
    return first_difference(high, low);
}

// The entries of the lines in sorted order, made and sorted by the team: the entries of each
// part of the lines are made and spread over the buckets of the first byte in which they
// differ, into the part's own place in each bucket, which keeps the buckets in input order;
// then each bucket is sorted whole, the largest first.
SortArray<Entry> sorted_entries(WorkTeam& team, const Lines& lines) {
    const std::size_t count = lines.count();
    SortArray<Entry> entries(count);
    SortArray<Entry> spare(count);
    const KeyOrder order(lines);
    std::vector<PartFound> found(team.parts());
    team.run([&](std::size_t part) {
        const Entry first = entry_of(lines, 0);
        PartFound& mine = found[part];
        for (auto [line, end] = team.part(count, part); line < end; ++line) {
            entries[line] = entry_of(lines, static_cast<std::uint32_t>(line));
            mine.high |= entries[line].high ^ first.high;
            mine.low |= entries[line].low ^ first.low;
        }
    });
    const std::size_t at = first_difference(found);
    if (at == prefix_bytes) {
        sort_ties(entries.begin(), entries.end(), order);
        return entries;
    }
    team.run([&](std::size_t part) {
        for (auto [line, end] = team.part(count, part); line < end; ++line) {
            ++found[part].counts[entries[line].byte(at)];
        }
    });
    std::array<std::size_t, 257> bucket_starts{};
    for (std::size_t byte = 0, position = 0; byte < 256; ++byte) {
        bucket_starts[byte] = position;
        for (PartFound& part : found) position += std::exchange(part.counts[byte], position);
    }
    bucket_starts[256] = count;
    team.run([&](std::size_t part) {
        std::array<std::size_t, 256>& next = found[part].counts;
        for (auto [line, end] = team.part(count, part); line < end; ++line) {
            spare[next[entries[line].byte(at)]++] = entries[line];
        }
    });
    std::array<std::uint16_t, 256> by_size;
    std::iota(by_size.begin(), by_size.end(), 0);
    const auto size = [&](std::size_t byte) {
        return bucket_starts[byte + 1] - bucket_starts[byte];
    };
    std::sort(by_size.begin(), by_size.end(), [&](auto a, auto b) { return size(a) > size(b); });
    const auto filled =
        std::find_if(by_size.begin(), by_size.end(), [&](auto byte) { return size(byte) == 0; });
    team.run(static_cast<std::size_t>(filled - by_size.begin()), [&](std::size_t next) {
        const std::size_t start = bucket_starts[by_size[next]];
        const std::size_t bucket = size(by_size[next]);
        std::memcpy(&entries[start], &spare[start], bucket * sizeof(Entry));
        sort_by_prefix(&entries[start], &spare[start], bucket);
        sort_ties(&entries[start], &entries[start] + bucket, order);
    });
    return entries;
}

// The output goes out in pieces of about this many bytes, so that the receiver sees few calls.
constexpr std::size_t piece_size = std::size_t{1} << 18;

// A piece of the output: its bytes, and room for more.
using Piece = SortArray<char>;

// The lines of entries[first] to before entries[last] put into piece in their order. The
// lines lie in another order than they are put in: fetching those a few places ahead (and
// where they start, further ahead) hides most of the wait for memory.
void put_piece(const Lines& lines, const SortArray<Entry>& entries, std::size_t first,
               std::size_t last, Piece& piece) {
    constexpr std::size_t fetched_ahead = 16;
    piece.resize(0);
    char* end = piece.data();
    for (std::size_t at = first; at < last; ++at) {
        if (at + 4 * fetched_ahead < entries.size())
            lines.fetch_start(entries[at + 4 * fetched_ahead].line);
        if (at + fetched_ahead < entries.size()) lines.fetch(entries[at + fetched_ahead].line);
        const std::string_view line = lines.whole(entries[at].line);
        const std::size_t used = static_cast<std::size_t>(end - piece.data());
        if (line.size() + 2 > piece.capacity() - used) {
            piece.resize(used);
            piece.reserve(std::max(2 * piece.capacity(), used + line.size() + 2));
            end = piece.data() + used;
        }
        std::memcpy(end, line.data(), line.size());
        end += line.size();
        if (!line.ends_with('\n')) end = std::copy_n("\r\n", 2, end);
    }
    piece.resize(static_cast<std::size_t>(end - piece.data()));
}

// The sorted lines handed to out in pieces of as many entries each as make piece_size bytes on
// average. Whichever members come put the pieces together, a few ahead, while the one that
// hands them out, at the cost of a write each, hands out each piece in its turn, and puts it
// itself when no member has taken it. So the output goes on at the pace of the writes, and a
// member whose core is taken holds up no more than the piece it took.
void hand_out(WorkTeam& team, const Lines& lines, const SortArray<Entry>& entries,
              const std::function<void(std::string_view)>& out) {
    const std::size_t count = entries.size();
    const std::size_t per_piece = std::max<std::size_t>(
        1, static_cast<std::size_t>(static_cast<double>(piece_size) * count / lines.bytes()));
    const std::size_t pieces = (count + per_piece - 1) / per_piece;
    const auto put = [&](std::size_t number, Piece& piece) {
        put_piece(lines, entries, number * per_piece, std::min(count, (number + 1) * per_piece),
                  piece);
    };
    // Room for a piece of lines a little longer than the average.
    constexpr std::size_t piece_room = piece_size + piece_size / 4;
    if (team.size() < 2) {
        Piece piece;
        piece.reserve(piece_room);
        for (std::size_t number = 0; number < pieces; ++number) {
            put(number, piece);
            out(view(piece));
        }
        return;
    }
    constexpr std::size_t ahead = 2;  // pieces put and not yet handed out
    std::array<Piece, ahead> slots;
    for (Piece& piece : slots) piece.reserve(piece_room);
    std::array<std::atomic<std::size_t>, ahead> put_in{};  // the number + 1 of the piece in each
    std::atomic<std::size_t> taken{0};                     // pieces taken to be put
    std::atomic<std::size_t> handed{0};                    // pieces handed out
    std::atomic<bool> stopped{false};
    std::atomic<bool> put_failed{false};
    std::exception_ptr put_failure;
    std::exception_ptr out_failure;
    // Puts piece `number` when it is the next to be taken; false when it is not.
    const auto take_and_put = [&](std::size_t number) {
        if (!taken.compare_exchange_strong(number, number + 1)) return false;
        std::atomic<std::size_t>& put_flag = put_in[number % ahead];
        try {
            put(number, slots[number % ahead]);
        } catch (...) {
            if (!put_failed.exchange(true)) put_failure = std::current_exception();
            stopped = true;
        }
        put_flag.store(number + 1, std::memory_order_release);
        put_flag.notify_all();
        return true;
    };
    const auto put_ahead = [&] {
        while (!stopped) {
            const std::size_t handed_out = handed.load(std::memory_order_acquire);
            const std::size_t next = taken.load();
            if (next >= pieces) return;
            if (next >= handed_out + ahead) {
                wait_for_change(handed, handed_out);
            } else {
                take_and_put(next);
            }
        }
    };
    const auto hand_all = [&] {
        for (std::size_t number = 0; number < pieces && !stopped; ++number) {
            std::atomic<std::size_t>& put_flag = put_in[number % ahead];
            take_and_put(number);
            for (std::size_t seen = put_flag.load(std::memory_order_acquire); seen != number + 1;) {
                seen = wait_for_change(put_flag, seen);
            }
            if (stopped) break;
            try {
                out(view(slots[number % ahead]));
            } catch (...) {
                out_failure = std::current_exception();
                stopped = true;
            }
            handed.store(number + 1, std::memory_order_release);
            handed.notify_all();
        }
        // Stopped, the members waiting for room are let go.
        handed.store(pieces, std::memory_order_release);
        handed.notify_all();
    };
    team.run(team.size(), [&](std::size_t part) {
        if (part == 0) {
            hand_all();
        } else {
            put_ahead();
        }
    });
    if (out_failure) std::rethrow_exception(out_failure);
    if (put_failure) std::rethrow_exception(put_failure);
}

}  // namespace

int compare_sort_keys(std::string_view a, std::string_view b) {
    return compare_from(a, b, 0);
}

std::size_t find_sortable_lines(std::string_view text, bool at_end, std::size_t memory,
                                LineStarts& starts) {
    starts.resize(0);
    starts.reserve(text.size() / 64 + 2);
    std::size_t length = 0;
    std::size_t cost = 0;
    while (length < text.size()) {
        const std::size_t lf = text.find('\n', length);
        if (lf == std::string_view::npos && !at_end) break;
        const std::size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
        cost += end - length + sort_bytes_per_line;
        if (cost > memory) break;
        starts.push_back(static_cast<std::uint32_t>(length));
        length = end;
    }
    starts.push_back(static_cast<std::uint32_t>(length));
    return length;
}

// When the text is whole, every line is found, and all of them are sortable when they fit in
// memory together; else it is done in order, which finds where they stop fitting. The lines of
// each part are counted first, so that all of them go straight into starts, which only the
// caller takes memory for: memory a member took would be given back through that member's own
// heap, at the cost of interrupting every core the team runs on.
std::size_t find_sortable_lines(WorkTeam& team, std::string_view text, bool at_end,
                                std::size_t memory, LineStarts& starts) {
    if (team.size() < 2 || !at_end) return find_sortable_lines(text, at_end, memory, starts);
    const auto after_line_end = [text](std::size_t at) {
        const std::size_t lf = text.find('\n', at);
        return lf == std::string_view::npos ? text.size() : lf + 1;
    };
    // Calls found(at) for each line that starts in the part: the first one follows
    // the first line end before or in it.
    const auto each_line_of = [&](std::size_t part, auto&& found) {
        const auto [begin, end] = team.part(text.size(), part);
        for (std::size_t at = begin == 0 ? 0 : after_line_end(begin - 1); at < end;
             at = after_line_end(at)) {
            found(at);
        }
    };
    std::vector<std::size_t> first_of(team.parts() + 1, 0);
    team.run([&](std::size_t part) {
        std::size_t lines = 0;
        each_line_of(part, [&lines](std::size_t) { ++lines; });
        first_of[part + 1] = lines;
    });
    std::partial_sum(first_of.begin(), first_of.end(), first_of.begin());
    const std::size_t count = first_of.back();
    if (text.size() + count * sort_bytes_per_line > memory) {
        return find_sortable_lines(text, at_end, memory, starts);
    }
    starts.resize(count + 1);
    team.run([&](std::size_t part) {
        std::uint32_t* next = starts.data() + first_of[part];
        each_line_of(part, [&next](std::size_t at) { *next++ = static_cast<std::uint32_t>(at); });
    });
    starts[count] = static_cast<std::uint32_t>(text.size());
    return text.size();
}

void sort_lines(std::string_view text, std::size_t column,
                const std::function<void(std::string_view)>& out) {
    KeptTeam kept(sort_team_size(text.size()));
    WorkTeam& team = *kept;
    LineStarts starts;
    find_sortable_lines(text, true, std::numeric_limits<std::size_t>::max(), starts);
    sort_lines(team, text, starts, column, out);
}

// Sorted by the first key bytes, which are kept beside each line, and then each run of lines
// that share them by the rest of their keys.
void sort_lines(WorkTeam& team, std::string_view text, const LineStarts& starts, std::size_t column,
                const std::function<void(std::string_view)>& out) {
    const Lines lines(text, starts, column);
    if (lines.count() == 0) return;
    hand_out(team, lines, sorted_entries(team, lines), out);
}

}  // namespace varn

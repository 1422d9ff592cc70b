#pragma once
// The order of the SORT command: lines compared from a column on (the first counting as 1),
// letters without regard to case, every other byte by its value, and lines with equal keys in
// their input order. A line shorter than the column has an empty key.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_services.h"

namespace varn {

// The longest text sort_lines takes, so that every position in it fits 32 bits.
constexpr std::size_t longest_sort_text = 0xffffffff;
// What sort_lines holds for each line beside the text: its start, and its entry twice over.
constexpr std::size_t sort_bytes_per_line = 36;

// Where each line of a text starts, then where the last one ends.
using LineStarts = std::vector<std::uint32_t>;

// The starts of the whole lines at the start of text that sort_lines can sort within `memory`
// bytes (their own and sort_bytes_per_line for each) into starts; returns how many bytes they
// take. A last line without a line end is whole only at_end, when no more of it can follow.
std::size_t find_sortable_lines(std::string_view text, bool at_end, std::size_t memory,
                                LineStarts& starts);

// Hands the lines of text to out in that order, piece by piece. A line ends at LF, a CR before
// it belonging to the line end; every line keeps its bytes and its line end. A last line without
// a line end is given CR LF, so it cannot run into the line sorted after it.
void sort_lines(std::string_view text, std::size_t column,
                const std::function<void(std::string_view)>& out);
// The same for the lines of text that find_sortable_lines found.
void sort_lines(std::string_view text, const LineStarts& starts, std::size_t column,
                const std::function<void(std::string_view)>& out);

// The key of a line: from the column on, without its line end.
inline std::string_view sort_key(std::string_view line, std::size_t column) {
    if (line.ends_with('\n')) {
        line.remove_suffix(1);
        if (line.ends_with('\r')) line.remove_suffix(1);
    }
    return line.substr(std::min(column > 0 ? column - 1 : 0, line.size()));
}
// Below, at or above 0 as key a sorts before, with or after key b.
int compare_sort_keys(std::string_view a, std::string_view b);

// How much a file sort holds at once. The input is read `memory` bytes at a time; the whole
// lines of a piece are sorted as sort_lines does when they and sort_bytes_per_line for each fit
// in `memory`. An input larger than that is sorted piece by piece into runs, files beside the
// output, and `runs_merged` runs at a time are merged, each read through a buffer of
// memory / (2 * runs_merged) bytes.
struct SortLimits {
    std::size_t memory = std::size_t{32} << 20;
    std::size_t runs_merged = 16;
};

enum class SortResult {
    sorted,
    unreadable,     // the input could not be read
    no_disk_space,  // a run could not be written
    no_memory,      // a line longer than the memory of the sort
};

// Hands the lines of input to out in the order of sort_lines. The runs are named after
// work_name ("INDXSRTD.$1", "INDXSRTD.$2", ...) and removed afterwards, and "INDXSRTD.$0" marks
// that there are runs; runs of that name left by a sort that was stopped, found by the marker,
// are removed first. On unreadable, input.status() tells why.
SortResult sort_file(FileServices& files, File& input, std::size_t column,
                     const std::string& work_name, const SortLimits& limits,
                     const std::function<void(std::string_view)>& out);

}  // namespace varn

// Index lines from any bytes: one line read alone, and a run of lines searched for the
// letter of the first byte.
#include <cstdlib>

#include "records/index_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> lines(data + 1, size - 1);
    const varn::IndexEntry entry = varn::parse_index_line(lines);
    if (entry.sort_name.size() > varn::sort_name_width) std::abort();
    varn::NameLists lists;
    varn::add_names_from_index(lines, static_cast<char>(data[0]), lists);
    if (lists.count > varn::max_names_per_letter || !lists.entries[lists.count].name().empty())
        std::abort();
    return 0;
}

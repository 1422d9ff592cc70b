// A help file of any bytes: loaded with its index, then every page the index names read, in
// the order of the index and from the last back to the first.
#include <cstdlib>
#include <string>

#include "fuzz/memory_file.h"
#include "screen/help_file.h"

namespace {

// Bounds the pages read of one input, so that each run stays short.
constexpr int pages_read = 64;

void read_pages(varn::HelpFile& help) {
    int read = 0;
    for (int chapter = 0; chapter <= help.largest_chapter() && read < pages_read; ++chapter) {
        for (int paragraph = 0; paragraph <= help.largest_paragraph() && read < pages_read;
             ++paragraph, ++read) {
            const int page = help.choose_page(chapter, paragraph);
            if (page != 0 && help.read_page(page) &&
                help.text().size() >= varn::HelpFile::default_text_limit)
                std::abort();
        }
    }
    for (int page = help.largest_page(); page > 0 && read < 2 * pages_read; --page, ++read)
        help.read_page(page);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    varn::HelpFile help;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (help.load(std::make_unique<varn::MemoryFile>(bytes)) == varn::HelpFile::LoadResult::ok)
        read_pages(help);
    return 0;
}

// libFuzzer target: any byte stream is read as the printer would read it, the pages hold only
// cells the page has room for, and the first pages can be drawn. Run it with
// LSAN_OPTIONS=suppressions=tests/lsan.supp: fontconfig keeps the fonts it found until exit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/printer_stream.h"
#include "platform/printout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace varn;
    const std::vector<PrintedPage> pages =
        interpret_printer_stream(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const PrintedPage& page : pages) {
        if (page.lines < 1 || page.rows.size() > static_cast<std::size_t>(page.lines)) std::abort();
        for (const PrintRow& row : page.rows) {
            for (int column = 0; column < print_columns; ++column) {
                const bool tail = row[column].width == CellWidth::wide_tail;
                if (tail != (column > 0 && row[column - 1].width == CellWidth::wide)) std::abort();
            }
        }
    }
    // Drawing is slow next to reading; a few pages show every path of it.
    const std::vector<PrintedPage> first(pages.begin(),
                                         pages.begin() + std::min<std::size_t>(pages.size(), 3));
    if (pdf_document(first).empty()) std::abort();
    return 0;
}

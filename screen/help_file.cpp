/*
 * Serves help pages from one open file, holding in memory the index table, the offsets of located
 * pages and the page last read. load() reads the index and looks for a first page; choose_page()
 * turns a chapter and paragraph into a page number, which read_page() then fetches, scanning on
 * for its marker if its offset is not known yet. All of this moves the one file position in
 * lines_, so locate() and read_page() seek before they read. No page can be fetched until load()
 * has succeeded.
 */
#include "screen/help_file.h"

#include <algorithm>
#include <climits>
#include <string_view>

namespace varn {
namespace {

constexpr int largest_page_number = 65535;  // the index table holds 16-bit page numbers

bool is_c_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A decimal number as "%d" and atoi read it: blanks, a sign, digits. Saturates at the int
// range where C would overflow; nullopt when there are no digits.
std::optional<int> read_number(std::string_view text, std::size_t& at) {
    while (at < text.size() && is_c_space(text[at])) ++at;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    const std::size_t first_digit = at;
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // Stops at 2147483648, one above INT_MAX, so that a negated value can still reach INT_MIN;
        // the clamp below lowers a positive one to INT_MAX.
        value = std::min(value * 10 + (text[at] - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    if (at == first_digit) return std::nullopt;
    return static_cast<int>(std::clamp(negative ? -value : value, static_cast<long long>(INT_MIN),
                                       static_cast<long long>(INT_MAX)));
}

bool begins_with_percents(std::string_view line) {
    return line.starts_with("%%");
}

// The page number of a marker line, or 0 when the line is not a page marker.
int marker_page(std::string_view line) {
    if (!line.starts_with('.')) return 0;
    std::size_t at = 1;
    // ".12" and ". 12" give 12; ".x" and ".-3" give 0, so locate() passes over them.
    return std::max(read_number(line, at).value_or(0), 0);
}

struct IndexEntry {
    int chapter = 0;
    int paragraph = 0;
    int page = 0;
};

// "%d,%d:%d": reading stops at the first part that does not match; missing numbers are 0.
IndexEntry parse_index_line(std::string_view line) {
    IndexEntry entry;
    std::size_t at = 0;
    int* const parts[] = {&entry.chapter, &entry.paragraph, &entry.page};
    const char separators[] = {',', ':'};
    for (int part = 0; part < 3; ++part) {
        // "3,2:15" gives 3, 2 and 15. "3:15" stops at the colon, leaving paragraph and page 0.
        if (part > 0 && (at >= line.size() || line[at++] != separators[part - 1])) break;
        const std::optional<int> number = read_number(line, at);
        if (!number) break;
        *parts[part] = *number;
    }
    return entry;
}

// A line read longer than one character has its last two (CR LF) replaced by one LF.
void store_line_end(std::string& line) {
    if (line.size() <= 1) return;
    line.resize(line.size() - 2);
    line += '\n';
}

}  // namespace

HelpFile::LoadResult HelpFile::load(std::unique_ptr<File> file, int text_limit) {
    if (!file || loaded()) return LoadResult::no_file_or_loaded;
    lines_.emplace(std::move(file), line_buffer_size);
    text_limit_ = text_limit;
    const LoadResult result = load_index();
    // Clears the partly filled index and the reader as well, so loaded() is false and a later
    // load() can start afresh.
    if (result != LoadResult::ok) *this = HelpFile();
    return result;
}

HelpFile::LoadResult HelpFile::load_index() {
    std::string line;
    if (!lines_->seek(0)) return LoadResult::index_unfinished;
    do {
        if (!lines_->read_line(line)) return LoadResult::index_unfinished;
    } while (!begins_with_percents(line));

    // The index is read twice, once for the size of the table and once to fill it, so that
    // no more than the table is held.
    const long index_start = lines_->position();
    const bool complete = read_index([this](const IndexEntry& entry) {
        largest_chapter_ = std::max(largest_chapter_, entry.chapter);
        largest_paragraph_ = std::max(largest_paragraph_, entry.paragraph);
        if (entry.page <= largest_page_number) largest_page_ = std::max(largest_page_, entry.page);
    });
    if (!complete) return LoadResult::index_unfinished;
    // Paragraph 0 needs a slot too: 3 chapters with paragraphs up to 4 take 3 * 5 = 15 entries.
    // Computed in long long because numbers up to INT_MAX would overflow int.
    const long long entries =
        static_cast<long long>(largest_chapter_) * (static_cast<long long>(largest_paragraph_) + 1);
    if (entries > max_index_entries) return LoadResult::no_memory;
    index_.assign(static_cast<std::size_t>(entries), 0);

    if (!lines_->seek(index_start)) return LoadResult::index_unfinished;
    const bool again = read_index([this](const IndexEntry& entry) {
        if (entry.chapter < 1 || entry.chapter > largest_chapter_ || entry.paragraph < 0 ||
            entry.paragraph > largest_paragraph_) {
            return;
        }
        // An unusable page is stored as 0, which means none. When a pair occurs twice, the later
        // line wins, even with 0.
        const bool valid = entry.page >= 1 && entry.page <= largest_page_number;
        index_[slot(entry.chapter, entry.paragraph)] =
            static_cast<std::uint16_t>(valid ? entry.page : 0);
    });
    if (!again) return LoadResult::index_unfinished;

    scan_from_ = lines_->position();
    locate(1, largest_page_);  // a file without pages is no error
    return LoadResult::ok;
}

template <typename Visit>
bool HelpFile::read_index(Visit visit) {
    std::string line;
    while (lines_->read_line(line)) {
        if (begins_with_percents(line)) return true;
        visit(parse_index_line(line));
    }
    return false;
}

bool HelpFile::locate(int low, int high) {
    if (low > high || !lines_->seek(scan_from_)) return false;
    std::string line;
    while (lines_->read_line(line)) {
        const int page = marker_page(line);
        if (page < 1) continue;
        // Moved past each marker, so the next search starts there; emplace keeps the first offset
        // of a repeated number. With markers 1, 2, 5, 3, asking for 5 also records 2, and 3 is
        // then found after 5.
        scan_from_ = lines_->position();
        page_positions_.emplace(page, scan_from_);
        highest_located_page_ = std::max(highest_located_page_, page);
        if (page >= low && page <= high) return true;
    }
    return false;
}

int HelpFile::index_page(int chapter, int paragraph) const {
    if (chapter < 1 || chapter > largest_chapter_ || paragraph < 0 ||
        paragraph > largest_paragraph_) {
        return 0;
    }
    return index_[slot(chapter, paragraph)];
}

std::size_t HelpFile::slot(int chapter, int paragraph) const {
    // With paragraphs up to 4, chapter 2 paragraph 3 is at 1 * 5 + 3 = 8. The entry limit checked
    // in load_index() keeps this within int.
    return static_cast<std::size_t>((chapter - 1) * (largest_paragraph_ + 1) + paragraph);
}

int HelpFile::choose_page(int chapter, int paragraph) const {
    if (!loaded() || chapter < 1 || chapter > largest_chapter_) return 0;
    if (paragraph < 1 || index_page(chapter, paragraph) == 0) paragraph = 0;
    return index_page(chapter, paragraph);
}

bool HelpFile::read_page(int page) {
    if (!loaded() || page < 1) return false;
    if (page == current_page_) return true;
    auto found = page_positions_.find(page);
    if (found == page_positions_.end()) {
        if (!locate(page, page)) return false;
        found = page_positions_.find(page);
    }
    if (!lines_->seek(found->second)) return false;

    std::string title;
    if (lines_->read_line(title)) {
        store_line_end(title);
        if (title.ends_with('\n')) title.pop_back();
    }
    std::string text;
    std::string line;
    long as_read = 0;
    while (lines_->read_line(line) && !line.starts_with('.')) {
        as_read += static_cast<long>(line.size());
        // Counts the lengths before store_line_end() shortens them. The line that reaches the
        // limit is dropped whole: at 5950 of 6000, a line of 60 ends the text.
        if (as_read >= text_limit_) break;
        store_line_end(line);
        text += line;
    }
    // Page, title and text change together, only after reading is done, so an early return above
    // leaves the held page intact.
    title_ = std::move(title);
    text_ = std::move(text);
    current_page_ = page;
    return true;
}

}  // namespace varn

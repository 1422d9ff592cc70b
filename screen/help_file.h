#pragma once
// The help file MAIN.HLP and the loaded help: its index and the one page held in memory.
//
// The file is read line by line with a line buffer of 100 bytes: a line holds at most 97
// characters before its CR LF, and the rest of a longer line is read as the next line, 99 bytes
// at a time (see LineReader). Its sections, in order:
//   preamble  any lines, up to and including the first line beginning with "%%"
//   index     "chapter,paragraph:page" lines, up to and including the next "%%" line
//   gap       any lines before the first page marker
//   pages     a marker line "." and the page number, a title line, then text lines up to the
//             next line beginning with "." or the end of the file
// Every line of a page longer than one character, piece of a longer line or not, has its last
// two characters (the CR LF) stored as one LF. The index table holds 16-bit page numbers: an
// entry's page outside 1..65535 counts as none.
//
// Page markers are located lazily: loading finds the first page of the index's range, and
// reading a page not yet located reads on from the last marker located, recording every marker
// it passes, so pages are found in any order. A page number's first marker is the one kept.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_services.h"
#include "screen/line_reader.h"

namespace varn {

class HelpFile {
  public:
    static constexpr int default_text_limit = 6000;
    static constexpr std::size_t line_buffer_size = 100;
    // Chapters times paragraphs the index table may hold; a larger index is memory short.
    static constexpr long max_index_entries = 65536;

    // Results of load: index_unfinished when the file ends before its second "%%" line.
    enum class LoadResult { ok = 0, no_memory = 1, no_file_or_loaded = 2, index_unfinished = 3 };

    // Loads the index of the open help file, which the loaded help keeps for the run. On any
    // failure the help stays unavailable and the file is let go.
    LoadResult load(std::unique_ptr<File> file, int text_limit = default_text_limit);
    bool loaded() const { return lines_.has_value(); }

    // Maxima found in the index; 0 until loaded.
    int largest_chapter() const { return largest_chapter_; }
    int largest_paragraph() const { return largest_paragraph_; }
    int largest_page() const { return largest_page_; }
    // The index table's page for the pair, 0 for none or a pair outside the table.
    int index_page(int chapter, int paragraph) const;

    // The page for a help request: the paragraph's own page, else the chapter's general page
    // (paragraph 0); 0 when there is none or no help is loaded.
    int choose_page(int chapter, int paragraph) const;

    // Makes the page current, reading its title and text unless it is held already. false when
    // the file has no such page; the page held before stays then.
    bool read_page(int page);
    int current_page() const { return current_page_; }
    // The title line without its line end.
    const std::string& title() const { return title_; }
    // The text lines, each line end stored as one LF; the lines' lengths as read, line ends
    // included, stay below the text limit.
    const std::string& text() const { return text_; }
    // The highest page number whose marker has been located so far.
    int highest_located_page() const { return highest_located_page_; }

  private:
    LoadResult load_index();
    template <typename Visit>
    bool read_index(Visit visit);
    // Reads on for markers up to the first one for a page from low to high; false at the end.
    bool locate(int low, int high);
    std::size_t slot(int chapter, int paragraph) const;  // a pair inside the table

    std::optional<LineReader> lines_;
    int text_limit_ = default_text_limit;
    int largest_chapter_ = 0;
    int largest_paragraph_ = 0;
    int largest_page_ = 0;
    std::vector<std::uint16_t> index_;    // chapter 1.., paragraph 0.. by rows of chapters
    std::map<int, long> page_positions_;  // page -> offset just after its marker line
    long scan_from_ = 0;                  // where reading for markers not yet located goes on
    int highest_located_page_ = 0;
    int current_page_ = 0;
    std::string title_;
    std::string text_;
};

}  // namespace varn

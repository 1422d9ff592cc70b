/*
 * Exercises HelpFile from raw bytes to page text. load reads the index between two %% lines,
 * choose_page turns a chapter and paragraph into a page number, and read_page searches for the
 * line ".n" and takes the title and text that follow it. Help files come from the fixture folder
 * or are written as MAIN.HLP into a temporary folder. Since a loaded HelpFile refuses another
 * load, the tables of file contents use a fresh object for each case.
 */
#include "screen/help_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/dos_names.h"
#include "testing/faulty_file_services.h"
#include "testing/temp_folder.h"

namespace varn {
namespace {

using Load = HelpFile::LoadResult;

using testing::TempFolder;
using testing::write_host_file;

const std::string fixtures = std::string(VARN_TEST_DATA) + "/help/";

// One page 1 whose text is the given lines, behind a minimal index.
std::string one_page(const std::string& text) {
    return "%%\r\n1,0:1\r\n%%\r\n.1\r\nTitle\r\n" + text;
}

class HelpFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            ::unsetenv((std::string("VARN_DRIVE_") + letter).c_str());
        }
    }

    // The program opens its help file as "main.hlp" in the current directory.
    Load load_bytes(const std::string& bytes) {
        write_host_file(start / "MAIN.HLP", bytes);
        return help.load(files->open("main.hlp", OpenMode::read));
    }
    Load load_fixture(const std::string& name) {
        return help.load(files->open(fixtures + name, OpenMode::read));
    }

    TempFolder start;
    // Members are built in the order declared: names needs the folder's path and files needs
    // names, so this order must stay.
    DosNames names = DosNames::from_environment(start.path());
    std::unique_ptr<FileServices> files = make_host_file_services(names);
    HelpFile help;
};

TEST_F(HelpFileTest, LoadResults) {
    const struct {
        std::string bytes;
        Load result;
    } cases[] = {
        {"", Load::index_unfinished},
        {"only a preamble\r\n", Load::index_unfinished},
        {"preamble\r\n%%\r\n1,0:1\r\n", Load::index_unfinished},
        {"%%\r\n%%\r\n", Load::ok},
        {"%%\r\n1,0:1\r\n%%\r\n", Load::ok},
        {"%%\r\n99999,99999:1\r\n%%\r\n.1\r\nHuge index\r\n", Load::no_memory},
    };
    for (const auto& c : cases) {
        HelpFile fresh;
        write_host_file(start / "MAIN.HLP", c.bytes);
        EXPECT_EQ(fresh.load(files->open("main.hlp", OpenMode::read)), c.result) << c.bytes;
        EXPECT_EQ(fresh.loaded(), c.result == Load::ok) << c.bytes;
    }
    // help has not loaded anything yet, so this result comes from the null file. The two loads
    // below still report an unfinished index, which shows that a failed load does not block a
    // later one.
    EXPECT_EQ(help.load(nullptr), Load::no_file_or_loaded);
    EXPECT_EQ(load_fixture("no_percent.hlp"), Load::index_unfinished);
    EXPECT_EQ(load_fixture("one_percent.hlp"), Load::index_unfinished);
    EXPECT_EQ(help.choose_page(1, 0), 0);
    EXPECT_FALSE(help.read_page(1));
}

TEST_F(HelpFileTest, SecondLoadIsRefusedAndTheFirstStays) {
    ASSERT_EQ(load_fixture("good.hlp"), Load::ok);
    EXPECT_EQ(load_fixture("missing_pages.hlp"), Load::no_file_or_loaded);
    EXPECT_EQ(help.choose_page(4, 0), 4);
    EXPECT_TRUE(help.read_page(8));
    EXPECT_EQ(help.title(), "Customer menu");
}

TEST_F(HelpFileTest, IndexMaximaAndLaterEntriesWin) {
    ASSERT_EQ(load_fixture("good.hlp"), Load::ok);
    EXPECT_EQ(help.largest_chapter(), 4);
    EXPECT_EQ(help.largest_paragraph(), 3);
    EXPECT_EQ(help.largest_page(), 8);
    EXPECT_EQ(help.index_page(4, 1), 7);
    EXPECT_EQ(help.index_page(1, 0), 1);
    // index_page reports the bare entry, 0 where there is none; the fallback to paragraph 0 is
    // choose_page's work.
    EXPECT_EQ(help.index_page(3, 0), 0);
}

TEST_F(HelpFileTest, IndexLinesReadAsChapterCommaParagraphColonPage) {
    // Each line follows an entry 1,2:5, so the result tells its fate: 3 means it was read, 5 that
    // it was ignored, and 0 that it replaced the entry with no page. A page of 70000 or -3 is
    // stored as 0, while a chapter below 1, a negative paragraph or a blank before the comma makes
    // the whole line count for nothing.
    const struct {
        std::string line;
        int page_of_1_2;
    } cases[] = {
        {"1,2:3", 3},  {" 1, 2: 3", 3},  {"+1,+2:+3", 3}, {"1,2:3 and a remark", 3},
        {"1,2", 0},  // the missing page counts as 0 and replaces the earlier entry
        {"1 ,2:3", 5}, {"1,2:70000", 0}, {"1,2:-3", 0},   {"0,2:3", 5},
        {"-1,2:3", 5}, {"1,-2:3", 5},
    };
    for (const auto& c : cases) {
        HelpFile fresh;
        write_host_file(start / "MAIN.HLP", "%%\r\n4,4:9\r\n1,2:5\r\n" + c.line + "\r\n%%\r\n");
        ASSERT_EQ(fresh.load(files->open("main.hlp", OpenMode::read)), Load::ok) << c.line;
        EXPECT_EQ(fresh.index_page(1, 2), c.page_of_1_2) << c.line;
        EXPECT_EQ(fresh.largest_page(), 9) << c.line;
    }
}

TEST_F(HelpFileTest, ChoosingAPageFallsBackToTheChaptersGeneralPage) {
    ASSERT_EQ(load_fixture("good.hlp"), Load::ok);
    // A paragraph that has no entry, lies above the largest one or is negative gets the chapter's
    // page for paragraph 0, as 4,9 gives 4. Chapters outside 1 to 4 give 0, and so does chapter 3,
    // which has no entries.
    const struct {
        int chapter, paragraph, page;
    } cases[] = {
        {4, 1, 7}, {4, 2, 6},  {4, 3, 4},  // no entry for the third entry of the print menu
        {4, 0, 4}, {4, 9, 4},  {4, -1, 4},
        {1, 3, 3}, {2, 1, 8},  {3, 1, 0},  // a chapter without any entry
        {0, 0, 0}, {-1, 1, 0}, {5, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(help.choose_page(c.chapter, c.paragraph), c.page)
            << c.chapter << "," << c.paragraph;
    }
}

TEST_F(HelpFileTest, ReadsTitleAndTextOfAPage) {
    ASSERT_EQ(load_fixture("good.hlp"), Load::ok);
    ASSERT_TRUE(help.read_page(1));
    EXPECT_EQ(help.current_page(), 1);
    EXPECT_EQ(help.title(), "Main menu");
    // The @n[...] link codes stay in the text as written; turning them into links is left to the
    // viewer.
    EXPECT_EQ(help.text(),
              "Choose an entry with the arrow keys and press Enter.\n"
              "See @2[Customers] and @4[Printing].\n");
    ASSERT_TRUE(help.read_page(8));
    EXPECT_EQ(help.title(), "Customer menu");
    EXPECT_EQ(help.text(), "The last page.\n");
    ASSERT_TRUE(help.read_page(5));
    EXPECT_EQ(help.title(), "Bills (first text)");
    EXPECT_EQ(help.text(), "");
    ASSERT_TRUE(help.read_page(2));
    EXPECT_EQ(help.title(), "Customers");
}

TEST_F(HelpFileTest, PageMarkersAreLocatedOnlyAsFarAsNeeded) {
    ASSERT_EQ(load_fixture("good.hlp"), Load::ok);
    // Loading already finds the first page marker, hence 1 here; with no page after the index it
    // is 0. Reading page 4 moves the mark to 4, and going back to page 2 does not lower it.
    EXPECT_EQ(help.highest_located_page(), 1);
    ASSERT_TRUE(help.read_page(4));
    EXPECT_EQ(help.highest_located_page(), 4);
    ASSERT_TRUE(help.read_page(2));
    EXPECT_EQ(help.highest_located_page(), 4);
    EXPECT_EQ(help.title(), "Customers");
}

TEST_F(HelpFileTest, APageThatIsNotInTheFileIsNotShown) {
    ASSERT_EQ(load_fixture("missing_pages.hlp"), Load::ok);
    // choose_page looks only at the index and so returns 9, a page the file lacks. read_page then
    // fails to find it and must leave the page, title and text of the last good read in place.
    EXPECT_EQ(help.choose_page(1, 2), 9);
    ASSERT_TRUE(help.read_page(1));
    EXPECT_FALSE(help.read_page(9));
    EXPECT_FALSE(help.read_page(0));
    EXPECT_FALSE(help.read_page(-4));
    EXPECT_EQ(help.current_page(), 1);
    EXPECT_EQ(help.title(), "One");
    EXPECT_EQ(help.text(), "First page.\n");
    ASSERT_TRUE(help.read_page(2));
    EXPECT_EQ(help.title(), "Two");
}

TEST_F(HelpFileTest, NoPagesInTheFileIsNoLoadError) {
    ASSERT_EQ(load_bytes("%%\r\n1,0:1\r\n%%\r\nno pages follow\r\n"), Load::ok);
    EXPECT_EQ(help.choose_page(1, 0), 1);
    EXPECT_EQ(help.highest_located_page(), 0);
    EXPECT_FALSE(help.read_page(1));
}

TEST_F(HelpFileTest, PageMarkersAreReadAsAtoiReadsNumbers) {
    // The number after the dot may have blanks, a plus sign or zeros before it and other text
    // after it. "..3" leaves ".3" for atoi, which gives 0, and a line without the dot is plain
    // text of page 1.
    const struct {
        std::string marker;
        bool is_page_3;
    } cases[] = {
        {".3", true},  {".  3", true}, {".+3", true},  {".3 and a remark", true},
        {".03", true}, {".0", false},  {".-3", false}, {". x3", false},
        {"3", false},  {"..3", false},
    };
    for (const auto& c : cases) {
        HelpFile fresh;
        write_host_file(start / "MAIN.HLP",
                        "%%\r\n1,0:3\r\n%%\r\n.1\r\nOne\r\n" + c.marker + "\r\nThree\r\n");
        ASSERT_EQ(fresh.load(files->open("main.hlp", OpenMode::read)), Load::ok) << c.marker;
        EXPECT_EQ(fresh.read_page(3), c.is_page_3) << c.marker;
        if (c.is_page_3) {
            EXPECT_EQ(fresh.title(), "Three") << c.marker;
        }
    }
}

TEST_F(HelpFileTest, LineEndsAreStoredAsOneLineFeed) {
    // The last two bytes of a line as read are replaced by one line feed, whatever they are:
    // "Text\r\n" loses CR LF, "Text" loses "xt". A single byte stays as it is, hence "X" and "\n".
    // The lone dot ends the page although no number follows it.
    const struct {
        std::string lines;
        std::string text;
    } cases[] = {
        {"Text\r\n", "Text\n"},
        {"Text\n", "Tex\n"},  // a bare LF costs the last character
        {"\r\n", "\n"},
        {"\n", "\n"},
        {"Text", "Te\n"},  // the last line without its line end
        {"X", "X"},
        {"a\rb\r\n", "a\rb\n"},
        {"One\r\n.\r\nnot on the page\r\n", "One\n"},
    };
    for (const auto& c : cases) {
        HelpFile fresh;
        write_host_file(start / "MAIN.HLP", one_page(c.lines));
        ASSERT_EQ(fresh.load(files->open("main.hlp", OpenMode::read)), Load::ok);
        ASSERT_TRUE(fresh.read_page(1));
        EXPECT_EQ(fresh.text(), c.text) << c.lines;
    }
}

TEST_F(HelpFileTest, TextStaysBelowTheLimitCountingLinesAsRead) {
    // 99 lines of 60 bytes as read, then one more line of the given size.
    const std::string line = std::string(58, 'x') + "\r\n";
    std::string lines;
    for (int n = 0; n < 99; ++n) lines += line;
    // The 99 lines count 5940 bytes with their CR LF. A last line of 59 makes 5999 and is kept;
    // one of 60 reaches 6000 and is dropped. Reading stops there, so the short line after it is
    // not taken although it would fit.
    for (const auto& [last_size, last_kept] : {std::pair{59, true}, std::pair{60, false}}) {
        HelpFile fresh;
        const std::string last = std::string(static_cast<std::size_t>(last_size - 2), 'y') + "\r\n";
        write_host_file(start / "MAIN.HLP", one_page(lines + last + "never read\r\n"));
        ASSERT_EQ(fresh.load(files->open("main.hlp", OpenMode::read)), Load::ok);
        ASSERT_TRUE(fresh.read_page(1));
        std::string expected;
        for (int n = 0; n < 99; ++n) expected += std::string(58, 'x') + "\n";
        if (last_kept) expected += std::string(static_cast<std::size_t>(last_size - 2), 'y') + "\n";
        EXPECT_EQ(fresh.text(), expected) << last_size;
    }
}

TEST_F(HelpFileTest, APageOfMoreThan6000BytesIsCutAtTheLastWholeLine) {
    ASSERT_EQ(load_fixture("big_page.hlp"), Load::ok);
    ASSERT_TRUE(help.read_page(1));
    // Lines of 51 bytes as read: 117 make 5967, the 118th would reach 6018.
    EXPECT_EQ(help.text().size(), 117u * 50);
    EXPECT_TRUE(help.text().ends_with("Line 117 " + std::string(40, '.') + "\n"));
    ASSERT_TRUE(help.read_page(2));
    EXPECT_EQ(help.text(), "After the big page.\n");
}

TEST_F(HelpFileTest, LongLinesAreReadInPiecesOf99Bytes) {
    ASSERT_EQ(load_fixture("long_lines.hlp"), Load::ok);
    ASSERT_TRUE(help.read_page(1));
    std::string line;
    for (int n = 0; n < 200; ++n) line += static_cast<char>('a' + n % 26);
    // 202 bytes with CR LF: pieces of 99, 99 and 4 bytes, each losing its last two.
    EXPECT_EQ(help.title(), line.substr(0, 97));
    // Only the first piece becomes the title, so the other two open the text: characters 99 to
    // 195, then 198 and 199. The same line follows again as text, this time with all three pieces.
    const std::string rest = line.substr(99, 97) + "\n" + line.substr(198) + "\n";
    const std::string whole = line.substr(0, 97) + "\n" + rest;
    EXPECT_EQ(help.text(), rest + whole + "After the long line.\n");
    ASSERT_TRUE(help.read_page(2));
    EXPECT_EQ(help.title(), "Two");
}

TEST_F(HelpFileTest, PagesOutOfOrderAreFoundInAnyOrder) {
    const std::vector<std::vector<int>> orders = {{1, 2, 3}, {3, 2, 1}, {2, 3, 1}, {2, 1, 3}};
    const char* titles[] = {"", "One", "Two", "Three"};
    for (const auto& order : orders) {
        HelpFile fresh;
        ASSERT_EQ(fresh.load(files->open(fixtures + "out_of_order.hlp", OpenMode::read)), Load::ok);
        for (const int page : order) {
            ASSERT_TRUE(fresh.read_page(page)) << page;
            EXPECT_EQ(fresh.title(), titles[page]);
        }
    }
}

TEST_F(HelpFileTest, APageNumberMarkedTwiceKeepsItsFirstPage) {
    ASSERT_EQ(load_bytes("%%\r\n1,0:1\r\n%%\r\n.1\r\nOne\r\n.2\r\nTwo\r\n.2\r\nAgain\r\n"
                         ".3\r\nThree\r\n"),
              Load::ok);
    // The last read of page 2 comes after page 3 was found, when the search has already passed the
    // second .2 marker; that marker must not replace the first.
    for (const int page : {2, 3, 1, 2}) ASSERT_TRUE(help.read_page(page)) << page;
    EXPECT_EQ(help.title(), "Two");
}

TEST_F(HelpFileTest, PagesAcrossALargeFileReadInAnyOrder) {
    // Lines of varying length, so that lines straddle the reader's chunks of the file.
    const auto text_of = [](int page) {
        std::string text;
        // The longest line has 16 characters of words, 79 dashes and CR LF, 97 bytes in all. No
        // line is therefore split into pieces of 99, and eight of them stay far below the 6000
        // byte limit.
        for (int line = 0; line < 8; ++line) {
            text += "Page " + std::to_string(page) + " line " + std::to_string(line) + " " +
                    std::string(static_cast<std::size_t>((page * 7 + line * 13) % 80), '-') +
                    "\r\n";
        }
        return text;
    };
    std::string bytes = "%%\r\n1,0:1\r\n1,1:400\r\n%%\r\n";
    for (int page = 1; page <= 400; ++page) {
        bytes += "." + std::to_string(page) + "\r\nTitle " + std::to_string(page) + "\r\n" +
                 text_of(page);
    }
    // Keeps the file above 131072 bytes, so that shortening text_of cannot quietly turn this into
    // a test of a small file.
    ASSERT_GT(bytes.size(), 2u * 64 * 1024);
    ASSERT_EQ(load_bytes(bytes), Load::ok);
    for (const int page : {400, 1, 200, 399, 2, 131, 132, 400}) {
        ASSERT_TRUE(help.read_page(page)) << page;
        EXPECT_EQ(help.title(), "Title " + std::to_string(page));
        std::string expected = text_of(page);
        for (std::size_t cr; (cr = expected.find('\r')) != std::string::npos;)
            expected.erase(cr, 1);
        EXPECT_EQ(help.text(), expected) << page;
    }
    EXPECT_FALSE(help.read_page(401));
    ASSERT_TRUE(help.read_page(7));
    EXPECT_EQ(help.title(), "Title 7");
}

TEST_F(HelpFileTest, BinaryBytesAreCarriedAsRead) {
    ASSERT_EQ(load_fixture("binary.hlp"), Load::ok);
    EXPECT_EQ(help.index_page(1, 0), 1);
    EXPECT_EQ(help.index_page(1, 1), 0);
    EXPECT_EQ(help.choose_page(1, 1), 1);
    ASSERT_TRUE(help.read_page(1));
    EXPECT_EQ(help.title(), std::string("Bin\0ary", 7));
    const char text[] = "\0\1\2\x1b\xff\nlone\rcarriage\rreturns\n@\xff[x]@@@\n";
    // The array holds NUL bytes from its first character on, so the length has to be given; sizeof
    // also counts the closing NUL, which is taken off.
    EXPECT_EQ(help.text(), std::string(text, sizeof text - 1));
    EXPECT_FALSE(help.read_page(2));
}

TEST_F(HelpFileTest, ABareLineFeedFileLosesTheLastCharacterOfEveryLine) {
    ASSERT_EQ(load_fixture("bare_lf.hlp"), Load::ok);
    ASSERT_TRUE(help.read_page(1));
    EXPECT_EQ(help.title(), "Titl");
    EXPECT_EQ(help.text(), "First lin\nSecond lin\n");
    ASSERT_TRUE(help.read_page(2));
    EXPECT_EQ(help.title(), "Tw");
    EXPECT_EQ(help.text(), "\n");
}

TEST_F(HelpFileTest, AFailingFileWhileLoadingLeavesHelpUnavailable) {
    FaultyFileServices counted(*files);
    {
        HelpFile clean;
        ASSERT_EQ(clean.load(counted.open(fixtures + "good.hlp", OpenMode::read)), Load::ok);
    }
    // The count from a complete load sets the end of the loop, so it keeps up when load comes to
    // read more or less. Each run fails one operation, and the result must be an unfinished index,
    // not help that is partly there.
    const long operations = counted.operations();
    for (long failing = 2; failing <= operations; ++failing) {
        FaultyFileServices faulty(*files);
        faulty.fail_at(failing, Fault::io_error);
        HelpFile fresh;
        EXPECT_EQ(fresh.load(faulty.open(fixtures + "good.hlp", OpenMode::read)),
                  Load::index_unfinished)
            << failing;
        EXPECT_FALSE(fresh.loaded());
    }
}

}  // namespace
}  // namespace varn

/*
 * Runs HelpViewer against scripted keys and checks the screens it shows. Each time a key is asked
 * for, the script keeps an image of the screen in keys.shots, so a shot is what the user saw
 * before that key was answered. Keys are pressed first, because show_help reads them while it
 * runs. It returns 1 if a page was shown and 0 if not, and afterwards the screen must look as it
 * did before. Small help files are written by load; damaged and shipped ones are read as they
 * stand.
 */
#include "screen/help_viewer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dos_names.h"
#include "screen/form.h"
#include "testing/screen_shots.h"
#include "testing/temp_folder.h"

namespace varn {
namespace {

using testing::attr_at;
using testing::same_cells;
using testing::TempFolder;
using testing::text_at;
using testing::write_host_file;

// Help file lines end in CR LF.
std::string crlf(const std::string& text) {
    std::string bytes;
    for (char c : text) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    return bytes;
}

// Page n is titled "Page n".
std::string page(int n, const std::string& text) {
    return "." + std::to_string(n) + "\nPage " + std::to_string(n) + "\n" + text;
}

std::string title_of(const ScreenImage& shown) {
    std::string row = text_at(shown, 0, 0, screen_columns);
    // In a row of blanks find_last_not_of gives npos, and npos + 1 is 0, so the title comes out
    // empty.
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

// A malformed form string stops the program through the fatal-error hook; here it fails the
// test instead.
void throw_on_fatal_error(TextScreen& screen) {
    screen.set_fatal_error(
        [](const std::string& message) -> void { throw std::runtime_error(message); });
}

class HelpViewerTest : public testing::PatternedScreenTest {
  protected:
    HelpViewerTest() {
        screen.set_cursor(4, 9);
        before = screen.image();
        throw_on_fatal_error(screen);
    }

    void load(const std::string& index, const std::string& pages) {
        write_host_file(folder / "MAIN.HLP", crlf("Help\n%%\n" + index + "%%\n" + pages));
        ASSERT_EQ(help.load(files->open(folder / "MAIN.HLP", OpenMode::read)),
                  HelpFile::LoadResult::ok);
    }

    TempFolder folder;
    DosNames names = DosNames::from_environment(folder.path());
    std::unique_ptr<FileServices> files = make_host_file_services(names);
    HelpFile help;
    // The viewer is made while help is still empty and shows what load puts there later, so it
    // must be declared after help and work on that same object.
    HelpViewer viewer{screen, help};
};

TEST_F(HelpViewerTest, PageFillsTheScreenInTheHelpColours) {
    load("1,0:1\n1,2:2\n", page(1, "Choose an entry.\nSee @2[Customers] and @4[Printing].\n") +
                               page(2, "Customers\n") + page(4, "Printing\n"));
    keys.press({key::esc});
    EXPECT_EQ(viewer.show_help(1, 7), 1);  // no page of its own: the chapter's
    // Row 0 is the title, rows 1 and 23 are rules, rows 2 to 22 hold 21 lines of text, and row 24
    // names the keys.
    const ScreenImage& shown = keys.shots.at(0);
    EXPECT_EQ(title_of(shown), "Page 1");
    EXPECT_EQ(attr_at(shown, 0, 0), 0x71);
    EXPECT_EQ(attr_at(shown, 0, 79), 0x71);
    EXPECT_EQ(text_at(shown, 1, 0, 80), std::string(80, '\xC4'));
    EXPECT_EQ(text_at(shown, 2, 0, 17), "Choose an entry. ");
    EXPECT_EQ(attr_at(shown, 2, 0), 0x1F);
    EXPECT_EQ(attr_at(shown, 22, 79), 0x1F);
    EXPECT_EQ(text_at(shown, 3, 0, 28), "See Customers and Printing. ");
    EXPECT_EQ(attr_at(shown, 3, 3), 0x1F);
    // The first link is selected from the start: Customers covers columns 4 to 12 in 0xF1, the
    // text colours 0x1F swapped. Printing, from column 18, is not selected and looks like plain
    // text.
    EXPECT_EQ(attr_at(shown, 3, 4), 0xF1);
    EXPECT_EQ(attr_at(shown, 3, 12), 0xF1);
    EXPECT_EQ(attr_at(shown, 3, 18), 0x1F);
    EXPECT_EQ(text_at(shown, 23, 0, 80), std::string(80, '\xC4'));
    EXPECT_EQ(
        text_at(shown, 24, 0, 80),
        "Press Esc to leave help, Backspace for previous help screen." + std::string(20, ' '));
    EXPECT_EQ(attr_at(shown, 24, 79), 0x71);
    EXPECT_EQ(shown.cursor, CursorShape::hidden);
    EXPECT_TRUE(same_cells(screen.image(), before));
    EXPECT_EQ(screen.cursor_row(), 4);
    EXPECT_EQ(screen.cursor_column(), 9);
    EXPECT_EQ(screen.cursor_shape(), CursorShape::underline);

    keys.press({key::esc});
    EXPECT_EQ(viewer.show_help(1, 2), 1);
    EXPECT_EQ(title_of(keys.shots.at(1)), "Page 2");
}

TEST_F(HelpViewerTest, NoHelpLeavesTheScreenAlone) {
    load("1,0:1\n2,0:3\n", page(1, "One\n"));
    EXPECT_EQ(viewer.show_help(0, 0), 0);
    EXPECT_EQ(viewer.show_help(3, 1), 0);
    EXPECT_EQ(viewer.show_help(2, 0), 0);  // the index names a page the file lacks
    EXPECT_TRUE(keys.shots.empty());
    EXPECT_TRUE(same_cells(screen.image(), before));

    HelpFile unloaded;
    HelpViewer nothing(screen, unloaded);
    EXPECT_EQ(nothing.show_help(1, 0), 0);
}

TEST_F(HelpViewerTest, LinkKeys) {
    // Links in rows 0, 2 and 3: Alpha Beta Gamma / Delta Epsilon / Zeta.
    load("1,0:1\n",
         page(1,
              "@10[Alpha] @11[Beta] @12[Gamma]\nno links here\n @13[Delta] @14[Epsilon]\n"
              "@15[Zeta]\n") +
             page(10, "") + page(11, "") + page(12, "") + page(13, "") + page(14, "") +
             page(15, ""));
    // The page that Enter leads to tells which link the keys had selected. Right and left go
    // through the links in order and wrap round. Down and up go to the next row that has links,
    // passing over row 1, and keep the place within the row: from Gamma, the third, down goes to
    // Epsilon. A letter selects the link that starts with it, in either case, and keys without a
    // meaning change nothing.
    const struct {
        std::vector<int> keys;
        int page;
    } cases[] = {
        {{}, 10},
        {{key::right}, 11},
        {{key::right, key::right, key::right}, 13},
        {{key::end, key::right}, 10},
        {{key::left}, 15},
        {{key::down}, 13},
        {{key::end, key::up, key::down}, 15},
        {{key::right, key::right, key::down}, 14},  // the row's last: it has only two
        {{key::end, key::down}, 10},                // from the lowest row, the first
        {{key::up}, 15},                            // from the highest row, the last
        {{key::end, key::left, key::up}, 11},
        {{key::end, key::home}, 10},
        {{'e'}, 14},
        {{'G', 'x', key::f1, key::pgdn}, 12},
        {{'z', 'a'}, 10},
    };
    for (const auto& c : cases) {
        for (int k : c.keys) keys.press({k});
        keys.press({key::enter, key::esc});
        keys.shots.clear();
        EXPECT_EQ(viewer.show_help(1, 0), 1);
        EXPECT_EQ(title_of(keys.shots.back()), "Page " + std::to_string(c.page));
        EXPECT_TRUE(same_cells(screen.image(), before));
    }
}

TEST_F(HelpViewerTest, BackspaceGoesBackTwentyOnePagesAtMost) {
    std::string pages;
    for (int n = 1; n <= 26; ++n) pages += page(n, "Go to @" + std::to_string(n + 1) + "[next]\n");
    load("1,0:1\n", pages);
    for (int i = 0; i < 25; ++i) keys.press({key::enter});
    for (int i = 0; i < 25; ++i) keys.press({key::backspace});
    keys.press({key::esc});
    EXPECT_EQ(viewer.show_help(1, 0), 1);
    ASSERT_EQ(keys.shots.size(), 51u);
    EXPECT_EQ(title_of(keys.shots[25]), "Page 26");
    // After 25 links the history holds the last 21 pages, 25 down to 5. Backspace number 21 thus
    // shows page 5, and the other four find the history empty and leave it there.
    for (int back = 1; back <= 25; ++back)
        EXPECT_EQ(title_of(keys.shots[25 + back]), "Page " + std::to_string(std::max(26 - back, 5)))
            << back;

    // Each opening starts with an empty history.
    keys.press({key::backspace, key::esc});
    viewer.show_help(1, 0);
    EXPECT_EQ(title_of(keys.shots.back()), "Page 1");
}

TEST_F(HelpViewerTest, PageWithoutLinksWaitsForEscOrBackspace) {
    load("1,0:1\n2,0:3\n", page(1, "See @3[the plain page]\n") + page(3, "Only text.\n"));
    keys.press({key::enter, 'x', key::down, key::enter, key::backspace, key::esc});
    EXPECT_EQ(viewer.show_help(1, 0), 1);
    // Six keys give six shots. x, Down and Enter change nothing on page 3, which has no link to
    // follow, so shots 1 to 4 all show it; Backspace brings back page 1 for the last.
    const char* titles[] = {"Page 1", "Page 3", "Page 3", "Page 3", "Page 3", "Page 1"};
    for (int n = 0; n < 6; ++n) EXPECT_EQ(title_of(keys.shots.at(n)), titles[n]) << n;

    keys.press({key::backspace, 'q', key::esc});
    EXPECT_EQ(viewer.show_help(2, 0), 1);  // an empty history: the same page again
    EXPECT_EQ(title_of(keys.shots.back()), "Page 3");
    EXPECT_EQ(keys.remaining(), 0u);
}

TEST_F(HelpViewerTest, LinkToAMissingPageClosesTheWindow) {
    load("1,0:1\n", page(1, "@99[Gone] @1[Here]\n"));
    keys.press({key::enter, 'x'});
    EXPECT_EQ(viewer.show_help(1, 0), 1);
    // Enter on the dead link closes the window, so x is left over. The result is still 1, since
    // page 1 had been shown.
    EXPECT_EQ(keys.remaining(), 1u);
    EXPECT_TRUE(same_cells(screen.image(), before));
}

TEST_F(HelpViewerTest, LongPageScrollsOnlyAsFarAsTheSelectedLink) {
    std::string text;
    for (int line = 1; line <= 30; ++line)
        text += line == 28 ? "@2[Line 28]\n" : "Line " + std::to_string(line) + "\n";
    std::string plain;
    for (int line = 1; line <= 30; ++line) plain += "Plain " + std::to_string(line) + "\n";
    load("1,0:1\n2,0:2\n", page(1, text) + page(2, plain));
    keys.press({key::esc});
    viewer.show_help(1, 0);
    EXPECT_EQ(text_at(keys.shots[0], 2, 0, 7), "Line 8 ");
    EXPECT_EQ(text_at(keys.shots[0], 22, 0, 7), "Line 28");
    EXPECT_EQ(attr_at(keys.shots[0], 22, 0), 0xF1);

    keys.press({key::pgdn, key::end, key::esc});
    viewer.show_help(2, 0);
    EXPECT_EQ(text_at(keys.shots[1], 2, 0, 8), "Plain 1 ");
    EXPECT_EQ(text_at(keys.shots[3], 22, 0, 8), "Plain 21");
}

TEST_F(HelpViewerTest, TextIsShownAsWrittenAndDamagedCodesDoNotStopTheProgram) {
    load("1,0:1\n",
         page(1, "Sure 100% @@ @c[ab] @p[x,y]\n@5[No. #1 @] 50%] @c\n") + page(5, "Five\n"));
    keys.press({key::enter, key::esc});
    EXPECT_EQ(viewer.show_help(1, 0), 1);
    // @@ gives one @, and @] gives a bracket inside a link. Codes without a page number and %
    // signs come out as written.
    EXPECT_EQ(text_at(keys.shots[0], 2, 0, 29), "Sure 100% @ @c[ab] @p[x,y]   ");
    EXPECT_EQ(text_at(keys.shots[0], 3, 0, 18), "No. #1 ] 50% @c   ");
    // The link text "No. #1 ] 50%" has 12 characters, so column 11 is its last; the colour there
    // shows that the escaped bracket did not end the link.
    EXPECT_EQ(attr_at(keys.shots[0], 3, 11), 0xF1);
    EXPECT_EQ(title_of(keys.shots[1]), "Page 5");
}

// Every request of every damaged file, following links and going back: help is unavailable or
// the page is shown or not, and the screen is put back each time.
TEST_F(HelpViewerTest, DamagedHelpFilesNeverStopTheProgram) {
    struct Case {
        const char* file;
        HelpFile::LoadResult loaded;
        int first_page_shown;  // for chapter 1, paragraph 0
    };
    constexpr auto ok = HelpFile::LoadResult::ok;
    constexpr auto unfinished = HelpFile::LoadResult::index_unfinished;
    const Case cases[] = {
        {"bad_codes.hlp", ok, 1},
        {"bare_lf.hlp", ok, 1},
        {"big_page.hlp", ok, 1},
        {"binary.hlp", ok, 1},
        {"good.hlp", ok, 1},
        {"long_lines.hlp", ok, 1},
        {"missing_pages.hlp", ok, 1},
        {"no_percent.hlp", unfinished, 0},
        {"one_percent.hlp", unfinished, 0},
        {"out_of_order.hlp", ok, 1},
    };
    for (const auto& c : cases) {
        HelpFile damaged;
        const std::string path = std::string(VARN_TEST_DATA) + "/help/" + c.file;
        ASSERT_EQ(damaged.load(files->open(path, OpenMode::read)), c.loaded) << c.file;
        // std::max keeps the request for chapter 1 even when the index did not load and names no
        // chapter.
        for (int chapter = 1; chapter <= std::max(damaged.largest_chapter(), 1); ++chapter) {
            for (int paragraph = 0; paragraph <= damaged.largest_paragraph(); ++paragraph) {
                // Each request gets its own keys and screen, since keys are left over when a link
                // closes the window or no page is shown.
                ScriptedKeys script{key::enter,     key::right,     key::enter,
                                    key::backspace, key::backspace, key::esc};
                TextScreen fresh(script);
                throw_on_fatal_error(fresh);
                testing::draw_pattern(fresh);
                const ScreenImage pattern = fresh.image();
                HelpViewer damaged_viewer(fresh, damaged);
                const int shown = damaged_viewer.show_help(chapter, paragraph);
                // Only this request has its result in the table; for the others it counts that no
                // fatal error is thrown and the pattern comes back.
                if (chapter == 1 && paragraph == 0) {
                    EXPECT_EQ(shown, c.first_page_shown) << c.file;
                }
                EXPECT_TRUE(same_cells(fresh.image(), pattern)) << c.file;
            }
        }
    }
}

TEST_F(HelpViewerTest, InstalledAsTheScreensHelp) {
    load("1,0:1\n", page(1, "Help.\n"));
    viewer.install();
    keys.press({key::esc});
    EXPECT_EQ(screen.show_help(1, 3), 1);
    EXPECT_EQ(title_of(keys.shots.at(0)), "Page 1");

    // A form's F1 asks for chapter 0, which has no help.
    Form form(screen);
    form.add("Nothing to see");
    keys.press({key::f1, key::esc});
    form.execute({.row = 5, .column = 5});
    // One shot comes from the help above, one from F1 and one from Esc. A help window opened by F1
    // would have taken the Esc; the last shot shows the form instead.
    EXPECT_EQ(keys.shots.size(), 3u);
    EXPECT_EQ(text_at(keys.shots[2], 6, 8, 14), "Nothing to see");
}

TEST_F(HelpViewerTest, ShippedHelpShowsAPageForEveryMenuEntry) {
    const std::string shipped = std::string(VARN_TEST_DATA) + "/../../data/MAIN.HLP";
    ASSERT_EQ(help.load(files->open(shipped, OpenMode::read)), HelpFile::LoadResult::ok);
    // Paragraph 0 is the chapter's general page and the entries count from 1, which makes 30 + 6 =
    // 36 requests. An entry without a page of its own is answered with the general page.
    const int entries[] = {7, 4, 3, 7, 5, 4};  // the menus' entries, chapters 1 to 6
    for (int chapter = 1; chapter <= 6; ++chapter) {
        for (int paragraph = 0; paragraph <= entries[chapter - 1]; ++paragraph) {
            keys.press({key::esc});
            EXPECT_EQ(viewer.show_help(chapter, paragraph), 1) << chapter << "," << paragraph;
            EXPECT_NE(title_of(keys.shots.back()), "");
        }
    }
    EXPECT_TRUE(same_cells(screen.image(), before));
}

}  // namespace
}  // namespace varn

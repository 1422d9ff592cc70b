// The shipped help file MAIN.HLP against the menu tree and the help window it is shown in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "books/books_menu.h"
#include "common/text.h"
#include "screen/help_file.h"
#include "screen/keys.h"
#include "screen/text_screen.h"
#include "shell/menu_tree.h"
#include "testing/app_fixture.h"

namespace varn {
namespace {

using testing::read_host_file;
using testing::TestApp;

const std::string shipped = VARN_BUILD_DIR "/MAIN.HLP";
constexpr std::string_view waiting_notice = "Not available in this version.";

struct LoadedHelp {
    LoadedHelp() {
        EXPECT_EQ(help.load(t.files.open(shipped, OpenMode::read)), HelpFile::LoadResult::ok);
    }
    // Makes the page current; false when there is none.
    bool read(int page) { return page != 0 && help.read_page(page); }

    TestApp t;
    HelpFile help;
};

// Menu 0 is the main menu, 1 to 5 its submenus.
const MenuList& menu_of(const MenuList& tree, std::size_t menu) {
    return menu == 0 ? tree : tree[menu - 1].submenu;
}

// Runs one entry's action alone, with a single key to give: an entry still to come shows its
// notice, which the key takes away; any other action asks for more keys or needs none.
bool shows_waiting_notice(std::size_t menu, std::size_t entry) {
    TestApp t;
    const MenuList tree = build_menu_tree(t.app);
    t.keys.press('x');
    try {
        menu_of(tree, menu)[entry].action();
    } catch (const ScriptedKeysExhausted&) {
    }
    // The notice wraps its text at 20 columns.
    return t.keys.saw("Not available in");
}

TEST(MainHelp, EveryMenuAndEntryHasItsOwnPageThatSaysWhetherItIsAvailable) {
    LoadedHelp loaded;
    const MenuList tree = build_menu_tree(loaded.t.app);
    for (std::size_t menu = 0; menu <= 5; ++menu) {
        const MenuList& list = menu_of(tree, menu);
        const int chapter = list.back().number;
        const std::string& title = list.back().description;
        SCOPED_TRACE(title);
        ASSERT_TRUE(loaded.read(loaded.help.index_page(chapter, 0)));
        EXPECT_TRUE(loaded.help.title().starts_with(title.substr(0, title.find(" (PF1"))));

        for (std::size_t entry = 0; entry + 1 < list.size(); ++entry) {
            const MenuItem& item = list[entry];
            const std::string name = item.label.substr(1, item.label.find_last_not_of(' '));
            SCOPED_TRACE(name);
            ASSERT_TRUE(loaded.read(loaded.help.index_page(chapter, static_cast<int>(entry) + 1)));
            EXPECT_TRUE(loaded.help.title().ends_with(": " + name)) << loaded.help.title();
            const bool waiting = item.action && shows_waiting_notice(menu, entry);
            EXPECT_EQ(loaded.help.text().find(waiting_notice) != std::string::npos, waiting);
        }
    }
}

// F1 on an entry of the books menu shows the page named after it, "WHO OWES WHAT - help";
// the menu's own page, where the others fall back to, does not count.
TEST(MainHelp, EveryBooksEntryHasItsOwnPage) {
    LoadedHelp loaded;
    const MenuList menu = books_menu(loaded.t.app);
    const int chapter = menu.back().number;
    ASSERT_TRUE(loaded.read(loaded.help.choose_page(chapter, 0)));
    EXPECT_EQ(loaded.help.title(), "BOOKS MENU - help");
    for (std::size_t entry = 0; entry + 1 < menu.size(); ++entry) {
        const MenuItem& item = menu[entry];
        if (!item.action) continue;  // Quit
        std::string name = item.label.substr(1, item.label.find_last_not_of(' '));
        std::transform(name.begin(), name.end(), name.begin(), ascii_upper);
        ASSERT_TRUE(loaded.read(loaded.help.choose_page(chapter, static_cast<int>(entry) + 1)));
        EXPECT_EQ(loaded.help.title(), name + " - help");
    }
}

// Page numbers of the marker lines after the index.
std::vector<int> page_numbers(const std::string& file) {
    std::vector<int> pages;
    std::istringstream lines(file);
    int separators = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("%%")) ++separators;
        if (separators == 2 && line.starts_with('.')) pages.push_back(std::stoi(line.substr(1)));
    }
    return pages;
}

// A text row of a page as the help window shows it, with the pages its links lead to.
struct ShownRow {
    std::string text;
    std::vector<int> links;
    bool notation_known = true;  // no "%", and every other "@" begins @@, @[, @c or @p
};

ShownRow shown_row(const std::string& row) {
    ShownRow shown;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (row[i] == '%') shown.notation_known = false;
        if (row[i] != '@') {
            shown.text += row[i];
            continue;
        }
        std::size_t digits = i + 1;
        while (digits < row.size() && std::isdigit(static_cast<unsigned char>(row[digits]))) {
            ++digits;
        }
        const std::size_t close = row.find(']', digits);
        if (digits > i + 1 && digits < row.size() && row[digits] == '[' &&
            close != std::string::npos) {
            shown.links.push_back(std::stoi(row.substr(i + 1, digits - i - 1)));
            shown.text += row.substr(digits + 1, close - digits - 1);
            i = close;
            continue;
        }
        if (i + 1 == row.size() || std::string_view("@[cp").find(row[i + 1]) == std::string::npos) {
            shown.notation_known = false;
        }
        shown.text += row[i];
    }
    return shown;
}

TEST(MainHelp, EveryPageFitsTheHelpWindowAndEveryLinkLeadsToAPage) {
    const std::string file = read_host_file(shipped);
    ASSERT_FALSE(file.empty());
    // Every line ends in CR LF and fits the loader's line buffer.
    std::size_t start = 0;
    for (std::size_t end; (end = file.find('\n', start)) != std::string::npos; start = end + 1) {
        ASSERT_GT(end, start) << "a bare line feed at byte " << end;
        EXPECT_EQ(file[end - 1], '\r') << "at byte " << end;
        EXPECT_LE(end - 1 - start, HelpFile::line_buffer_size - 3) << "at byte " << start;
    }
    EXPECT_EQ(start, file.size()) << "the last line has no line end";

    LoadedHelp loaded;
    const std::vector<int> pages = page_numbers(file);
    const std::set<int> known(pages.begin(), pages.end());
    for (int page : pages) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(loaded.read(page));
        std::istringstream rows(loaded.help.text());
        int count = 0;
        for (std::string row; std::getline(rows, row); ++count) {
            const ShownRow shown = shown_row(row);
            for (int link : shown.links) EXPECT_TRUE(known.contains(link)) << row;
            EXPECT_LT(shown.text.size(), static_cast<std::size_t>(screen_columns)) << row;
            EXPECT_TRUE(shown.notation_known) << row;
        }
        // The window scrolls only as far as a link needs: rows past the 21st may never show.
        EXPECT_LE(count, screen_rows - 4);
    }
}

}  // namespace
}  // namespace varn

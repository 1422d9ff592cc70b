/*
 * Feeds keys to choosers over small forms and checks the current entry and the event each run of
 * keys ends with. Entries builds and shows the form, and expect_cases walks a table with a new
 * form and chooser for each row, so no highlight carries over. Tests that need queued keys, help
 * or an empty form build their own Entries.
 */
#include "screen/chooser.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "screen/keys.h"

namespace varn {
namespace {

// A shown form of label fields, one per picture, each on its own row unless it follows on
// the row before it ("+" in front).
struct Entries {
    // Takes the pictures by value because it cuts off the '+', while expect_cases reuses its list
    // for each case. {"Alpha", "+Beta"} puts Alpha at row 0, column 0 and Beta at row 0, column 6.
    // The first picture must not follow on, as row is still -1 then.
    explicit Entries(std::vector<std::string> pictures, int height = 3) {
        int row = -1;
        int column = 0;
        for (std::string& picture : pictures) {
            bool follows = picture.starts_with('+');
            if (follows) picture.erase(0, 1);
            if (!follows) ++row, column = 0;
            form.add_field(label_field(row, column, picture, row));
            column += static_cast<int>(picture.size()) + 1;
        }
        form.window().set_size(height, 30);
        form.show();
    }

    // Construction runs in this order: screen needs keys and form needs screen.
    ScriptedKeys keys;
    TextScreen screen{keys};
    Form form{screen};
};

struct KeyCase {
    ChooserKeys settings;
    // Needs at least one key, as the failure messages read front().
    std::vector<int> keys;
    int current;  // after the keys, each of them handled
    ChooserEvent last;
};

// Each case's keys handled by a chooser over fresh entries.
void expect_cases(const std::vector<std::string>& pictures, int height,
                  std::span<const KeyCase> cases) {
    for (const KeyCase& c : cases) {
        Entries entries(pictures, height);
        Chooser chooser(entries.form, c.settings);
        ChooserEvent last = ChooserEvent::other;
        for (int k : c.keys) last = chooser.handle_key(k);
        EXPECT_EQ(chooser.current(), c.current) << c.keys.front();
        EXPECT_EQ(last, c.last) << c.keys.front();
    }
}

TEST(Chooser, KeysMoveTheHighlightOverRows) {
    const ChooserKeys plain{};
    const ChooserKeys menu{.wrap = true, .letter_chooses = true};
    // With wrap, up from entry 0 lands on 4; with letter_chooses, a matching initial also ends the
    // choice.
    const KeyCase cases[] = {
        {plain, {key::down, key::down}, 2, ChooserEvent::handled},
        {plain, {key::up}, 0, ChooserEvent::handled},  // no wrap: stays on the first
        {menu, {key::up}, 4, ChooserEvent::handled},
        {menu, {key::end, key::down}, 0, ChooserEvent::handled},
        {plain, {key::end, key::home}, 0, ChooserEvent::handled},
        {plain,
         {key::pgdn},
         2,
         ChooserEvent::handled},  // the view goes no further than the last row
        {plain, {'b'}, 1, ChooserEvent::handled},
        {plain, {'B', 'b'}, 2, ChooserEvent::handled},  // the next with that initial
        {menu, {'c'}, 3, ChooserEvent::chosen},
        {plain, {'z'}, 0, ChooserEvent::other},
        {plain, {key::right}, 0, ChooserEvent::other},
        {plain, {key::f1}, 0, ChooserEvent::other},  // no help chapter
        {plain, {key::down, key::enter}, 1, ChooserEvent::chosen},
        {plain, {key::down, key::esc}, 1, ChooserEvent::left},
    };
    expect_cases({" Apples", " Bills", " Bonds", " Cash", " Dates"}, 3, cases);
}

TEST(Chooser, ChooseReadsKeysUntilChosenOrLeftAndAsksHelpForTheEntryFromOne) {
    Entries entries({" One", " Two", " Three"});
    std::vector<std::pair<int, int>> asked;
    entries.screen.set_help([&](int chapter, int paragraph) {
        asked.emplace_back(chapter, paragraph);
        return 1;
    });
    Chooser chooser(entries.form, {.help_chapter = 4});
    // F1 asks for entry 0, 'x' matches no initial and is passed over, and the second F1 asks for
    // entry 1. Enter ends the first choose, so Esc stays queued for the second.
    entries.keys.press({key::f1, key::down, 'x', key::f1, key::enter, key::esc});
    EXPECT_EQ(chooser.choose(), ChooserEvent::chosen);
    EXPECT_EQ(chooser.current(), 1);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{4, 1}, {4, 2}}));
    EXPECT_EQ(chooser.choose(), ChooserEvent::left);
    EXPECT_EQ(entries.keys.remaining(), 0u);
}

TEST(Chooser, LinksStepAlongTheTextAndUpAndDownKeepTheirPlaceInTheLine) {
    const ChooserKeys links{.layout = ChooserLayout::links};
    // The lines hold entries 0 and 1, 2 and 3, and 4 alone. Right then down goes from 0 to 1 to 3,
    // second in its line both times. Moves go round although wrap is not set.
    const KeyCase cases[] = {
        {links, {key::right, key::right}, 2, ChooserEvent::handled},
        {links, {key::left}, 4, ChooserEvent::handled},  // round past the first
        {links, {key::right, key::down}, 3, ChooserEvent::handled},
        {links, {key::down, key::down}, 4, ChooserEvent::handled},  // the line's only link
        {links, {key::up}, 4, ChooserEvent::handled},               // round to the last
        {links, {key::end, key::down}, 0, ChooserEvent::handled},
        {links, {key::pgdn}, 0, ChooserEvent::other},
        {links, {key::backspace}, 0, ChooserEvent::other},
    };
    expect_cases({"Alpha", "+Beta", "Gamma", "+Delta", "Eps"}, 1, cases);
}

TEST(Chooser, WithoutEntriesOnlyEscDoesAnything) {
    Entries entries(std::vector<std::string>{});
    Chooser chooser(entries.form);
    // The list needs one element type, so the letter is made an int like the key codes.
    for (int k : {key::enter, key::down, key::home, int{'a'}, key::f1})
        EXPECT_EQ(chooser.handle_key(k), ChooserEvent::other) << k;
    EXPECT_EQ(chooser.handle_key(key::esc), ChooserEvent::left);
    EXPECT_EQ(chooser.current(), -1);
}

}  // namespace
}  // namespace varn

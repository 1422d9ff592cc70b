/*
 * Checks the program's real menu tree, first as data and then by running it with queued keys. The
 * expected texts stand in one table, which is compared item by item with what build_menu_tree
 * returns. The run tests then open submenus by first letter, ask for help and start two of the
 * programs behind the entries, looking at the screens shown and the files and settings left
 * behind. Each of them builds a fresh application, so nothing carries over from one run to the
 * next.
 */
#include "shell/menu_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "program/main_screen.h"
#include "testing/app_fixture.h"

namespace varn {
namespace {

using testing::TestApp;

// The width is the least length of a label with its leading blank, not a limit. The closing item
// that carries title and help number is not among the entries.
struct ExpectedMenu {
    std::string title;
    int help_number;
    std::size_t width;
    std::vector<std::pair<std::string, std::string>> entries;  // name, description
};

// The main menu comes first, then its submenus in the order of the entries that open them, so the
// submenu of main entry i is at i + 1. Texts are compared to the character, trailing blanks
// included.
const std::vector<ExpectedMenu> expected_tree = {
    {"MAIN MENU (PF1 HELP).",
     1,
     29,
     {{"Customer Activities", "Customer add/update/display."},
      {"Accounting Programs", "Account ledger display/update."},
      {"Printing", "Print bills/labels/reports etc."},
      {"Month / Year end programs", "End of Month/Year functions."},
      {"Special Program Menu", "Customize/Index Bld etc."},
      {"Install program updates", "New programs replace old."},
      {"Quit", "Leave the program."}}},
    {"CUSTOMER MENU (PF1 HELP)",
     2,
     29,
     {{"Add customer", "Add customers to files"},
      {"Update customer", "Change customer information"},
      {"Display customer", "Display customer records"},
      {"Quit", "Leave the customer menu"}}},
    {"ACCOUNTS MENU (PF1 HELP)",
     3,
     29,
     {{"Historical files", "Look at historical records"},
      {"Current month files", "Update this months accounts"},
      {"Quit", "Leave the account menu"}}},
    {"PRINT MENU (PF1 HELP)",
     4,
     25,
     {{"Labels", "Print Mailing Lables"},
      {"Bills", "Print Customer(s) Bills"},
      {"Maintainer report", "Maintainer/Customer report"},
      {"Accounting report", "Print Customer Ledgers"},
      {"Customer report", "Sorted list of Customers"},
      {"Income report", "Report Sales Taxes Billed"},
      {"Quit", "Leave the print menu"}}},
    {"MONTH/YEAR END MENU (PF1 HELP)",
     5,
     25,
     {{"End of month update", "Normal Month end Updating"},
      {"Month End Backup", "Retry of failed month end backup"},
      {"Year End Backup", "Retry of failed year end backup"},
      {"Print history accounts", "Will print history accounts"},
      {"Quit", "Leave the Month/Year end menu"}}},
    {"SPECIAL PROGRAM MENU (PF1 HELP)",
     6,
     25,
     {{"Delete history accounts", "Will prompt for year to use"},
      {"Customize the system", "Re-create report headins etc"},
      {"Index build for customer file", "Just in case index goes bad "},
      {"Quit", "Leave the print menu"}}},
};

void expect_menu(const MenuList& list, const ExpectedMenu& expected) {
    SCOPED_TRACE(expected.title);
    // One more for the closing item. It is asserted because the loop indexes the list by the
    // expected entries; a failure leaves this function but not the test that called it.
    ASSERT_EQ(list.size(), expected.entries.size() + 1);
    for (std::size_t i = 0; i < expected.entries.size(); ++i) {
        const auto& [name, description] = expected.entries[i];
        const MenuItem& item = list[i];
        // The added 1 is the leading blank. "Quit" at width 25 gets 20 blanks after it, while a
        // name of 29 characters makes a label of 30 and gets none.
        const std::size_t width = std::max(expected.width, name.size() + 1);
        EXPECT_EQ(item.label, " " + name + std::string(width - name.size() - 1, ' '));
        EXPECT_EQ(item.description, description);
        EXPECT_EQ(item.number, 0);
        const bool is_quit = name == "Quit";
        // Quit must be the one entry with nothing behind it, since that is what closes a menu. An
        // entry whose action was forgotten would act as a second Quit and fails here.
        EXPECT_EQ(!item.action && item.submenu.empty(), is_quit) << name;
    }
    const MenuItem& end = list.back();
    EXPECT_EQ(end.label, "");
    EXPECT_EQ(end.description, expected.title);
    EXPECT_EQ(end.number, expected.help_number);
}

TEST(MenuTree, EveryMenuHasItsLabelsDescriptionsTitleAndHelpNumber) {
    TestApp t;
    const MenuList main_menu = build_menu_tree(t.app);
    expect_menu(main_menu, expected_tree[0]);
    // Main entries 0 to 4 open submenus. Entry 5 runs an action directly and entry 6 is Quit, so
    // neither has a list to compare.
    for (std::size_t i = 0; i < 5; ++i) expect_menu(main_menu[i].submenu, expected_tree[i + 1]);
    EXPECT_TRUE(main_menu[5].action && main_menu[5].submenu.empty());
    EXPECT_EQ(main_menu[4].submenu[2].label.size(), 30u);  // the widest label of the tree
}

TEST(MenuTree, LabelIsPaddedToItsWidthAndNeverCut) {
    // The blank and "Bills" take 6 of the 25 columns, which leaves 19 to fill.
    EXPECT_EQ(menu_label("Bills", 25), " Bills" + std::string(19, ' '));
    EXPECT_EQ(menu_label("Index build for customer file", 25), " Index build for customer file");
}

// The application is declared before the menu because the menu is built from its screen and its
// tree refers to the app; it is also destroyed after the menu.
struct TreeRun {
    TestApp t;
    Menu menu{t.screen, build_menu_tree(t.app), menu_style};
    MenuOutcome run() { return menu.run(menu_row, menu_column, 0); }
};

TEST(MenuTree, FirstLettersOpenEverySubmenuAndEscLeavesIt) {
    TreeRun r;
    draw_main_screen(r.t.screen);
    // Letters work in either case. The Esc after each letter closes the submenu, so that the next
    // letter is read by the main menu again.
    for (int letter : {'c', 'A', 'p', 'M', 's'}) r.t.keys.press({letter, key::esc});
    r.t.keys.press(key::esc);
    EXPECT_EQ(r.run(), MenuOutcome::stay);
    // Long titles wrap at the menu's width.
    for (const ExpectedMenu& menu : expected_tree) {
        EXPECT_TRUE(r.t.keys.saw(menu.title.substr(0, 19))) << menu.title;
    }
    // Had a letter opened nothing, its Esc would have closed the main menu and left keys behind.
    EXPECT_EQ(r.t.keys.remaining(), 0u);
}

TEST(MenuTree, F1AsksForTheMenusHelpNumberAndTheEntrysPosition) {
    TreeRun r;
    std::vector<std::pair<int, int>> asked;
    r.t.screen.set_help([&](int chapter, int paragraph) {
        asked.emplace_back(chapter, paragraph);
        return 0;
    });
    // End and F1 ask about Quit, the seventh main entry. 'S' opens the special menu, whose help
    // number is 6, and one down reaches its second entry. Two Escs close both menus.
    r.t.keys.press({key::end, key::f1, key::home, 'S', key::down, key::f1, key::esc, key::esc});
    EXPECT_EQ(r.run(), MenuOutcome::stay);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 7}, {6, 2}}));
}

TEST(MenuTree, CustomizeTheSystemRunsTheCustomizer) {
    TreeRun r;
    // 'S' opens the special menu and 'C' starts the customizer. The last two Escs close the
    // submenu and the main menu, those before them answer the customizer.
    r.t.keys.press({'S', 'C', key::esc, key::esc, key::esc, key::esc});
    EXPECT_EQ(r.run(), MenuOutcome::stay);
    // file_size throws for a missing file, so this also shows that the file is there after the
    // run.
    EXPECT_EQ(std::filesystem::file_size(r.t.folder / "$CMIZER.DAT"), 300u);
    EXPECT_EQ(r.t.app.configuration_texts.customer_file_name, "C:\\$$DATA\\CUSTOMER.DAT");
}

TEST(MenuTree, AYearEndBackupTakenToItsEndOffersTheAccountingReport) {
    TreeRun r;
    r.t.app.configuration.data_path = "C:\\DATA\\";
    r.t.app.configuration.diskette_drive = "A";
    // The dates are taken from the test clock by hand, as no start-up code runs here to do it.
    r.t.app.dates = date_parts(r.t.clock);
    std::filesystem::create_directory(r.t.folder / "DATA");
    testing::write_host_file(r.t.folder / "DATA/93000001.HIS", std::string(62, 'h'));
    // The notice, Yes to the diskettes, to the restore and to its success, then the tax box.
    r.t.keys.press({'M', 'Y', 'x', key::enter, key::enter, key::enter, key::esc});
    r.t.keys.press(key::enter);  // Yes to the accounting report
    // No key is left when the report asks which accounts to print, so the script throws. That is
    // how the test stops inside the report, and the throw itself proves that another question was
    // asked.
    EXPECT_THROW(r.run(), ScriptedKeysExhausted);
    EXPECT_TRUE(r.t.keys.saw("Should I print the HISTORY accounting"));
    EXPECT_TRUE(r.t.keys.saw("Print ONE / ALL / NONE accounts"));
}

TEST(MenuTree, AYearEndBackupLeftWithoutDiskettesOffersNoReport) {
    TreeRun r;
    r.t.app.configuration.diskette_drive = "A";
    // The notice, No to the diskettes, the advice; then the menus are left.
    r.t.keys.press({'M', 'Y', 'x', key::esc, key::esc, key::esc, key::esc});
    EXPECT_EQ(r.run(), MenuOutcome::stay);
    EXPECT_TRUE(r.t.keys.saw("When you have the Year end diskettes ready"));
    EXPECT_FALSE(r.t.keys.saw("Should I print the HISTORY accounting"));
    EXPECT_EQ(r.t.keys.remaining(), 0u);
}

TEST(MenuTree, EntryAttributesOnColourAndMonochromeDisplays) {
    for (bool monochrome : {false, true}) {
        TreeRun r;
        // The menu already exists at this point, so its colours must be settled when it is drawn
        // and not when it is built.
        r.t.screen.set_monochrome(monochrome);
        draw_main_screen(r.t.screen);
        std::uint8_t current = 0, other = 0, frame = 0;
        // The help handler is used to look at the screen while the menu is up; once run returns,
        // the menu is gone and its attributes can no longer be read.
        r.t.screen.set_help([&](int, int) {
            current = r.t.screen.attr(5, 23);  // the first entry, highlighted
            other = r.t.screen.attr(6, 23);
            frame = r.t.screen.attr(2, 20);
            return 0;
        });
        r.t.keys.press({key::f1, key::esc});
        r.run();
        // In monochrome the current entry has 0x07 while the other entries and the frame share
        // 0x70, so the highlight still stands out.
        EXPECT_EQ(current, monochrome ? 0x07 : 0x17);
        EXPECT_EQ(other, monochrome ? 0x70 : 0x31);
        EXPECT_EQ(frame, monochrome ? 0x70 : 0x3E);
    }
}

}  // namespace
}  // namespace varn

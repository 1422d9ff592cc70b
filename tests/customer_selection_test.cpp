#include "customers/customer_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testing/customer_fixture.h"

namespace varn {
namespace {

using testing::customer;
using testing::CustomerTestApp;
using testing::write_host_file;

const std::string too_big = "Customer number is too big, try again!";
const std::string pick_title = "Select a customer using the cursor positioning keys,";

// INDXSRTD as the sort leaves it, from (number, sort name) pairs already in order.
std::string sorted_index(const std::vector<std::pair<std::int32_t, std::string>>& lines) {
    std::string bytes;
    for (const auto& [number, name] : lines) bytes += testing::line_of(number, customer(name));
    return bytes;
}

// Customers 0 to last, and INDXSRTD with Sanders Al 4, Smith John 1, Smyth Ann 7 under s.
struct Selection : CustomerTestApp {
    // With the default of 9, number 15 is the one index entry above the last customer. A last
    // number of -1 makes a file with no customers, where even 0 is too big.
    explicit Selection(std::int32_t last = 9) {
        app.customers.last_number = last;
        // Adams Bo and Taylor Ed stand on either side of the s names, so a list that ran past its
        // letter would show Taylor Ed.
        write_host_file(sorted_path(), sorted_index({{2, "Adams Bo"},
                                                     {4, "Sanders Al"},
                                                     {1, "Smith John"},
                                                     {7, "Smyth Ann"},
                                                     {15, "Stale Sam"},
                                                     {0, "Taylor Ed"}}));
    }
    // Enter moves on from the number field to the letter field and Esc leaves the form, so a
    // number typed before this call stays in its field.
    void letter(char c) { keys.press({key::enter, c, key::esc}); }
    void quit() { keys.press({key::down, key::down, 'y', key::esc}); }
};

TEST(CustomerSelectionTest, NumberUpToTheLastIsTakenAndABiggerOneIsRefused) {
    Selection t;
    // 10 is one above the last number and is refused; 9 is the last number itself and is still
    // taken.
    t.keys.type("10");
    t.keys.press({key::esc, key::space});  // the notice goes with any key
    t.keys.type("9");
    t.keys.press(key::esc);

    EXPECT_EQ(ask_customer_number(t.app), 9);
    EXPECT_EQ(testing::screens_with(t.keys, too_big), 1);
    EXPECT_TRUE(t.keys.saw("Press any key to Continue."));
    EXPECT_EQ(t.keys.remaining(), 0u);
}

TEST(CustomerSelectionTest, FormShowsItsStartingValuesEachTime) {
    Selection t;
    t.keys.type("10");
    t.keys.press({key::esc, key::space, key::esc});
    ask_customer_number(t.app);

    // The field area starts at row 7, column 32, inside the frame at row 6, column 29.
    const std::vector<std::string> form = {
        "ENTER ONE OF THE FOLLOWING", "  THEN PRESS Esc(ape) key ", std::string(26, ' '),
        "    Customer Number       ", "              0           ", "         Letter           ",
        "                          ", "          QUIT            ", "           N              ",
    };
    const auto& seen = t.keys.seen();
    // One screen for each of the keys 1, 0, Esc, space and Esc: index 3 is the notice, and index 4
    // is the new form, back at 0 and not at the refused 10.
    ASSERT_EQ(seen.size(), 5u);
    // The first form before any key, and the second one, shown after the notice.
    for (const std::size_t shown : {std::size_t{0}, std::size_t{4}}) {
        for (std::size_t i = 0; i < form.size(); ++i) {
            EXPECT_EQ(seen[shown][7 + i].substr(32, 26), form[i]) << shown << " row " << i;
        }
    }
}

TEST(CustomerSelectionTest, FormLeftAtOnceGivesCustomerZero) {
    Selection t;
    t.keys.press(key::esc);
    EXPECT_EQ(choose_customer(t.app), 0);
    EXPECT_EQ(t.app.customers.current_number, 0);
    EXPECT_TRUE(t.keys.saw("ENTER ONE OF THE FOLLOWING"));
}

TEST(CustomerSelectionTest, EmptyFileRefusesEveryNumberUntilAQuit) {
    Selection t(-1);
    t.keys.press({key::esc, key::space});
    t.letter('s');  // the picked customer is no customer of this file
    // Enter takes the first name listed, Sanders Al, number 4. As 4 is above -1 the call returns
    // -1, but current_number keeps the 4; only the quit further down sets it to -1.
    t.keys.press(key::enter);
    EXPECT_EQ(choose_customer(t.app), -1);
    EXPECT_EQ(t.app.customers.current_number, 4);

    t.keys.press({key::esc, key::space});
    t.quit();
    EXPECT_EQ(choose_customer(t.app), -1);
    EXPECT_EQ(t.app.customers.current_number, -1);
    // Both notices come from the 0 left standing in the form, once in each call; the picked 4 was
    // refused without one.
    EXPECT_EQ(testing::screens_with(t.keys, too_big), 2);
}

TEST(CustomerSelectionTest, LetterListsItsNamesInSortOrderAndThePickGivesTheNumber) {
    Selection t;
    t.keys.type("5");  // a letter wins over a number
    t.letter('s');
    t.keys.press({key::down, key::down, key::enter});

    EXPECT_EQ(ask_customer_number(t.app), 7);
    ASSERT_FALSE(t.keys.seen().empty());
    const std::vector<std::string>& list = t.keys.seen().back();
    std::vector<std::size_t> rows;
    for (const char* name : {"Sanders Al", "Smith John", "Smyth Ann", "Stale Sam"}) {
        // Rows are gathered in the order of the names above, so sorted rows mean that the screen
        // lists them in that order.
        for (std::size_t row = 0; row < list.size(); ++row) {
            if (list[row].find(name) != std::string::npos) rows.push_back(row);
        }
    }
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
    EXPECT_TRUE(t.keys.saw(pick_title));
    EXPECT_TRUE(t.keys.saw("TO ESCAPE WITHOUT SELECTING A CUSTOMER, PRESS THE"));
    EXPECT_FALSE(t.keys.saw("Taylor Ed"));
}

TEST(CustomerSelectionTest, NoMatchOrEscInTheListAsksAgain) {
    Selection t;
    t.letter('q');  // nothing under q: the form again, no message
    t.letter('S');  // the list, left with Esc
    t.keys.press(key::esc);
    t.keys.type("3");
    t.keys.press(key::esc);

    EXPECT_EQ(ask_customer_number(t.app), 3);
    // Three forms, taking 3, 3 and 2 keys.
    EXPECT_EQ(testing::screens_with(t.keys, "ENTER ONE OF THE FOLLOWING"), 8);
    EXPECT_EQ(testing::screens_with(t.keys, pick_title), 1);
    EXPECT_FALSE(t.keys.saw(too_big));
}

TEST(CustomerSelectionTest, QuitWinsOverNumberAndLetter) {
    Selection t;
    t.keys.type("3");
    t.keys.press({key::enter, 's', key::enter, 'y', key::esc});
    EXPECT_EQ(choose_customer(t.app), -1);
    EXPECT_EQ(t.app.customers.current_number, -1);
    EXPECT_FALSE(t.keys.saw(pick_title));
}

TEST(CustomerSelectionTest, PickFromAnOlderIndexIsRefused) {
    Selection t;
    t.letter('s');
    // End goes to the last name of the list. Its number is handed on by the pick and refused only
    // afterwards, because 15 is above 9.
    t.keys.press({key::end, key::enter});  // Stale Sam, number 15
    EXPECT_EQ(choose_customer(t.app), -1);
    EXPECT_EQ(t.app.customers.current_number, 15);
}

}  // namespace
}  // namespace varn

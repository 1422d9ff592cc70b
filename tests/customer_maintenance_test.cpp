/*
 * Runs the customer form and the add, update and display dialogs on scripted keys, then checks the
 * screens shown and the customer, index and sorted files. The keys are queued before the call,
 * which uses them up in order, so a new field or question in a dialog shifts the meaning of the
 * keys behind it. An accepted form goes to the customer file first, then to its index line, and
 * then the index is sorted. The key script also logs the screen at each request, which is how a
 * test tells whether a question or message appeared.
 */
#include "customers/customer_maintenance.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "records/customer_file.h"
#include "records/index_line.h"
#include "testing/customer_fixture.h"
#include "testing/fault_steps.h"

namespace varn {
namespace {

using testing::customer;
using testing::CustomerTestApp;
using testing::file_of;
using testing::image_bytes;
using testing::line_of;
using testing::read_host_file;
using testing::record_bytes;
using testing::sort_names;
using testing::write_host_file;

// The first rows of the two questions, as they are wrapped.
const std::string store_question = "Should the data base be updated with";
// The screen log is searched row by row, so a text that runs over a wrap would not be found; only
// the part on one row is given.
const std::string continue_question = "Do you want to continue adding customer";
// This label belongs to the customer form, so finding it on a logged screen means the form was
// drawn.
const std::string customer_form = "Name for Sort purposes:";
// The sort compares lines from column 10 on. Its output has no path and lands in the current
// folder, which is why the fixture looks the sorted file up by its DOS name.
const std::string index_sort = "SORT /+10 <C:\\$$DATA\\CUSTINDX.DAT >indxsrtd ";

// Keys that fill the customer form field after field, starting on its first field: each text
// typed over what the field holds, Enter to the next, and Esc after the last text given.
void fill_form(ScriptedKeys& keys, const std::vector<std::string>& texts) {
    // Enter goes before each text except the first, so {"A", "B"} becomes A, Enter, B, Esc and the
    // form is left from the last field given. An empty text passes over its field unchanged.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) keys.press(key::enter);
        keys.type(texts[i]);
    }
    keys.press(key::esc);
}

// Keys that empty the current text field and type a new text.
void replace_text(ScriptedKeys& keys, const std::string& text) {
    // Del removes what stands to the right of the cursor, so the cursor goes to the start first.
    // Forty presses are more than the names used here need, and nothing of a longer old text stays
    // behind a shorter new one.
    keys.press(key::home);
    for (int i = 0; i < 40; ++i) keys.press(key::del);
    keys.type(text);
}

// What a cleared record holds after the form gave it these texts and it was stored.
CustomerRecord stored(const std::string& name, const std::string& sort_name,
                      const std::string& active) {
    // Starting from a cleared record gives the fields that were not typed the values an added
    // customer has. Callers pass the sort name as it should be stored, so "smith john" typed on
    // the form is "Smith John" here.
    CustomerRecord record = cleared_customer();
    record.name = name;
    record.sort_name = sort_name;
    record.active = active;
    trim_customer_fields(record);
    return record;
}

TEST(CustomerFormTest, ShowsTheLabelsTheFieldsAndTheNumber) {
    CustomerTestApp t;
    t.app.customers.record = customer("Adams Bo");
    t.app.customers.current_number = 1234;
    t.keys.press(key::esc);
    edit_customer(t.app);

    ASSERT_EQ(t.keys.seen().size(), 1u);
    const std::vector<std::string>& rows = t.keys.seen()[0];
    // The field area starts at row 4, column 3: the title and the number on its first row,
    // then a label ending at column 22 and its field from column 24 on each row.
    EXPECT_EQ(rows[4].substr(3, 45), std::string(23, ' ') + "Customer Number   1234");
    // In the order of the form, which the tests that count Enter presses depend on. The charge is
    // held in cents: 4500 shows as 45.00, set to the right in eight columns.
    const std::vector<std::pair<std::string, std::string>> labelled = {
        {"Customer Name:", "Adams Bo Pools"},
        {"Name for Sort purposes:", "Adams Bo"},
        {"Active Customer? Y/N:", "Y"},
        {"1st Street:", "1 Main Street"},
        {"2nd Street:", ""},
        {"City:", ""},
        {"State/Province:", ""},
        {"Zip/Post Code:", ""},
        {"Country:", ""},
        {"Telephone:", "555-0100"},
        {"Maintainer Name:", ""},
        {"Monthly Service Charge:", "   45.00"},
        {"Comment 1:", ""},
        {"Comment 2:", ""},
        {"Comment 3:", ""},
        {"Comment 4:", ""},
    };
    for (std::size_t i = 0; i < labelled.size(); ++i) {
        const auto& [label, value] = labelled[i];
        // A label is padded on the left to 23 columns: "City:" has 5 characters and gets 18 blanks
        // before it.
        const std::string text = std::string(23 - label.size(), ' ') + label + " " + value;
        // One column more than the text is compared, so a stray character right behind the value
        // fails the test.
        EXPECT_EQ(rows[6 + i].substr(3, text.size() + 1), text + " ") << label;
    }
    EXPECT_TRUE(t.keys.saw("Customer name as it should appear on the monthly Bill"));
}

TEST(CustomerFormTest, NormalisesSortNameAndMaintainerWhicheverWayItIsLeft) {
    struct Case {
        std::string sort_name, maintainer, sort_stored, maintainer_stored;
    };
    // Each word gets one capital and the rest in lower case. The double blank in the first name is
    // kept, and the letter after an apostrophe does not count as the start of a word.
    const Case cases[] = {
        {"SMITH  JOHN", "bob jones", "Smith  John", "Bob Jones"},
        {"o'brien mary", "ANN", "O'brien Mary", "Ann"},
    };
    for (const Case& c : cases) {
        CustomerTestApp t;
        t.app.customers.record = cleared_customer();
        // The sort name is the second field and is left with Enter; the maintainer is the eleventh
        // and is left with Esc, which ends the form. Both ways out have to normalise the text.
        fill_form(t.keys, {"", c.sort_name, "", "", "", "", "", "", "", "", c.maintainer});
        edit_customer(t.app);
        trim_customer_fields(t.app.customers.record);
        EXPECT_EQ(t.app.customers.record.sort_name, c.sort_stored);
        EXPECT_EQ(t.app.customers.record.maintainer, c.maintainer_stored);
    }
}

TEST(CustomerFormTest, RefusesANegativeCharge) {
    CustomerTestApp t;
    t.app.customers.record = cleared_customer();
    // Eleven presses lead from the first field to the twelfth, the monthly charge.
    for (int i = 0; i < 11; ++i) t.keys.press(key::enter);
    t.keys.type("12");
    // Refused with the form kept open; the key after the message acts as usual.
    t.keys.press({'-', key::esc, '-', key::esc});
    edit_customer(t.app);
    // One beep means that only the first Esc was refused.
    EXPECT_EQ(t.screen.beep_count(), 1);
    EXPECT_TRUE(t.keys.saw("Number out of range"));
    // The first minus sign makes the amount -12, which Esc cannot leave; the second turns it back
    // to 12, and the next Esc is accepted. The value is in cents, so it stands for 0.12.
    EXPECT_EQ(t.app.customers.record.monthly_charge, 12);
}

TEST(AddCustomersTest, FirstCustomerOfANewInstallationIsNumberZero) {
    CustomerTestApp t;
    std::filesystem::remove(t.data_folder());
    fill_form(t.keys, {"Adams Pools", "adams bo", "Y"});  // left with Esc: still asked
    t.keys.press({key::enter, key::esc});                 // store: Yes; continue: No

    EXPECT_EQ(add_customers(t.app), MenuOutcome::stay);

    // An empty file has the last number -1, and the number offered is one more. It is set to the
    // right in seven columns after the words.
    EXPECT_EQ(t.keys.seen()[0][4].substr(26, 22), "Customer Number      0");
    EXPECT_EQ(read_host_file(t.customer_path()),
              image_bytes(stored("Adams Pools", "Adams Bo", "Y")));
    EXPECT_EQ(t.app.customers.last_number, 0);
    EXPECT_EQ(read_host_file(t.index_path()), line_of(0, stored("Adams Pools", "Adams Bo", "Y")));
    // With a single line there is nothing to reorder, so the sorted file must equal the index.
    EXPECT_EQ(read_host_file(t.sorted_path()), read_host_file(t.index_path()));
    EXPECT_FALSE(t.app.customers.file.is_open());
}

TEST(AddCustomersTest, ThreeInOneGoGetConsecutiveNumbersAndASortEach) {
    CustomerTestApp t;
    // The customer already there holds number 0, so the three added get 1, 2 and 3.
    write_host_file(t.customer_path(), file_of({customer("Older One")}));
    write_host_file(t.index_path(), line_of(0, customer("Older One")));
    fill_form(t.keys, {"Smith Pools", "smith john", "Y"});
    // The first Enter stores the customer, the second agrees to go on with another.
    t.keys.press({key::enter, key::enter});
    fill_form(t.keys, {"Sanders Pools", "SANDERS AL", "n"});
    t.keys.press({key::enter, key::enter});
    fill_form(t.keys, {"Smyth Pools", "smyth ann"});  // the flag left blank
    t.keys.press({key::enter, key::esc});

    EXPECT_EQ(add_customers(t.app), MenuOutcome::stay);

    const std::vector<CustomerRecord> added = {stored("Smith Pools", "Smith John", "Y"),
                                               stored("Sanders Pools", "Sanders Al", "n"),
                                               stored("Smyth Pools", "Smyth Ann", " ")};
    EXPECT_EQ(read_host_file(t.customer_path()),
              file_of({customer("Older One"), added[0], added[1], added[2]}));
    EXPECT_EQ(t.app.customers.last_number, 3);
    // After each customer stored the current number moves on to the next free one, even when the
    // answer is then No. It ends one above the last number.
    EXPECT_EQ(t.app.customers.current_number, 4);
    // The index stays in order of customer number; the order by name exists only in the sorted
    // file.
    EXPECT_EQ(read_host_file(t.index_path()), line_of(0, customer("Older One")) +
                                                  line_of(1, added[0]) + line_of(2, added[1]) +
                                                  line_of(3, added[2]));
    // The index is sorted once for each customer stored, not once at the end of the run.
    EXPECT_EQ(t.commands.lines(), std::vector<std::string>(3, index_sort));
    EXPECT_EQ(sort_names(read_host_file(t.sorted_path())),
              (std::vector<std::string>{"Older One", "Sanders Al", "Smith John", "Smyth Ann"}));
    EXPECT_EQ(testing::screens_with(t.keys, continue_question), 3);
}

TEST(AddCustomersTest, NoToTheQuestionStoresNothingAndKeepsTheNumber) {
    CustomerTestApp t;
    write_host_file(t.customer_path(), file_of({customer("Older One")}));
    fill_form(t.keys, {"Smith Pools", "smith john"});
    t.keys.press(key::esc);

    EXPECT_EQ(add_customers(t.app), MenuOutcome::stay);

    EXPECT_EQ(read_host_file(t.customer_path()), file_of({customer("Older One")}));
    // The index did not exist before, so its absence shows that a refused customer does not even
    // create it.
    EXPECT_FALSE(std::filesystem::exists(t.index_path()));
    EXPECT_TRUE(t.keys.saw(store_question));
    EXPECT_FALSE(t.keys.saw(continue_question));
    EXPECT_EQ(t.app.customers.last_number, 0);

    // The screen log keeps growing over both calls, so its present length marks the first screen
    // of the second one.
    const std::size_t next_add = t.keys.seen().size();
    t.keys.press({key::esc, key::esc});
    add_customers(t.app);
    // The refused customer did not use up its number: 1 is offered again.
    EXPECT_EQ(t.keys.seen()[next_add][4].substr(26, 22), "Customer Number      1");
}

TEST(AddCustomersTest, StopsBeforeANumberOfMoreThanSixDigits) {
    // The last number that can be added is offered; after it the notice comes instead of the
    // form, and nothing is written.
    for (const std::int32_t last : {largest_customer_number - 1, largest_customer_number}) {
        CustomerTestApp t;
        // The number plus one is the count of records: 999998 gives 999999 * 512 = 511999488
        // bytes. Multiplying as uintmax_t keeps the type that resize_file and file_size work with.
        const auto size = (last + 1) * std::uintmax_t{customer_record_size};
        write_host_file(t.customer_path(), "");
        // Only the length matters for the next number, so the file is stretched without writing a
        // million records.
        std::filesystem::resize_file(t.customer_path(), size);
        // With room left, the first Esc leaves the form and the second declines to store. With a
        // full file the first one answers the notice and the other is not needed.
        t.keys.press({key::esc, key::esc});

        EXPECT_EQ(add_customers(t.app), MenuOutcome::stay);

        const bool full = last == largest_customer_number;
        EXPECT_EQ(t.keys.saw("Customer Number 999999"), !full) << last;
        ASSERT_EQ(t.keys.saw("The customer file is full!"), full) << last;
        if (full) {
            // Centred, 40 columns inside its frame, one row for each line of the text.
            const std::vector<std::string>& rows = t.keys.seen()[0];
            const std::string lines[] = {"The customer file is full!",
                                         "No customer number can be above 999999.",
                                         "Press any key to Continue."};
            for (std::size_t i = 0; i < std::size(lines); ++i) {
                EXPECT_EQ(rows[11 + i].substr(20, 40),
                          lines[i] + std::string(40 - lines[i].size(), ' '));
            }
        }
        EXPECT_EQ(std::filesystem::file_size(t.customer_path()), size) << last;
        EXPECT_EQ(t.app.customers.last_number, last) << last;
        EXPECT_FALSE(t.app.customers.file.is_open()) << last;
    }
}

// A fault at any step of adding one customer: the customer is stored with the continue
// question asked, or not stored at all; the records before it never change, and the last
// customer number always matches the file.
TEST(AddCustomersTest, FaultAtAnyStepStoresTheCustomerWholeOrNotAtAll) {
    const std::string before = file_of({customer("Older One"), customer("Older Two")});
    const std::string after = before + image_bytes(stored("Smith Pools", "Smith John", "Y"));
    const long steps = testing::for_each_fault_step<CustomerTestApp>(
        Fault::io_error,
        [&](CustomerTestApp& t) {
            // The file is prepared directly on the host, past the faulty services, so the
            // preparation cannot be hit by the fault.
            write_host_file(t.customer_path(), before);
            t.app.customers.last_number = 1;  // as the start-up left it
            fill_form(t.keys, {"Smith Pools", "smith john", "Y"});
            t.keys.press(key::enter);
            // How many boxes and questions follow depends on where the fault strikes, so spare Esc
            // keys are queued. If all went well, the first declines to add another customer.
            for (int i = 0; i < 4; ++i) t.keys.press(key::esc);
            add_customers(t.app);
        },
        [&](CustomerTestApp& t) {
            const std::string file = read_host_file(t.customer_path());
            const bool added = file == after;
            EXPECT_TRUE(added || file == before);
            EXPECT_EQ(t.keys.saw(continue_question), added);
            // E1007 belongs to the write, which follows the store question. A fault before that
            // question stops the dialog earlier, and this message must then not appear.
            EXPECT_EQ(t.keys.saw(testing::e1007_row), !added && t.keys.saw(store_question));
            EXPECT_EQ(t.app.customers.last_number, added ? 2 : 1);
            EXPECT_FALSE(t.app.customers.file.is_open());
        });
    // Guards against a loop that ends after hardly any steps and so passes without having tested
    // much.
    EXPECT_GT(steps, 5);
}

// A context with three customers on disk and a matching index. The records and index text are kept
// as written, so a test can compare the files with them afterwards. No sorted file is made, so one
// found later comes from the dialog under test.
struct Stored : CustomerTestApp {
    Stored() {
        // Customer 1 carries a stop date and reserved bytes that the form does not show; an update
        // must bring them through unchanged.
        CustomerRecord kept = customer("Adams Bo", "N");
        kept.stop_date = {'0', '3', '/', '0', '1', '/', '9', '3', '\0'};
        kept.reserved1.fill(0x11);
        kept.reserved2.fill(0x22);
        records = {customer("Baker Cy"), kept, customer("Clark Di")};
        write_host_file(customer_path(), file_of(records));
        // One line for each customer in number order, so the line of customer n starts at n *
        // index_line_size.
        for (std::int32_t n = 0; n < 3; ++n) index += line_of(n, records[n]);
        write_host_file(index_path(), index);
    }
    // The selection form: customer n, then Esc.
    void choose(int n) {
        keys.type(std::to_string(n));
        keys.press(key::esc);
    }
    std::vector<CustomerRecord> records;
    std::string index;
};

TEST(UpdateCustomerTest, RewritesTheRecordKeepingWhatTheFormDoesNotShowAndSortsAgain) {
    Stored t;
    t.choose(1);
    // The form opens on the customer name; Enter moves on to the sort name.
    t.keys.press(key::enter);
    replace_text(t.keys, "zed al");
    t.keys.press({key::esc, key::enter});

    EXPECT_EQ(update_customer(t.app), MenuOutcome::stay);

    // Built from the original record, so the comparison also covers the stop date and the reserved
    // bytes.
    CustomerRecord changed = t.records[1];
    changed.sort_name = "Zed Al";
    const std::string file = read_host_file(t.customer_path());
    EXPECT_EQ(file, file_of({t.records[0], changed, t.records[2]}));
    // The second line is customer 1's, so its index line has to be replaced where it stands, not
    // added at the end.
    EXPECT_EQ(read_host_file(t.index_path()).substr(index_line_size, index_line_size),
              line_of(1, changed));
    // "Adams Bo" would have come first; as "Zed Al" the same customer moves to the end, which
    // shows that the sort ran on the new index line.
    EXPECT_EQ(sort_names(read_host_file(t.sorted_path())),
              (std::vector<std::string>{"Baker Cy", "Clark Di", "Zed Al"}));
    EXPECT_EQ(t.app.customers.current_number, 1);
    EXPECT_FALSE(t.app.customers.file.is_open());
}

TEST(UpdateCustomerTest, NoOrAQuitWritesNothing) {
    for (const bool quit : {false, true}) {
        Stored t;
        if (quit) {
            // Two steps down reach the quit field of the selection form, where Y ends the dialog
            // before a customer is opened.
            t.keys.press({key::down, key::down, 'Y', key::esc});
        } else {
            t.choose(2);
            t.keys.type("Changed");
            // The first Esc leaves the customer form, the second answers No to storing the change.
            t.keys.press({key::esc, key::esc});
        }
        EXPECT_EQ(update_customer(t.app), MenuOutcome::stay);
        EXPECT_EQ(read_host_file(t.customer_path()), file_of(t.records));
        EXPECT_EQ(read_host_file(t.index_path()), t.index);
        EXPECT_TRUE(t.commands.lines().empty());
        EXPECT_EQ(t.keys.saw(store_question), !quit);
    }
}

TEST(UpdateCustomerTest, DamagedRecordGivesE1011WithoutTheForm) {
    Stored t;
    std::string damaged = file_of(t.records);
    // Changes the first byte of the fingerprint of customer 1, at 512 + 434 = 946, and leaves its
    // other fields intact.
    damaged[512 + 434] = 0;
    write_host_file(t.customer_path(), damaged);
    t.choose(1);
    t.keys.press(key::esc);

    EXPECT_EQ(update_customer(t.app), MenuOutcome::stay);

    EXPECT_TRUE(t.keys.saw(testing::e1011_row));
    EXPECT_FALSE(t.keys.saw(customer_form));
    EXPECT_EQ(read_host_file(t.customer_path()), damaged);
}

// A fault at any step: the other records never change, and a rewrite that failed leaves the
// index as it was.
TEST(UpdateCustomerTest, FaultAtAnyStepKeepsTheOtherRecordsAndTheIndexOfAFailedRewrite) {
    const long steps = testing::for_each_fault_step<Stored>(
        Fault::short_write,
        [](Stored& t) {
            t.choose(0);
            t.keys.type("New");
            t.keys.press(key::esc);
            t.keys.press(key::enter);
            for (int i = 0; i < 4; ++i) t.keys.press(key::esc);
            update_customer(t.app);
        },
        [](Stored& t) {
            const std::string file = read_host_file(t.customer_path());
            ASSERT_EQ(file.size(), 3 * 512u);
            // Customers 1 and 2 start at byte 512. Customer 0 is the one being rewritten and is
            // left out, since a short write may have changed part of it.
            EXPECT_EQ(file.substr(512), file_of(t.records).substr(512));
            // The record is written before the index, so a failed rewrite must end the update
            // there, with the index line unchanged and no sort started.
            if (t.keys.saw(testing::e1007_row)) {
                EXPECT_EQ(read_host_file(t.index_path()), t.index);
                EXPECT_TRUE(t.commands.lines().empty());
            }
            EXPECT_FALSE(t.app.customers.file.is_open());
        });
    EXPECT_GT(steps, 5);
}

TEST(DisplayCustomersTest, ShowsChosenCustomersAndStoresNothing) {
    Stored t;
    t.choose(1);
    t.keys.type("Typed over");
    // Leaving the form goes straight back to the selection, with no question about storing, so the
    // next keys choose another customer.
    t.keys.press(key::esc);
    t.choose(2);
    t.keys.press(key::esc);
    // The quit field takes a small y as well as the capital.
    t.keys.press({key::down, key::down, 'y', key::esc});

    EXPECT_EQ(display_customers(t.app), MenuOutcome::stay);

    // The form accepts typing here too, but the change stays in memory and the file keeps its
    // bytes.
    EXPECT_TRUE(t.keys.saw("Customer Name: Typed over"));
    EXPECT_TRUE(t.keys.saw("Name for Sort purposes: Clark Di"));
    EXPECT_FALSE(t.keys.saw(store_question));
    EXPECT_EQ(read_host_file(t.customer_path()), file_of(t.records));
    EXPECT_TRUE(t.commands.lines().empty());
    // The context still holds the customer displayed last, because quitting does not clear the
    // record.
    EXPECT_EQ(t.app.customers.record.sort_name, "Clark Di");
    EXPECT_FALSE(t.app.customers.file.is_open());
}

}  // namespace
}  // namespace varn

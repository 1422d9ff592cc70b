/*
 * Checks the printing of customer labels, from the choice of customers to the bytes that reach the
 * printer. Keys are queued before the run: one set answers the pick list, then one key answers
 * each of the two messages, about aligning the labels and putting the paper back. The output
 * starts with the label page length and ends with that of the paper, even when no label is printed
 * or a file step fails. Keys are taken in order, so one for an earlier message must be queued
 * before those of choose.
 */
#include "reports/labels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/fault_steps.h"
#include "testing/printout.h"
#include "testing/report_fixture.h"

namespace varn {
namespace {

using testing::addressed;
using testing::ReportTestApp;

// ESC C sets the page length in lines, here 6. The literal is split because C is a hex digit and
// would otherwise be read as part of the \x1b escape.
const std::string label_length =
    "\x1b"
    "C\x06";
// The letter B is byte 66, so this sets a page of 66 lines; it is split for the same reason.
const std::string paper_length =
    "\x1b"
    "CB";
const std::string labels_aligned = "When you have";
const std::string paper_row = "PAPER";

// The pick list's keys for a choice, then Esc for each of the two message boxes.
void choose(ReportTestApp& t, CustomerChoice choice) {
    // The list opens on all customers, with active one step down and inactive two.
    if (choice == CustomerChoice::active_only) t.keys.press(key::down);
    if (choice == CustomerChoice::inactive_only) t.keys.press({key::down, key::down});
    t.keys.press({key::enter, key::esc, key::esc});
}

// Only the first three have the exact flag Y and only Carol Dunn has N, so the last two appear
// under all customers alone. Blanks after a state and before an address line are included on
// purpose. The order matters: tests pick a record by position and compare names in sequence.
std::vector<CustomerRecord> mixed_customers() {
    CustomerRecord trailing_state = addressed("Carol Dunn", "N");
    trailing_state.state = "IL    ";
    return {
        addressed("John Smith", "Y"),
        addressed("Mary Jones", "Y", "Apt 2"),
        addressed("Pete Brown", "Y", "      Rear"),
        trailing_state,
        addressed("Lower Case", "y", "Unit 7"),
        addressed("Odd Flag", "X"),
    };
}

TEST(LabelWantedTest, OnlyTheExactUpperCaseFlagIsActiveOrInactive) {
    const struct {
        const char* active;
        bool active_only;
        bool inactive_only;
    } cases[] = {
        {"Y", true, false},  {"N", false, true}, {"y", false, false},
        {"n", false, false}, {"", false, false}, {" ", false, false},
    };
    for (const auto& c : cases) {
        // The choice of all ignores the flag, even an empty one.
        EXPECT_TRUE(label_wanted(CustomerChoice::all, c.active)) << c.active;
        EXPECT_EQ(label_wanted(CustomerChoice::active_only, c.active), c.active_only) << c.active;
        EXPECT_EQ(label_wanted(CustomerChoice::inactive_only, c.active), c.inactive_only)
            << c.active;
    }
}

TEST(PrintLabelsTest, AllCustomersGetThreeAndFourLineLabels) {
    ReportTestApp t;
    t.write_customers(mixed_customers());
    choose(t, CustomerChoice::all);

    EXPECT_EQ(print_labels(t.app), MenuOutcome::stay);

    testing::expect_printout(t.printer.all_bytes(), "labels_all");
    EXPECT_EQ(t.printer.jobs().size(), 1u);
    EXPECT_TRUE(t.keys.saw(labels_aligned));
    EXPECT_TRUE(t.keys.saw(paper_row));
    // The run must not leave the customer file open behind it.
    EXPECT_FALSE(t.app.customers.file.is_open());
}

// Every label is at the printer when the paper is to be put back: none waits in a block.
TEST(PrintLabelsTest, EveryLabelIsSentBeforeThePaperIsAskedFor) {
    ReportTestApp t;
    t.write_customers(mixed_customers());
    choose(t, CustomerChoice::all);
    std::size_t sent = 0;
    // sent is overwritten at each key, so after the run it holds the number of bytes printed when
    // the last key was asked for.
    t.keys.before_key = [&] { sent = t.printer.all_bytes().size(); };

    print_labels(t.app);

    // The last key answers the paper's message; only the paper's page length follows it.
    EXPECT_NE(t.printer.all_bytes().find("Carol Dunn"), std::string::npos);
    EXPECT_EQ(sent + paper_length.size(), t.printer.all_bytes().size());
}

TEST(PrintLabelsTest, ActiveAndInactiveTakeTheExactFlagAndEscTakesAll) {
    const struct {
        std::vector<int> keys;
        std::vector<std::string> printed;
    } cases[] = {
        {{key::down, key::enter}, {"John Smith", "Mary Jones", "Pete Brown"}},
        {{key::down, key::down, key::enter}, {"Carol Dunn"}},
        {{key::esc},
         {"John Smith", "Mary Jones", "Pete Brown", "Carol Dunn", "Lower Case", "Odd Flag"}},
    };
    for (const auto& c : cases) {
        ReportTestApp t;
        t.write_customers(mixed_customers());
        for (const int key : c.keys) t.keys.press(key);
        // These answer the two messages; in the third case an earlier Esc has already left the
        // pick list.
        t.keys.press({key::esc, key::esc});

        print_labels(t.app);

        std::vector<std::string> printed;
        for (const CustomerRecord& record : mixed_customers()) {
            // The four blanks and the line end make this match a whole name line, not a name
            // inside other text.
            if (t.printer.all_bytes().find("    " + record.name + "\r\n") != std::string::npos)
                printed.push_back(record.name);
        }
        EXPECT_EQ(printed, c.printed);
    }
}

TEST(PrintLabelsTest, NoCustomersSendsOnlyThePageLengths) {
    ReportTestApp t;
    choose(t, CustomerChoice::all);

    print_labels(t.app);

    EXPECT_EQ(t.printer.all_bytes(), label_length + paper_length);
    EXPECT_TRUE(t.keys.saw(labels_aligned));
    EXPECT_TRUE(t.keys.saw(paper_row));
}

TEST(PrintLabelsTest, DamagedRecordEndsTheLabelsBeforeIt) {
    ReportTestApp t;
    std::vector<CustomerRecord> records = mixed_customers();
    // Spoils Pete Brown, the third record: the two before him are printed, while Carol Dunn after
    // him is not, although her own record is sound.
    records[2].fingerprint = 0;
    t.write_customers(records);
    t.keys.press(key::esc);  // E1011 of the rebuild
    choose(t, CustomerChoice::all);

    print_labels(t.app);

    const std::string bytes = t.printer.all_bytes();
    EXPECT_NE(bytes.find("Mary Jones"), std::string::npos);
    EXPECT_EQ(bytes.find("Pete Brown"), std::string::npos);
    EXPECT_EQ(bytes.find("Carol Dunn"), std::string::npos);
    EXPECT_TRUE(bytes.starts_with(label_length));
    EXPECT_TRUE(bytes.ends_with(paper_length));
}

TEST(PrintLabelsTest, IndexThatCannotBeCreatedPrintsNoLabel) {
    ReportTestApp t;
    t.write_customers(mixed_customers());
    // A directory in the index's place makes creating the index fail.
    std::filesystem::create_directory(t.index_path());
    t.keys.press({key::space, key::space});  // the rebuild's notice, twice
    choose(t, CustomerChoice::all);

    EXPECT_EQ(print_labels(t.app), MenuOutcome::stay);

    EXPECT_EQ(testing::screens_with(t.keys, "OPEN FOR SORTIN"), 2);
    // The run still goes through the choice and both messages, so the printer is set back to the
    // paper's length.
    EXPECT_EQ(t.printer.all_bytes(), label_length + paper_length);
    EXPECT_FALSE(t.app.customers.file.is_open());
}

// Whatever file step fails, the run ends with the paper's page length, prints only whole
// labels and leaves the customer file as it was.
TEST(PrintLabelsTest, FaultAtAnyStepEndsTheRunWithThePaperLength) {
    const std::string customers = testing::file_of(mixed_customers());
    const long steps = testing::for_each_fault_step<ReportTestApp>(
        Fault::io_error,
        [&](ReportTestApp& t) {
            testing::write_host_file(t.customer_path(), customers);
            // A fault can bring up extra messages, so more Escs are queued than a plain run needs;
            // at the pick list Esc takes all customers.
            for (int i = 0; i < 12; ++i) t.keys.press(key::esc);
            EXPECT_EQ(print_labels(t.app), MenuOutcome::stay);
        },
        [&](ReportTestApp& t) {
            const std::string bytes = t.printer.all_bytes();
            EXPECT_TRUE(bytes.starts_with(label_length));
            // Before the final page length comes either the form feed that ends a whole label or,
            // with no label printed, the opening page length.
            EXPECT_TRUE(bytes.ends_with("\f" + paper_length) ||
                        bytes.ends_with(label_length + paper_length));
            EXPECT_EQ(testing::read_host_file(t.customer_path()), customers);
        });
    // Keeps the test from passing when hardly any file step was put to the fault.
    EXPECT_GT(steps, 10);
}

}  // namespace
}  // namespace varn

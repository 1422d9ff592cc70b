#include "reports/customer_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/fault_steps.h"
#include "testing/printout.h"
#include "testing/report_fixture.h"

namespace varn {
namespace {

using testing::customer;
using testing::line_of;
using testing::read_host_file;
using testing::ReportTestApp;
using testing::write_host_file;

const std::string sort_line = "SORT /+10 <C:\\$$DATA\\CUSTINDX.DAT  >C:\\$$DATA\\SORTOUT.DAT  ";

// CUSTINDX.DAT of the records, customer n at line n.
void write_index(const ReportTestApp& t, const std::vector<CustomerRecord>& records) {
    std::string lines;
    for (std::size_t n = 0; n < records.size(); ++n) {
        lines += line_of(static_cast<std::int32_t>(n), records[n]);
    }
    write_host_file(t.index_path(), lines);
}

CustomerRecord stopped(const std::string& sort_name, const std::string& active) {
    CustomerRecord record = customer(sort_name, active);
    record.stop_date = {'0', '2', '/', '2', '8', '/', '9', '3', '\0'};
    return record;
}

// Covers each kind of flag: Y and y are active, N and n inactive, and a blank belongs to neither
// list, so five index lines split into two and two.
std::vector<CustomerRecord> mixed_customers() {
    return {
        customer("Smith John", "Y"),
        stopped("Jones Mary", "N"),
        customer("Adams Bo", "y", "(217) 555-0100 ext. 12"),
        stopped("Baker Cy", "n"),
        customer("Clark Di", " "),
    };
}

int count_of(const std::string& bytes, const std::string& text) {
    int count = 0;
    // The search resumes one character after each hit, so overlapping matches count too.
    for (std::size_t at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + 1))
        ++count;
    return count;
}

TEST(CustomerReportTest, AllCustomersPrintTheInactiveListThenTheActive) {
    ReportTestApp t;
    write_index(t, mixed_customers());
    t.keys.press(key::enter);

    EXPECT_EQ(print_customer_report(t.app), MenuOutcome::stay);

    testing::expect_printout(t.printer.all_bytes(), "customer_report_all");
    EXPECT_EQ(t.commands.lines(), std::vector<std::string>{sort_line});
    EXPECT_FALSE(t.popups.notice_shown());
    const std::string data = t.data_folder() + "/";
    // The split keeps the order of the sorted lines, so neither list needs a sort of its own.
    EXPECT_EQ(testing::sort_names(read_host_file(data + "NOINDX.DAT")),
              (std::vector<std::string>{"Baker Cy", "Jones Mary"}));
    EXPECT_EQ(testing::sort_names(read_host_file(data + "YESINDX.DAT")),
              (std::vector<std::string>{"Adams Bo", "Smith John"}));
    EXPECT_EQ(read_host_file(data + "SORTOUT.DAT").size(), 5 * index_line_size);
}

TEST(CustomerReportTest, FortyNineActiveCustomersEndWithAPageOfHeadsOnly) {
    ReportTestApp t;
    std::vector<CustomerRecord> records;
    // Numbering from 100 gives every name three digits, so that text order and numeric order agree
    // in the printout.
    for (int i = 0; i < 49; ++i) records.push_back(customer("Active " + std::to_string(100 + i)));
    write_index(t, records);
    t.keys.press({key::down, key::enter});

    print_customer_report(t.app);

    testing::expect_printout(t.printer.all_bytes(), "customer_report_49_active");
}

TEST(CustomerReportTest, ChoiceTakesItsListsAndAnEmptyListIsOnePageOfHeads) {
    // Esc at the choice gives both lists, like Enter on the first entry.
    const struct {
        std::vector<int> keys;
        std::vector<std::string> titles;
    } cases[] = {
        {{key::down, key::enter}, {"Active"}},
        {{key::down, key::down, key::enter}, {"Inactive"}},
        {{key::esc}, {"Inactive", "Active"}},
    };
    for (const auto& c : cases) {
        ReportTestApp t;
        // The only customer has a blank flag, so both lists are empty whichever is chosen.
        write_index(t, {customer("Clark Di", " ")});
        for (const int key : c.keys) t.keys.press(key);

        print_customer_report(t.app);

        const std::string bytes = t.printer.all_bytes();
        // Each page carries one title and one form feed, so these counts mean a single page per
        // list.
        EXPECT_EQ(count_of(bytes, " Customer Report"), static_cast<int>(c.titles.size()));
        EXPECT_EQ(count_of(bytes, "Page 1\n"), static_cast<int>(c.titles.size()));
        EXPECT_EQ(count_of(bytes, "\f"), static_cast<int>(c.titles.size()));
        EXPECT_EQ(bytes.find("Clark"), std::string::npos);
        EXPECT_TRUE(bytes.ends_with("Phone\n\r\f"));
        if (c.titles.size() == 2) {
            // The hex escape stands in a literal of its own, because the A and c of Active are hex
            // digits and would be absorbed into it.
            EXPECT_LT(bytes.find("Inactive"), bytes.find("\x0e"
                                                         "Active"));
        }
    }
}

// Whichever write fails, even half way, the split says so and stops there: each list holds a
// beginning of its lines, never a line of the other's, and only the list whose write failed is
// cut short; without a fault both are whole.
TEST(SplitByActiveTest, AFailedWriteStopsTheSplitKeepingWhatWasWritten) {
    const std::vector<CustomerRecord> records = mixed_customers();
    const std::string active_lines = line_of(0, records[0]) + line_of(2, records[2]);
    const std::string inactive_lines = line_of(1, records[1]) + line_of(3, records[3]);
    int failed_writes = 0;
    for (long step = 1;; ++step) {
        SCOPED_TRACE(step);
        ReportTestApp t;
        write_index(t, records);
        IndexLineReader sorted(t.files);
        // The index itself serves as input without being sorted, since the split only passes lines
        // on in order.
        ASSERT_EQ(sorted.open(t.app.configuration_texts.index_file_name), IndexStatus::ok);
        const auto active = t.files.open("C:\\$$DATA\\YESINDX.DAT", OpenMode::create);
        const auto inactive = t.files.open("C:\\$$DATA\\NOINDX.DAT", OpenMode::create);
        // Steps are counted from here, after the files are open, so the fault cannot strike before
        // the split.
        t.files.fail_at(t.files.operations() + step, Fault::short_write);

        const SplitResult result = split_by_active(sorted, *active, *inactive);

        // Read before the files are closed, so it tells about the split alone.
        const bool fired = t.files.fired();
        active->close();
        inactive->close();
        const std::string yes = read_host_file(t.data_folder() + "/YESINDX.DAT");
        const std::string no = read_host_file(t.data_folder() + "/NOINDX.DAT");
        EXPECT_TRUE(active_lines.starts_with(yes));
        EXPECT_TRUE(inactive_lines.starts_with(no));
        if (result == SplitResult::write_failed) {
            EXPECT_TRUE(fired);
            // A single fault may cut short only one list; the other has to be complete.
            EXPECT_TRUE(yes == active_lines || no == inactive_lines);
            ++failed_writes;
        }
        // A fault that did not fire lies beyond the last step of the split, so this run is free of
        // faults and ends the loop.
        if (!fired) {
            EXPECT_EQ(result, SplitResult::done);
            EXPECT_EQ(yes, active_lines);
            EXPECT_EQ(no, inactive_lines);
            break;
        }
    }
    // Makes sure the loop met at least one failed write, without which the checks for that case
    // would have been skipped.
    EXPECT_GT(failed_writes, 0);
}

TEST(CustomerReportTest, NoSortedIndexGivesE1016AndPrintsNothing) {
    ReportTestApp t;
    t.keys.press(key::esc);

    EXPECT_EQ(print_customer_report(t.app), MenuOutcome::stay);

    EXPECT_TRUE(t.keys.saw("E1016"));
    EXPECT_EQ(t.printer.all_bytes(), "");
    EXPECT_FALSE(t.popups.notice_shown());
}

TEST(CustomerReportTest, WorkFileThatCannotBeMadeEndsTheReport) {
    for (const std::string leaf : {"NOINDX.DAT", "YESINDX.DAT"}) {
        ReportTestApp t;
        write_index(t, mixed_customers());
        // A directory of that name stands in the way, so the work file cannot be created.
        std::filesystem::create_directory(t.data_folder() + "/" + leaf);
        t.keys.press(key::space);

        EXPECT_EQ(print_customer_report(t.app), MenuOutcome::stay);

        EXPECT_TRUE(t.keys.saw("File " + leaf));
        EXPECT_EQ(t.keys.remaining(), 0u);
        EXPECT_EQ(t.printer.all_bytes(), "");
    }
}

// Whatever file step fails, the report ends, prints whole pages only and leaves the index as
// it was.
TEST(CustomerReportTest, FaultAtAnyStepPrintsWholePagesOnly) {
    const std::vector<CustomerRecord> records = mixed_customers();
    const long steps = testing::for_each_fault_step<ReportTestApp>(
        Fault::short_write,
        [&](ReportTestApp& t) {
            write_index(t, records);
            // More keys are queued than an ordinary run needs, since the messages that appear
            // depend on the step that failed.
            for (int i = 0; i < 8; ++i) t.keys.press(key::esc);
            EXPECT_EQ(print_customer_report(t.app), MenuOutcome::stay);
        },
        [&](ReportTestApp& t) {
            const std::string bytes = t.printer.all_bytes();
            EXPECT_TRUE(bytes.empty() || bytes.ends_with("\f"));
            // Every title printed must have its form feed, so a page cut off half way would be
            // noticed.
            EXPECT_EQ(count_of(bytes, "\f"), count_of(bytes, " Customer Report"));
            EXPECT_EQ(read_host_file(t.index_path()).size(), records.size() * index_line_size);
            EXPECT_FALSE(t.popups.notice_shown());
        });
    EXPECT_GT(steps, 10);
}

}  // namespace
}  // namespace varn

/*
 * Runs the maintainer report in a scripted application and checks what reaches the printer, the
 * screen and the command runner. The first tests take the arithmetic and the line layout alone;
 * the later ones write customer and account files into the app's folder, queue keys, call
 * print_maintainer_report and look at what was recorded. The keys have to be queued before the
 * call, because the report reads them while it runs. A customer's number is its place in the
 * written list, counted from 0, and the account file names carry that number.
 */
#include "reports/maintainer_report.h"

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
using testing::entry;
using testing::read_host_file;
using testing::ReportTestApp;

CustomerRecord served(const std::string& name, const std::string& active,
                      const std::string& maintainer, std::int32_t monthly_charge) {
    // Amounts are in cents, so a charge of 50 comes out as $.50 on the printed line.
    CustomerRecord record = addressed(name, active, "", maintainer);
    record.monthly_charge = monthly_charge;
    return record;
}

// A ledger whose last balance is the amount.
std::vector<AccountEntry> owing(std::int32_t cents) {
    // The amount is both charged and left as the balance, with nothing paid, so the single entry
    // adds up.
    return {entry("03/01/93", "Monthly", cents, 0, cents)};
}

// Eleven customers of two maintainers and one without; customers 3 to 9 are neither active
// nor owing.
struct TwoMaintainers : ReportTestApp {
    TwoMaintainers() {
        std::vector<CustomerRecord> records = {
            served("Able Pools", "Y", "", 4500),
            served("Jones Owing", "N", "Jones", 3000),
            served("Smith History", "Y", "Smith", 3000),
        };
        // These seven take the numbers 3 to 9, which leaves number 10 for the next record.
        for (int n = 3; n < 10; ++n)
            records.push_back(served("Idle " + std::to_string(n), "N", "Jones", 3000));
        // A lower-case y counts as active too. The two-digit number is needed to show that the
        // sort goes by text and not by value.
        records.push_back(served("Smith Ten", "y", "Smith", 50));
        write_customers(records);
        // A positive balance lists an inactive customer: 1200 brings in number 1, while the credit
        // of number 3 and the nought of number 4 leave both out. Numbers 0, 2 and 10 are listed as
        // active, which makes four lines.
        write("000001.CUR", owing(1200));
        write("93000002.HIS", owing(4000));
        write("000003.CUR", owing(-500));
        write("93000004.HIS", owing(0));
    }
};

int count_of(const std::string& bytes, const std::string& text) {
    int count = 0;
    // The search goes on one character after the last match, so overlapping matches count: "aa" is
    // found twice in "aaa".
    for (std::size_t at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + 1))
        ++count;
    return count;
}

// A current balance other than 0 wins over the history, and a credit in the history counts as 0.
// With billing before, the charge comes off what is owed: 4000 - 3000 = 1000 and 2500 - 3000 =
// -500. A balance of 0 stays 0 and does not become -3000.
TEST(PastDueTest, HistoryStandsInForANoughtCurrentBalanceAndBillingBeforeTakesTheCharge) {
    const struct {
        std::int32_t current, history, charge;
        bool before;
        std::int32_t past_due;
    } cases[] = {
        {1200, 4000, 3000, false, 1200}, {0, 4000, 3000, false, 4000}, {0, -4000, 3000, false, 0},
        {-500, 4000, 3000, false, -500}, {0, 4000, 3000, true, 1000},  {2500, 0, 3000, true, -500},
        {0, 0, 3000, true, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(past_due_cents(c.current, c.history, c.charge, c.before), c.past_due)
            << c.current << " " << c.history << " " << c.before;
    }
    // An active customer is listed whatever the balances are; another one needs a balance above 0
    // in either file, so credits do not count.
    EXPECT_TRUE(is_listed("Y", 0, 0));
    EXPECT_TRUE(is_listed("y", -5, 0));
    EXPECT_TRUE(is_listed("N", 1, 0));
    EXPECT_TRUE(is_listed("N", 0, 1));
    EXPECT_FALSE(is_listed("N", 0, 0));
    EXPECT_FALSE(is_listed("X", -1, -1));
}

TEST(MaintainerLineTest, PadsTheColumnsAndWritesATextLine) {
    const CustomerRecord record = served("Smith Ten", "Y", "Smith", 50);
    // A past due amount below 0 is printed without its sign and marked CR.
    EXPECT_EQ(maintainer_line(10, record, -500),
              "Smith          10  Smith Ten                                    $.50    "
              "$5.00 CR\r\n");
    // The number starts at column 15 and is padded to four places. Five digits are not cut but
    // push the name one column to the right, so the S of Smith follows at once.
    EXPECT_EQ(maintainer_line(12345, record, 0).substr(15, 6), "12345S");
}

// The sort command compares the lines as text, and at the first digit "10" comes before "2", so
// Smith Ten is printed ahead of Smith History.
TEST(MaintainerReportTest, GroupsByMaintainerWithCustomerTenBeforeTwo) {
    TwoMaintainers t;
    t.keys.press(key::esc);

    EXPECT_EQ(print_maintainer_report(t.app), MenuOutcome::stay);

    testing::expect_printout(t.printer.all_bytes(), "maintainer_report_two_maintainers");
    EXPECT_EQ(t.commands.lines(), std::vector<std::string>{"sort <insort.dat >outsort.dat"});
    // The work file is still there after the run and holds one line for each of the listed
    // customers 0, 1, 2 and 10.
    EXPECT_EQ(count_of(read_host_file(t.folder / "insort.dat"), "\r\n"), 4);
    EXPECT_TRUE(t.keys.saw("When you have"));
    EXPECT_FALSE(t.popups.notice_shown());
    EXPECT_FALSE(t.app.customers.file.is_open());
}

// Past due becomes 2500 - 3000 = -500 for customer 0, 4000 - 3000 = 1000 for customer 1 and 0 for
// customer 2. The lower-case b is accepted as the billing before setting.
TEST(MaintainerReportTest, BillingBeforeLeavesACreditOutOfTheTotals) {
    ReportTestApp t;
    t.app.configuration.before_after = "b";
    t.write_customers({served("Credit Pools", "Y", "Smith", 3000),
                       served("History Pools", "N", "Smith", 3000),
                       served("Even Pools", "Y", "Smith", 3000)});
    t.write("000000.CUR", owing(2500));
    t.write("93000001.HIS", owing(4000));
    t.keys.press(key::esc);

    print_maintainer_report(t.app);

    testing::expect_printout(t.printer.all_bytes(), "maintainer_report_billing_before");
}

TEST(MaintainerReportTest, WithoutCustomerFileAnEmptyReportIsPrinted) {
    ReportTestApp t;
    // A directory under the customer file's name makes opening it as a file fail.
    std::filesystem::create_directory(t.customer_path());
    t.keys.press({key::esc, key::esc});

    print_maintainer_report(t.app);

    EXPECT_TRUE(t.keys.saw(testing::e1005_row));
    testing::expect_printout(t.printer.all_bytes(), "maintainer_report_empty");
}

TEST(MaintainerReportTest, DamagedRecordEndsTheListAtThatCustomer) {
    TwoMaintainers t;
    CustomerRecord damaged = served("Smith History", "Y", "Smith", 3000);
    damaged.fingerprint = 0;
    std::string customers = read_host_file(t.customer_path());
    // Records have a fixed size, so customer 2 starts at twice that size and is replaced without
    // moving the others.
    customers.replace(2 * customer_record_size, customer_record_size,
                      testing::image_bytes(damaged));
    testing::write_host_file(t.customer_path(), customers);
    t.keys.press({key::esc, key::esc});

    print_maintainer_report(t.app);

    const std::string bytes = t.printer.all_bytes();
    EXPECT_TRUE(t.keys.saw(testing::e1011_row));
    EXPECT_NE(bytes.find("Jones Owing"), std::string::npos);
    // Smith Ten, number 10, is missing as well, because reading stops at customer 2. The total is
    // that of customers 0 and 1: $45.00 + $30.00 = $75.00.
    EXPECT_EQ(bytes.find("Smith"), std::string::npos);
    EXPECT_NE(bytes.find("total billing of    $75.00 dollars"), std::string::npos);
}

TEST(MaintainerReportTest, WorkFileThatCannotBeMadePrintsNothing) {
    TwoMaintainers t;
    // The directory takes the name of the work file, so the run ends before the sort command and
    // the printer. No keys are queued for it.
    std::filesystem::create_directory(t.folder / "insort.dat");

    EXPECT_EQ(print_maintainer_report(t.app), MenuOutcome::stay);

    EXPECT_EQ(t.printer.all_bytes(), "");
    EXPECT_TRUE(t.commands.lines().empty());
    EXPECT_FALSE(t.popups.notice_shown());
    EXPECT_FALSE(t.app.customers.file.is_open());
}

TEST(MaintainerReportTest, UnreadableAccountFileIsToldOnceAfterTheRun) {
    TwoMaintainers t;
    // Customer 5 is inactive and has no other account file; its balance cannot be read, yet the
    // report is printed to its end.
    std::filesystem::create_directory(t.data_folder() + "/000005.CUR");
    t.keys.press({key::space, key::esc});

    print_maintainer_report(t.app);

    EXPECT_EQ(testing::screens_with(t.keys, "1 account files could"), 1);
    EXPECT_NE(t.printer.all_bytes().find("This represents"), std::string::npos);
}

// Whatever file step fails, the run ends; what it prints is a whole report, every customer
// line inside a group, or nothing, and the customer file stays as it was.
TEST(MaintainerReportTest, FaultAtAnyStepPrintsAWholeReportOrNothing) {
    const long steps = testing::for_each_fault_step<TwoMaintainers>(
        Fault::io_error,
        [](TwoMaintainers& t) {
            // More keys than a run without faults needs, since a failing step can bring up further
            // messages to be answered.
            for (int i = 0; i < 8; ++i) t.keys.press(key::esc);
            EXPECT_EQ(print_maintainer_report(t.app), MenuOutcome::stay);
        },
        [](TwoMaintainers& t) {
            const std::string bytes = t.printer.all_bytes();
            EXPECT_TRUE(bytes.empty() || bytes.ends_with(" dollars.\n\r*****"
                                                         "*************************************"
                                                         "************\f"));
            // Each group heading needs its own totals line. A report without groups still has one,
            // hence the 1 as the least, and an empty printout has none, hence the factor 0.
            EXPECT_EQ(
                count_of(bytes, "Total Dollars"),
                std::max(1, count_of(bytes, "Customer Number and Name")) * (bytes.empty() ? 0 : 1));
            EXPECT_FALSE(t.popups.notice_shown());
        });
    // Guards against a pass in which hardly any file step was reached and nothing was really
    // tried.
    EXPECT_GT(steps, 20);
}

}  // namespace
}  // namespace varn

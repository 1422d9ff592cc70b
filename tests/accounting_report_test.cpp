/*
 * Tests the yearly account printout at two levels. The AccountingPrintout tests call the printing
 * function directly on customer and history files written by the fixture, and judge the bytes the
 * capturing printer received: page breaks, damaged records and read faults. The AccountingReport
 * tests go through the screens with scripted keys, from the question over the form to the paper
 * message, and judge both what was shown and who was printed. Keys must be queued before the
 * report is called, since it asks for them while it runs.
 */
#include "reports/accounting_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program/app.h"
#include "screen/keys.h"
#include "testing/fault_steps.h"
#include "testing/printout.h"
#include "testing/report_fixture.h"

namespace varn {
namespace {

using testing::addressed;
using testing::charges;
using testing::choose_number;
using testing::customer;
using testing::entry;
using testing::expect_printout;
using testing::ReportTestApp;

// Counts matches that do not overlap. The text must not be empty, because the search moves on by
// its length.
int count_of(const std::string& bytes, const std::string& text) {
    int count = 0;
    for (std::size_t at = bytes.find(text); at != std::string::npos;
         at = bytes.find(text, at + text.size()))
        ++count;
    return count;
}

// A customer whose address ends in a country line.
CustomerRecord abroad(const std::string& name, const std::string& street2 = "") {
    CustomerRecord record = addressed(name, "Y", street2);
    record.country = "CANADA";
    return record;
}

// Returns all the printer of t has received so far, so a test that wants one printout alone needs
// a fresh app.
std::string printed(ReportTestApp& t, std::int32_t first, AccountingRange range) {
    print_history_ledgers(report_sources(t.app), t.open_customers(), first, range, "93", t.printer);
    return t.printer.all_bytes();
}

// History files are named by year and customer number, and numbers start at 0. Customer 0 has no
// file and customer 2 only one of 1992, so with year 93 both must get the no-history lines.
TEST(AccountingPrintout, EveryCustomerFromTheFirstWithItsHistoryOrTheNoHistoryLines) {
    ReportTestApp t;
    t.write_customers(
        {abroad("Baker", "Apt 2"), addressed("Carter", "Y", "      Rear"), addressed("Dunn")});
    t.write("93000001.HIS",
            {entry("01/01/93", "Balance carried forward from 92", 0, 0, 4500),
             entry("01/05/93", "Monthly Pool Service for JAN, with filter", 4500, 0, 9000),
             entry("01/05/93", "Tax charged", 270, 0, 9270),
             entry("01/20/93", "Payment", 0, 10470, -1200)});
    t.write("92000002.HIS", {entry("01/05/92", "Another year", 4500, 0, 4500)});
    expect_printout(printed(t, 0, AccountingRange::to_the_last), "accounting_three_customers");
}

// The middle customer is chosen, so that printing from the start of the file or running on to its
// end would both show.
TEST(AccountingPrintout, OneCustomerOnly) {
    ReportTestApp t;
    t.write_customers({addressed("Baker"), addressed("Carter"), addressed("Dunn")});
    const std::string bytes = printed(t, 1, AccountingRange::one_customer);
    EXPECT_EQ(count_of(bytes, "\t\tCarter\r"), 1);
    EXPECT_EQ(count_of(bytes, "CUSTOMER NUMBER:    1"), 1);
}

// 38 entries fill the first sheet; the 39th starts the second, which then holds 39.
TEST(AccountingPrintout, ThirtyEightEntriesFillOneSheetAndTheNextStartsSheetTwo) {
    for (const int entries : {38, 39}) {
        SCOPED_TRACE(entries);
        ReportTestApp t;
        t.write_customers({abroad("Baker")});
        t.write("93000000.HIS", charges(entries));
        expect_printout(printed(t, 0, AccountingRange::to_the_last),
                        "accounting_" + std::to_string(entries) + "_entries");
    }
    // 78 entries take three sheets. The charges count from 0, so the first sheet ends with Charge
    // 37, the second with Charge 76, and Charge 77 stands alone on the third, whose heading says
    // PAGE 2.
    ReportTestApp t;
    t.write_customers({addressed("Baker")});
    t.write("93000000.HIS", charges(38 + 39 + 1));
    const std::string bytes = printed(t, 0, AccountingRange::to_the_last);
    const std::size_t page_3 = bytes.find("PAGE 2");
    EXPECT_EQ(count_of(bytes, "\f"), 3);
    EXPECT_NE(bytes.find("Charge 76\t", 0), std::string::npos);
    EXPECT_LT(bytes.find("Charge 76\t"), page_3);
    EXPECT_GT(bytes.find("Charge 77\t"), page_3);
}

// A damaged record ends the printout after the customers before it; an incomplete last entry
// of a history file is passed over.
TEST(AccountingPrintout, EndsAtARecordThatCannotBeRead) {
    ReportTestApp t;
    t.write_customers_damaged_last({addressed("Baker"), addressed("Carter")});
    // The 30 bytes after two whole entries are less than one 62-byte record, so the reader must
    // stop there and still finish the sheet.
    testing::write_host_file(t.host("93000000.HIS"),
                             ledger_bytes(charges(2)) + std::string(30, 'x'));
    const CustomerFileStatus status =
        print_history_ledgers(report_sources(t.app), t.open_customers(), 0,
                              AccountingRange::to_the_last, "93", t.printer);
    EXPECT_EQ(status, CustomerFileStatus::wrong_fingerprint);
    const std::string bytes = t.printer.all_bytes();
    EXPECT_EQ(count_of(bytes, "Charge "), 2);
    EXPECT_EQ(count_of(bytes, "\f"), 1);
    EXPECT_EQ(count_of(bytes, "Carter"), 0);
}

// The files are written in the default constructor because the fault helper is given only the
// type. With 40 entries the first ledger needs two sheets, so faults can also fall between sheets
// of one customer.
struct TwoLedgers : ReportTestApp {
    TwoLedgers() {
        write_customers({addressed("Baker"), addressed("Carter")});
        write("93000000.HIS", charges(40));
        write("93000001.HIS", charges(3));
    }
};

// A fault at any step of the reads ends the printout or shortens a ledger, but every sheet
// begun is finished with its page foot.
TEST(AccountingPrintout, AFaultAtAnyStepLeavesNoSheetWithoutItsFoot) {
    const long steps = testing::for_each_fault_step<TwoLedgers>(
        Fault::io_error,
        [](TwoLedgers& t) {
            print_history_ledgers(report_sources(t.app), t.open_customers(), 0,
                                  AccountingRange::to_the_last, "93", t.printer);
        },
        [](TwoLedgers& t) {
            const std::string bytes = t.printer.all_bytes();
            // Each sheet has one heading and ends in one form feed. Equal counts and a form feed
            // at the very end mean that no sheet was left open.
            EXPECT_EQ(count_of(bytes, "ACCOUNT RECORDS FOR:"), count_of(bytes, "\f"));
            EXPECT_TRUE(bytes.empty() || bytes.ends_with("\f"));
        });
    // Guards against a loop that passes because it hardly ran.
    EXPECT_GT(steps, 6);
}

// The screen steps: the question, the report form, the starting customer, the paper.
struct ReportRun {
    // The Enter that answers the question is pressed by the test itself and is not listed here.
    std::vector<int> keys_after_question;
    std::string prints;  // the customers' names printed, in order
};

// Goes name by name, not through the bytes, so the result follows the order of this list whatever
// the order on paper. A name printed twice appears twice.
std::string names_printed(const std::string& bytes) {
    std::string names;
    for (const std::string name : {"Baker", "Carter", "Dunn"}) {
        for (int i = 0; i < count_of(bytes, "\t\t" + name + "\r"); ++i) names += name + " ";
    }
    return names;
}

TEST(AccountingReport, TheFormPicksNoneOneOrAllFromTheStartingCustomer) {
    // Esc in the form accepts what it holds, and the last key of a printing run answers the paper
    // message. Text that is none of the three words, such as xyz, counts as ALL. In the last two
    // runs the same starting customer 1 gives one name with ONE and two with ALL.
    const std::vector<ReportRun> runs = {
        {{key::esc, key::esc}, "Baker Carter Dunn "},  // Esc goes on as Enter
        {{key::enter, key::enter, key::esc}, "Baker Carter Dunn "},
        {{'x', 'y', 'z', key::esc, key::esc}, "Baker Carter Dunn "},
        {{'n', 'o', 'n', 'e', key::esc}, ""},
        {{'N', 'O', 'N', 'E', key::enter, key::enter}, ""},
        {{'O', 'N', 'E', key::esc, key::esc}, "Baker "},
        {{'o', 'n', 'e', key::enter, 'y', key::enter, '1', key::esc, key::esc}, "Carter "},
        {{key::enter, 'Y', key::enter, '1', key::esc, key::esc}, "Carter Dunn "},
    };
    for (const ReportRun& run : runs) {
        // The distance from the first element is the index of the run, which a failure message
        // then shows.
        SCOPED_TRACE(&run - runs.data());
        ReportTestApp t;
        t.write_customers({addressed("Baker"), addressed("Carter"), addressed("Dunn")});
        t.keys.press(key::enter);  // Yes
        for (const int k : run.keys_after_question) t.keys.press(k);
        EXPECT_EQ(print_accounting_report(t.app), MenuOutcome::stay);
        EXPECT_EQ(names_printed(t.printer.all_bytes()), run.prints);
        // A key left over would mean that a step expected by the run was never shown.
        EXPECT_EQ(t.keys.remaining(), 0u);
    }
}

TEST(AccountingReport, NoToTheQuestionShowsNoFormAndPrintsNothing) {
    ReportTestApp t;
    t.write_customers({addressed("Baker")});
    // Esc at the question means No, unlike Esc in the form, which goes on.
    t.keys.press(key::esc);
    EXPECT_EQ(print_accounting_report(t.app), MenuOutcome::stay);
    EXPECT_FALSE(t.keys.saw("Print ONE / ALL / NONE accounts"));
    EXPECT_TRUE(t.printer.all_bytes().empty());
}

TEST(AccountingReport, TheFormInItsBoxAndTheAligningMessage) {
    ReportTestApp t;
    t.write_customers({addressed("Baker")});
    t.keys.press({key::enter, key::esc, key::esc});
    print_accounting_report(t.app);
    // Picture 0 was taken when the question waited for its key, so picture 1 is the form before
    // any typing.
    const std::vector<std::string>& form = t.keys.seen()[1];
    EXPECT_EQ(form[8].substr(4, 67), "\xC9" + std::string(65, '\xCD') + "\xBB");
    // 1 border, 7 and 11 blanks, 38 characters of prompt and answer, 9 blanks and 1 border make
    // the 67 columns of the box.
    EXPECT_EQ(form[10].substr(4, 67), "\xBA       " + std::string(11, ' ') +
                                          "Print ONE / ALL / NONE accounts : ALL " +
                                          std::string(9, ' ') + "\xBA");
    EXPECT_EQ(form[12].substr(6, 54), "Do you want to start with a certain customer Y/N : N  ");
    EXPECT_EQ(form[14].substr(4, 67), "\xC8" + std::string(65, '\xCD') + "\xBC");
    EXPECT_TRUE(t.keys.saw("When you have"));
}

TEST(AccountingReport, AQuitSelectionOrAnEmptyCustomerFilePrintsNothing) {
    ReportTestApp t;
    t.write_customers({addressed("Baker")});
    // Yes to the question, ALL kept, then Y asks for a starting customer, which opens the
    // selection that the next keys leave.
    t.keys.press({key::enter, key::enter, 'Y', key::enter});
    testing::quit_selection(t.keys);
    t.keys.press(key::esc);
    print_accounting_report(t.app);
    EXPECT_TRUE(t.printer.all_bytes().empty());

    ReportTestApp empty;  // no CUSTOMER.DAT: it is made, empty
    empty.keys.press({key::enter, key::esc, key::esc});
    print_accounting_report(empty.app);
    EXPECT_TRUE(empty.printer.all_bytes().empty());
}

TEST(AccountingReport, ADamagedRecordIsToldAndEndsTheReport) {
    ReportTestApp t;
    t.write_customers_damaged_last({addressed("Baker"), addressed("Carter")});
    // The fourth key closes the error message; the first three answer the question, the form and
    // the paper message.
    t.keys.press({key::enter, key::esc, key::esc, key::esc});
    print_accounting_report(t.app);
    EXPECT_TRUE(t.keys.saw(testing::e1011_row));
    // The customer read before the damaged record stays printed.
    EXPECT_EQ(names_printed(t.printer.all_bytes()), "Baker ");
}

TEST(AccountingReport, ACustomerFileThatCannotBeOpenedIsToldAndNothingPrinted) {
    ReportTestApp t;
    std::filesystem::create_directory(t.customer_path());  // a folder in the file's place
    t.keys.press({key::enter, key::esc, key::esc, key::esc});
    print_accounting_report(t.app);
    EXPECT_TRUE(t.keys.saw(testing::e1005_row));
    EXPECT_TRUE(t.printer.all_bytes().empty());
}

}  // namespace
}  // namespace varn

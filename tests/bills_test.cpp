// Bill printing: the printed bytes against golden printouts, the monthly charge posted once,
// the invoice numbers, and what a failure on the way leaves behind.
#include "accounts/bills.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "accounts/bill_printout.h"
#include "accounts/bill_settings.h"
#include "records/bill_archive.h"
#include "records/invoice_number.h"
#include "records/month_end_close.h"
#include "testing/fault_steps.h"
#include "testing/ledger_fixture.h"
#include "testing/printout.h"
#include "testing/sample_business.h"

namespace varn {
namespace {

using testing::customer;
using testing::entry;
using testing::expect_printout;
using testing::file_of;
using testing::LedgerTestApp;
using testing::read_host_file;
using testing::write_host_file;

// The operator's answers, in the order the run asks.
struct RunAnswers {
    std::vector<std::string> message{};  // a message typed, line by line, when not empty
    std::string bills{};                 // typed over "ALL"
    // When set, Y is typed at the starting question and first is the customer number chosen;
    // otherwise first is ignored.
    bool start_with = false;
    std::int32_t first = 0;
};

struct BillsTestApp : LedgerTestApp {
    BillsTestApp() {
        app.dates = date_parts(clock);
        app.history_year = "93";
    }

    // A record's position is its customer number, counted from 0: the first record goes with
    // 000000.CUR and 93000000.HIS.
    void customers(const std::vector<CustomerRecord>& records) const {
        write_host_file(customer_path(), file_of(records));
    }

    // Queues the keys up to the paper alignment and leaves out the closing box, so a test can put
    // the answers to extra questions in between. One key too many or too few would shift every
    // later answer.
    void answer(const RunAnswers& answers) {
        keys.press({'x', 'x'});  // the two backup notices
        if (answers.message.empty()) {
            // Esc declines the message; otherwise Enter accepts, each line ends with Enter, and a
            // last Esc finishes the text.
            keys.press(key::esc);
        } else {
            keys.press(key::enter);
            for (const std::string& line : answers.message) {
                keys.type(line);
                keys.press(key::enter);
            }
            keys.press(key::esc);
        }
        // An empty string types nothing and leaves ALL standing.
        keys.type(answers.bills);
        keys.press(key::enter);
        if (answers.start_with) keys.type("Y");
        keys.press(key::esc);
        // The customer list appears only after a Y, so its keys are queued only then.
        if (answers.start_with) testing::choose_number(keys, answers.first);
        keys.press(key::esc);  // the paper is aligned
    }

    // A run with the answers; the closing message box takes one Esc more.
    void run(const RunAnswers& answers = {}) {
        answer(answers);
        keys.press(key::esc);
        print_bills(app);
    }

    std::string printed() const { return printer.all_bytes(); }
};

// 4500 a month, the previous balance 1000 in this year's history, one payment of 1000.
void write_example(BillsTestApp& t, CustomerRecord record = customer("Smith")) {
    // The record is a copy, so the caller's customer is not changed; fields not set here keep the
    // values from customer(), among them the monthly charge.
    record.name = "John Smith";
    record.street1 = "42 Elm Street";
    record.city = "Springfield";
    record.state = "IL";
    record.zip = "62704";
    t.customers({record});
    // Amounts are in cents. The 1000 carried over is cleared by the payment of 1000, so the new
    // monthly charge alone makes up the balance of 4500.
    t.write("93000000.HIS", {entry("02/28/93", "Service", 1000, 0, 1000)});
    t.write("000000.CUR", {entry("03/02/93", "Payment", 0, 1000, 0)});
}

// Only the month and year come from the clock; the day comes from the setting. December 1, 1993
// with "15" therefore gives January 15, 1994.
TEST(BillTexts, DueDateIsTheNextMonthsDueDayAndDecemberGivesNextYear) {
    EXPECT_EQ(due_date_text(date_parts(FixedClock({1993, 3, 15})), "15"), "April 15, 1993");
    EXPECT_EQ(due_date_text(date_parts(FixedClock({1993, 12, 1})), "15"), "January 15, 1994");
    EXPECT_EQ(due_date_text(date_parts(FixedClock({1993, 9, 1})), "30"), "October 30, 1993");
}

// Months count from 0, so 2 is MAR. B in either case moves one month on and wraps: 11 becomes JAN,
// not a thirteenth month.
TEST(BillTexts, ChargeTextIsForThisMonthOrTheNextWhenBilledBefore) {
    const struct {
        const char* setting;
        std::int16_t month;
        const char* text;
    } cases[] = {{"A", 2, "Monthly Lawn Care for MAR"},  {"B", 2, "Monthly Lawn Care for APR"},
                 {"b", 2, "Monthly Lawn Care for APR"},  {"B", 11, "Monthly Lawn Care for JAN"},
                 {"A", 11, "Monthly Lawn Care for DEC"}, {"", 0, "Monthly Lawn Care for JAN"}};
    for (const auto& c : cases) EXPECT_EQ(charge_text("Lawn Care", c.setting, c.month), c.text);
}

// NONE needs the whole word, as NON is refused, while ONE is recognised by its beginning, as ONEX
// shows.
TEST(BillChoice, NoneOneAndAllAnyCase) {
    EXPECT_TRUE((BillChoice{.bills = "none"}).none());
    EXPECT_FALSE((BillChoice{.bills = "NON"}).none());
    EXPECT_TRUE((BillChoice{.bills = "one"}).one());
    EXPECT_TRUE((BillChoice{.bills = "ONEX"}).one());
    EXPECT_FALSE((BillChoice{.bills = "ALL"}).one());
    EXPECT_TRUE((BillChoice{.start_with = "y"}).starts_with_chosen_customer());
}

TEST(PrintBills, TheExampleBillPostsTheMonthlyChargeOnce) {
    BillsTestApp t;
    write_example(t);
    t.run();
    expect_printout(t.printed(), "bill_example");
    const std::vector<AccountEntry> posted = t.read("000000.CUR");
    // The payment written by the example and the one charge posted by the run.
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1], entry("03/15/93", "Monthly Pool Care for MAR", 4500, 0, 4500));
    // The first command of the run saves the current accounts, to the diskette drive set in the
    // configuration.
    EXPECT_EQ(t.commands.lines().front(), "BACKUP C:\\$$DATA\\*.cur A:");
    EXPECT_TRUE(t.keys.saw("Check invoices now."));

    // Again in the same month: the charge comes from the file, the invoice number is new.
    BillsTestApp again;
    // The second program starts with the first one's accounts and last invoice number, but with an
    // empty printer and key queue.
    std::filesystem::copy(t.data_folder(), again.data_folder(),
                          std::filesystem::copy_options::overwrite_existing |
                              std::filesystem::copy_options::recursive);
    again.run();
    // The file is unchanged, so a second run in the same month posts nothing; the first bill had
    // number 10001.
    EXPECT_EQ(again.read("000000.CUR"), posted);
    EXPECT_NE(again.printed().find("INVOICE:  10002"), std::string::npos);
    // The amount stands twice, as the charge and as the running balance, and both must come from
    // the stored entry.
    EXPECT_NE(again.printed().find("03/15/93 Monthly Pool Care for MAR\t   $45.00\t\t   $45.00"),
              std::string::npos);
}

// The sample business billed twice in its month, as its end-to-end run bills it: the inactive
// customer owing nothing gets no bill, and the second run posts nothing again but takes new
// invoice numbers.
TEST(PrintBills, TheSampleBusinessBilledTwiceInItsMonth) {
    BillsTestApp t;
    testing::write_sample_business(t.folder.path());
    t.run();
    const std::string posted = read_host_file(t.host("000000.CUR"));
    EXPECT_EQ(t.read("000001.CUR"),
              std::vector{entry("03/15/93", "Monthly Pool Care for MAR", 4500, 0, 4500)});
    t.run();
    ASSERT_EQ(t.printer.jobs().size(), 2u);
    expect_printout(t.printer.jobs()[0], "bills_sample_business");
    expect_printout(t.printer.jobs()[1], "bills_sample_business_again");
    EXPECT_EQ(read_host_file(t.host("000000.CUR")), posted);
    EXPECT_FALSE(std::filesystem::exists(t.host("000002.CUR")));
}

TEST(PrintBills, GoldenBills) {
    BillsTestApp credit;
    CustomerRecord record = customer("Credit");
    // Without this the usual 4500 would be posted and turn the credit of 1234 into a debt of 3266.
    record.monthly_charge = 0;
    credit.customers({record});
    credit.write("000000.CUR", {entry("03/02/93", "Payment", 0, 1234, -1234)});
    credit.run();
    expect_printout(credit.printed(), "bill_credit");

    BillsTestApp paid;
    paid.customers({customer("Paid")});
    // March is already charged and paid, 4500 - 4500 = 0, so the run must print the bill without
    // posting a third entry.
    paid.write("000000.CUR", {entry("03/01/93", "Monthly Pool Care for MAR", 4500, 0, 4500),
                              entry("03/09/93", "Payment", 0, 4500, 0)});
    paid.run();
    expect_printout(paid.printed(), "bill_paid_in_full");
    EXPECT_EQ(paid.read("000000.CUR").size(), 2u);

    BillsTestApp inactive;
    // Assigning a new record drops the zero monthly charge set for the credit customer above.
    record = customer("Gone", "N");
    record.street2 = "Apartment 4";
    record.country = "Canada";
    inactive.customers({record});
    inactive.write("93000000.HIS", {entry("02/28/93", "Service", 2500, 0, 2500)});
    inactive.run();
    expect_printout(inactive.printed(), "bill_inactive_with_balance");
    // An inactive customer is billed for the old balance but not charged again; a missing file and
    // an empty one both count as nothing posted.
    EXPECT_FALSE(std::filesystem::exists(inactive.host("000000.CUR")) &&
                 !inactive.read("000000.CUR").empty());

    BillsTestApp message;
    write_example(message);
    message.run({.message = {"Closed on Good Friday", "Pay by check", "or in cash", "Thank you"}});
    expect_printout(message.printed(), "bill_message");
}

// An $85.00 service charge, $40.00 owed from February, and a taxed $20.00 chemical plan posted
// on the 1st: both charges on one bill, and the service charge posted.
TEST(PrintBills, AnotherChargeBeginningWithMonthlyLeavesTheServiceChargeDue) {
    BillsTestApp t;
    CustomerRecord record = customer("Plan");
    record.monthly_charge = 8500;
    t.customers({record});
    t.write("93000000.HIS", {entry("02/28/93", "Service", 4000, 0, 4000)});
    t.write("000000.CUR", {entry("03/01/93", "Monthly chemical plan", 2000, 0, 6000, "Y"),
                           entry("03/01/93", "Tax charged", 120, 0, 6120)});
    t.run();
    expect_printout(t.printed(), "bill_monthly_plan_and_charge");
    const std::vector<AccountEntry> posted = t.read("000000.CUR");
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[2], entry("03/15/93", "Monthly Pool Care for MAR", 8500, 0, 14620));
}

// Only this month's own charge text, dated in this month, counts as the charge posted.
TEST(PrintBills, TheChargeCountsAsPostedOnlyWhenItIsThisMonthsOwn) {
    const struct {
        AccountEntry in_file;
        bool posts;
    } cases[] = {
        {entry("03/02/93", "Monthly Pool Care for MAR", 4500, 0, 4500), false},
        {entry("03/01/93", "Monthly chemical plan", 2000, 0, 2000), true},
        {entry("03/01/93", "Monthly", 2000, 0, 2000), true},
        // Left over from a month end not run, in February or a year ago.
        {entry("02/15/93", "Monthly Pool Care for FEB", 4500, 0, 4500), true},
        {entry("02/15/93", "Monthly Pool Care for MAR", 4500, 0, 4500), true},
        {entry("03/15/92", "Monthly Pool Care for MAR", 4500, 0, 4500), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in_file.date + " " + c.in_file.description);
        BillsTestApp t;
        t.customers({customer("Smith")});
        t.write("000000.CUR", {c.in_file});
        t.run();
        const std::vector<AccountEntry> after = t.read("000000.CUR");
        ASSERT_EQ(after.size(), c.posts ? 2u : 1u);
        if (c.posts) {
            EXPECT_EQ(after[1], entry("03/15/93", "Monthly Pool Care for MAR", 4500, 0,
                                      c.in_file.billed + 4500));
        }
    }
}

// A bill printed again after the month end finds the charge in this year's history.
TEST(PrintBills, ABillPrintedAgainAfterTheMonthEndPostsNothing) {
    BillsTestApp t;
    write_example(t);
    t.run();
    ASSERT_EQ(t.read("000000.CUR").size(), 2u);
    MonthEndClose close(t.files, t.commands, t.data_path,
                        {.year = "93", .next_year = "94", .december = false});
    ASSERT_EQ(close.run(0, [](std::int32_t) {}).not_closed.size(), 0u);
    ASSERT_EQ(t.read("93000000.HIS").size(), 3u);

    BillsTestApp again;
    std::filesystem::copy(t.data_folder(), again.data_folder(),
                          std::filesystem::copy_options::overwrite_existing |
                              std::filesystem::copy_options::recursive);
    again.run({.bills = "ONE"});
    EXPECT_TRUE(again.read("000000.CUR").empty());
    EXPECT_EQ(again.read("93000000.HIS").size(), 3u);
    const std::string bytes = again.printed();
    EXPECT_NE(bytes.find("INVOICE:  10002"), std::string::npos);
    EXPECT_EQ(bytes.find("Monthly"), std::string::npos);
    EXPECT_NE(bytes.find("Previous Balance\t\t\t   $45.00"), std::string::npos);
    EXPECT_NE(bytes.find("The total payment of     $45.00 is DUE"), std::string::npos);
}

TEST(PrintBills, TheChargeIsDueOnTopOfWhatIsOwedAndAnyCaseOfActiveCounts) {
    BillsTestApp t;
    t.customers({customer("Owes", "y")});
    t.write("93000000.HIS", {entry("02/28/93", "Service", 1000, 0, 1000)});
    t.run();
    EXPECT_EQ(t.read("000000.CUR"), std::vector<AccountEntry>{entry(
                                        "03/15/93", "Monthly Pool Care for MAR", 4500, 0, 5500)});
}

// A 3 GiB sparse 000001.CUR once ended the run out of memory; any file larger than a ledger
// can be is passed over.
TEST(PrintBills, ACustomerWithALedgerTooLargeToBeOneIsToldAndPassedOver) {
    BillsTestApp t;
    t.customers({customer("A"), customer("B"), customer("C")});
    write_host_file(t.host("000001.CUR"), "");
    std::filesystem::resize_file(t.host("000001.CUR"), 2L << 20);
    t.answer({});
    t.keys.press({'x', key::esc});  // the notice of the damaged file, the closing message
    print_bills(t.app);
    EXPECT_TRUE(t.keys.saw("is larger than any ledger and taken as damaged"));
    EXPECT_EQ(std::filesystem::file_size(t.host("000001.CUR")), 2UL << 20);
    const std::string bytes = t.printed();
    EXPECT_NE(bytes.find("CUSTOMER NUMBER:    0"), std::string::npos);
    EXPECT_EQ(bytes.find("CUSTOMER NUMBER:    1"), std::string::npos);
    EXPECT_NE(bytes.find("CUSTOMER NUMBER:    2"), std::string::npos);
    EXPECT_EQ(t.read("000002.CUR").size(), 1u);
    EXPECT_TRUE(t.keys.saw("Check invoices now."));
}

TEST(PrintBills, FourCommentsAndThirtyEntriesGoOnOnPageTwoAtLine57) {
    BillsTestApp t;
    CustomerRecord record = customer("Long");
    record.comment1 = "Gate code 1234";
    record.comment2 = "Dog in yard";
    record.comment3 = "Salt water pool";
    record.comment4 = "Call first";
    t.customers({record});
    // The run adds the monthly charge after these thirty entries, and that is the line expected to
    // land on page two.
    t.write("000000.CUR", testing::charges(30));
    t.run();
    expect_printout(t.printed(), "bill_continuation_page");
    const std::string bytes = t.printed();
    const std::size_t page2 = bytes.find("PAGE NO: 2");
    ASSERT_NE(page2, std::string::npos);
    EXPECT_LT(bytes.find("Charge 29"), page2);
    EXPECT_GT(bytes.find("Monthly Pool Care"), page2);
}

TEST(PrintBills, WhoGetsABill) {
    BillsTestApp t;
    // Inactive in lower case, without a monthly charge but owing 700: the open balance alone must
    // earn this customer a bill.
    CustomerRecord owing = customer("Owing", "n");
    owing.monthly_charge = 0;
    t.customers({customer("Idle", "N"), owing, customer("Active"), customer("Second")});
    t.write("000001.CUR", {entry("03/01/93", "Repair", 700, 0, 700)});
    t.run();
    const std::string bytes = t.printed();
    EXPECT_EQ(bytes.find("CUSTOMER NUMBER:    0"), std::string::npos);  // nothing owed, inactive
    EXPECT_NE(bytes.find("CUSTOMER NUMBER:    1"), std::string::npos);
    EXPECT_EQ(bytes.find("Monthly", bytes.find("CUSTOMER NUMBER:    1")),
              bytes.find("Monthly Pool Care for MAR\t"));  // the first charge is customer 2's
    EXPECT_NE(bytes.find("INVOICE:  10003"), std::string::npos);  // three bills, three numbers
    EXPECT_EQ(bytes.find("INVOICE:  10004"), std::string::npos);
    // Still only the repair, since no monthly charge was posted.
    EXPECT_EQ(t.read("000001.CUR").size(), 1u);
    // A customer who is passed over gets no account file either.
    EXPECT_FALSE(std::filesystem::exists(t.host("000000.CUR")));

    BillsTestApp one;
    one.customers({customer("Idle", "N"), customer("Active")});
    one.run({.bills = "one"});
    EXPECT_EQ(one.printed(), "");  // the first customer is skipped, and the run ends
    // No invoice number is used up when no bill is printed.
    EXPECT_FALSE(std::filesystem::exists(one.host("INVOCNUM.DAT")));

    BillsTestApp chosen;
    chosen.customers({customer("A"), customer("B"), customer("C")});
    // Numbers count from 0, so this starts at the second customer and goes on to the end of the
    // list.
    chosen.run({.start_with = true, .first = 1});
    EXPECT_EQ(chosen.printed().find("CUSTOMER NUMBER:    0"), std::string::npos);
    EXPECT_NE(chosen.printed().find("CUSTOMER NUMBER:    2"), std::string::npos);

    BillsTestApp none;
    none.customers({customer("A")});
    // answer() does not fit here: after NONE the run asks neither for a starting customer nor for
    // the paper, and its keys would be left over.
    none.keys.press({'x', 'x', key::esc});
    none.keys.type("NONE");
    none.keys.press(key::esc);
    print_bills(none.app);
    EXPECT_EQ(none.printed(), "");
    EXPECT_EQ(none.keys.remaining(), 0u);
}

TEST(PrintBills, AnInvoiceFileThatCannotBeWrittenIsToldAndTheRunMayStop) {
    for (const bool stop : {true, false}) {
        BillsTestApp t;
        t.customers({customer("A"), customer("B")});
        // A directory under the file's name makes every attempt to write the number fail.
        std::filesystem::create_directory(t.host("INVOCNUM.DAT"));
        t.answer({});
        t.keys.press(stop ? key::enter : key::esc);  // Yes stops
        t.keys.press(key::esc);
        print_bills(t.app);
        EXPECT_TRUE(t.keys.saw("could not be kept")) << stop;
        if (stop) {
            // Stopping leaves nothing printed and nothing posted, so the question has to come
            // before the first bill's charge is stored.
            EXPECT_EQ(t.printed(), "");
            EXPECT_FALSE(std::filesystem::exists(t.host("000000.CUR")));
        } else {
            // Asked once; both bills go out, posted.
            EXPECT_EQ(testing::screens_with(t.keys, "could not be kept"), 1);
            // The second customer's file shows that the run went on past the question to the last
            // bill.
            EXPECT_EQ(t.read("000001.CUR").size(), 1u);
        }
        EXPECT_EQ(t.keys.remaining(), 0u);
    }
}

TEST(PrintBills, EscBetweenTwoBillsAsksWhetherToStop) {
    BillsTestApp t;
    t.customers({customer("A"), customer("B"), customer("C")});
    t.keys.press_while_busy(key::esc, 1);  // typed while the second bill prints
    t.answer({});
    // This answer comes after the paper alignment, because the question is asked only once bills
    // are being printed.
    t.keys.press(key::enter);  // Yes, stop
    t.keys.press(key::esc);
    print_bills(t.app);
    EXPECT_TRUE(t.keys.saw("Printing bill 2 of 3"));
    // Esc does not cut a bill short: the second one is printed and posted in full, and the third
    // is neither.
    EXPECT_NE(t.printed().find("CUSTOMER NUMBER:    1"), std::string::npos);
    EXPECT_EQ(t.printed().find("CUSTOMER NUMBER:    2"), std::string::npos);
    EXPECT_EQ(t.read("000001.CUR").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(t.host("000002.CUR")));
    // A run stopped by the operator still ends with the closing message.
    EXPECT_TRUE(t.keys.saw("Check invoices now."));
}

// A printer that takes the first bill and then fails.
class FailingPrinter : public CapturePrinter {
  public:
    // The second call sets the failure, which then lasts, and its bytes are dropped. This stands
    // for a failure at the second bill only as long as a bill is sent in a single write.
    void write(std::string_view bytes) override {
        if (++writes > 1) failed = true;
        if (!failed) CapturePrinter::write(bytes);
    }
    // write() returns nothing, so this is how the run learns of the failure.
    bool ok() const override { return !failed; }
    int writes = 0;
    bool failed = false;
};

TEST(PrintBills, APrinterThatFailsIsToldAndThePostedChargesStay) {
    BillsTestApp t;
    FailingPrinter printer;
    App failing{t.context.services(printer, t.commands)};
    failing.configuration = t.app.configuration;
    failing.configuration_texts = t.app.configuration_texts;
    failing.dates = t.app.dates;
    t.customers({customer("A"), customer("B"), customer("C")});
    t.answer({});
    t.keys.press({'x', key::esc});  // the printer notice, the closing message
    print_bills(failing);
    EXPECT_TRUE(t.keys.saw("The printer could not take"));
    EXPECT_EQ(t.read("000000.CUR").size(), 1u);
    EXPECT_EQ(t.read("000001.CUR").size(), 1u);  // posted before its bytes were refused
    EXPECT_FALSE(std::filesystem::exists(t.host("000002.CUR")));
    EXPECT_EQ(t.keys.remaining(), 0u);
}

TEST(PrintBills, UnreadableFilesEndTheRunAndAnUnreadableCustomerAtOnce) {
    BillsTestApp t;
    t.customers({customer("A"), customer("B")});
    // A directory in place of the account file makes customer 1's entries unreadable.
    std::filesystem::create_directory(t.host("000001.CUR"));
    t.answer({});
    t.keys.press({'x', key::esc});  // the unreadable notice, the closing message
    print_bills(t.app);
    EXPECT_TRUE(t.keys.saw("Check invoices now."));
    EXPECT_EQ(t.printed().find("CUSTOMER NUMBER:    1"), std::string::npos);
    // The customer before the unreadable one was already posted and stays so.
    EXPECT_EQ(t.read("000000.CUR").size(), 1u);
    EXPECT_EQ(t.keys.remaining(), 0u);

    BillsTestApp damaged;
    CustomerRecord broken = customer("B");
    // A zeroed fingerprint makes the record itself count as damaged, a different failure from an
    // unreadable account file.
    broken.fingerprint = 0;
    damaged.customers({customer("A"), broken});
    damaged.answer({});
    damaged.keys.press(key::esc);  // the failure box of the damaged record
    print_bills(damaged.app);
    EXPECT_TRUE(damaged.keys.saw(testing::e1011_row));
    // A damaged customer record ends the run without the closing message, so one Esc for the
    // failure box is enough.
    EXPECT_FALSE(damaged.keys.saw("Check invoices now."));
    EXPECT_EQ(damaged.printer.jobs().size(), 1u);
}

// The month of the fault runs: an inactive customer, a payment and a previous balance, and Esc
// for every question or notice a failing run may bring.
struct FaultedBills : BillsTestApp {
    FaultedBills() {
        customers({customer("A"), customer("B"), customer("C", "N")});
        write("000001.CUR", {entry("03/01/93", "Payment", 0, 500, -500)});
        write("93000002.HIS", {entry("02/28/93", "Service", 900, 0, 900)});
        for (int i = 0; i < 40; ++i) keys.press(key::esc);
    }
};

// The same with three active customers, and what had been printed when the power went.
struct CutBills : BillsTestApp {
    CutBills() {
        customers({customer("A"), customer("B"), customer("C"), customer("D", "N")});
        write("000001.CUR", {entry("03/01/93", "Payment", 0, 500, -500)});
        write("93000003.HIS", {entry("02/28/93", "Service", 900, 0, 900)});
        for (int i = 0; i < 40; ++i) keys.press(key::esc);
        files.on_power_cut([this] { printed_at_cut = printer.all_bytes().size(); });
    }
    std::size_t printed_at_cut = std::string::npos;
};

// A bills run through whatever fails: any key but Esc while it prints, so the run goes on.
template <typename Fixture>
void run_bills(Fixture& f) {
    f.keys.press_while_busy('x');
    print_bills(f.app);
}

// Whatever file operation fails, every bill printed is posted, every bill posted is printed
// whole, and no customer is charged twice.
TEST(PrintBills, AFaultAtAnyStepLeavesNoBillHalfPosted) {
    for (const Fault fault : {Fault::io_error, Fault::short_write}) {
        const long steps = testing::for_each_fault_step<FaultedBills>(
            fault, run_bills<FaultedBills>, [](FaultedBills& f) {
                const std::string bytes = f.printed();
                EXPECT_TRUE(bytes.empty() || bytes.back() == '\f');
                for (int n = 0; n < 2; ++n) {
                    const bool printed =
                        bytes.find("CUSTOMER NUMBER:    " + std::to_string(n)) != std::string::npos;
                    const std::string leaf = "00000" + std::to_string(n) + ".CUR";
                    int monthly = 0;
                    if (std::filesystem::exists(f.host(leaf))) {
                        EXPECT_EQ(read_host_file(f.host(leaf)).size() % account_entry_size, 0u);
                        for (const AccountEntry& e : f.read(leaf))
                            monthly += e.description.starts_with("Monthly") ? 1 : 0;
                    }
                    EXPECT_EQ(monthly, printed ? 1 : 0) << leaf;
                }
            });
        EXPECT_GT(steps, 20);
    }
}

// The bills printed before a power cut, as (customer, invoice) pairs from the printer's bytes.
std::vector<std::pair<int, long>> printed_bills(const std::string& bytes) {
    std::vector<std::pair<int, long>> bills;
    const std::string customer_mark = "CUSTOMER NUMBER:";
    const std::string invoice_mark = "INVOICE:";
    for (std::size_t at = bytes.find(customer_mark); at != std::string::npos;
         at = bytes.find(customer_mark, at + 1)) {
        const std::size_t invoice = bytes.find(invoice_mark, at);
        bills.emplace_back(std::stoi(bytes.substr(at + customer_mark.size(), 5)),
                           std::stol(bytes.substr(invoice + invoice_mark.size(), 7)));
    }
    return bills;
}

long stored_invoice_number(const BillsTestApp& t) {
    const std::string bytes = read_host_file(t.host("INVOCNUM.DAT"));
    return bytes.empty() ? 0 : std::stol(bytes.substr(0, 11));
}

int monthly_charges(const BillsTestApp& t, int customer) {
    const std::string leaf = current_account_file_name("", customer);
    if (!std::filesystem::exists(t.host(leaf))) return 0;
    int monthly = 0;
    for (const AccountEntry& e : t.read(leaf)) monthly += e.description.starts_with("Monthly");
    return monthly;
}

// A power cut at any step of the bills run: every bill that reached the printer has its charge
// on the disk and the invoice number kept, and the next run finishes the month, posting each
// charge once and never taking a number again.
TEST(PrintBills, APowerCutAtAnyStepLosesNoChargeOfAPrintedBill) {
    for (const Fault fault : {Fault::power_cut, Fault::torn_power_cut}) {
        const long steps =
            testing::for_each_fault_step<CutBills>(fault, run_bills<CutBills>, [](CutBills& f) {
                const std::string bytes = f.printed().substr(0, f.printed_at_cut);
                const auto bills = printed_bills(bytes);
                long last_invoice = 0;
                for (const auto& [customer, invoice] : bills) {
                    if (customer < 3) {
                        EXPECT_EQ(monthly_charges(f, customer), 1) << customer;
                    }
                    last_invoice = std::max(last_invoice, invoice);
                }
                EXPECT_GE(stored_invoice_number(f), last_invoice);

                // Started again: the month is finished, nothing twice.
                BillsTestApp again;
                std::filesystem::copy(f.data_folder(), again.data_folder(),
                                      std::filesystem::copy_options::overwrite_existing |
                                          std::filesystem::copy_options::recursive);
                again.run();
                for (int customer = 0; customer < 3; ++customer)
                    EXPECT_EQ(monthly_charges(again, customer), 1) << customer;
                for (const auto& [customer, invoice] : printed_bills(again.printed()))
                    EXPECT_GT(invoice, last_invoice) << customer;
            });
        EXPECT_GT(steps, 20);
    }
}

// The whole lines of BILLS.REG; only the last line may be cut short, by a cut-off write.
std::vector<KeptBill> register_lines(BillsTestApp& t) {
    std::vector<KeptBill> lines;
    long torn_line = 0;
    for_each_kept_bill(t.files, t.data_path, [&](const KeptBill* bill, long line) {
        EXPECT_EQ(torn_line, 0) << "line " << torn_line << " is not whole and not the last";
        if (bill == nullptr) {
            torn_line = line;
        } else {
            lines.push_back(*bill);
        }
    });
    return lines;
}

std::string kept_bytes(BillsTestApp& t, const KeptBill& bill) {
    std::string bytes;
    EXPECT_EQ(read_kept_bill(t.files, t.data_path, bill, bytes), ArchiveStatus::ok)
        << "invoice " << bill.invoice;
    return bytes;
}

// The bytes of the kept bills of these invoices, in the order given.
std::string kept_bytes_of(BillsTestApp& t, const std::vector<KeptBill>& lines,
                          const std::vector<std::pair<int, long>>& bills) {
    std::string bytes;
    for (const auto& [customer, invoice] : bills) {
        // An invoice file that cannot be kept gives a number again: the customer tells which.
        const auto line = std::ranges::find_if(lines, [&](const KeptBill& bill) {
            return bill.invoice == invoice && bill.customer == customer;
        });
        if (line == lines.end()) {
            ADD_FAILURE() << "invoice " << invoice << " of customer " << customer << " has no line";
            continue;
        }
        bytes += kept_bytes(t, *line);
    }
    return bytes;
}

// The lines of the month name the archive from its start, each bill after the one before.
void expect_archive_without_gaps(BillsTestApp& t, const std::vector<KeptBill>& lines) {
    long end = 0;
    for (const KeptBill& bill : lines) {
        EXPECT_EQ(bill.offset, end) << "invoice " << bill.invoice;
        end = bill.offset + bill.length;
    }
    EXPECT_EQ(static_cast<long>(read_host_file(t.host("BILLS9303.ARC")).size()), end);
}

// The sample business billed twice: each bill is kept as the printer got it, with the number,
// customer, date and total of its line, and the archive holds the two runs' bytes in order.
TEST(PrintBills, EveryBillIsKeptByteForByteAsPrinted) {
    BillsTestApp t;
    testing::write_sample_business(t.folder.path());
    t.run();
    t.run();
    const std::vector<KeptBill> lines = register_lines(t);
    const auto bills = printed_bills(t.printed());
    ASSERT_EQ(lines.size(), bills.size());
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(kept_bytes_of(t, lines, bills), t.printed());
    EXPECT_EQ(read_host_file(t.host("BILLS9303.ARC")), t.printed());
    expect_archive_without_gaps(t, lines);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        EXPECT_EQ(lines[n].invoice, 10001 + static_cast<long>(n));
        EXPECT_EQ(lines[n].date, "03/15/93");
        EXPECT_EQ(lines[n].month, "9303");
    }
}

TEST(PrintBills, TheKeptLineHoldsTheBillsTotalAndSortName) {
    BillsTestApp t;
    write_example(t);
    t.run();
    const std::vector<KeptBill> lines = register_lines(t);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].total, 4500);  // 10.00 owed, 10.00 paid, 45.00 charged
    EXPECT_EQ(lines[0].customer, 0);
    EXPECT_EQ(lines[0].sort_name, customer("Smith").sort_name);
    EXPECT_EQ(kept_bytes(t, lines[0]), t.printed());
}

// Whichever file operation fails, the register has a line for every bill printed and for no
// other, and each line's bytes are that bill as printed.
TEST(PrintBills, AFaultAtAnyStepKeepsALineForEveryPrintedBillAndNoOther) {
    for (const Fault fault : {Fault::io_error, Fault::short_write}) {
        const long steps = testing::for_each_fault_step<FaultedBills>(
            fault, run_bills<FaultedBills>, [](FaultedBills& f) {
                f.files.fail_at(0, Fault::io_error);
                const std::vector<KeptBill> lines = register_lines(f);
                const auto bills = printed_bills(f.printed());
                EXPECT_EQ(lines.size(), bills.size());
                EXPECT_EQ(kept_bytes_of(f, lines, bills), f.printed());
            });
        EXPECT_GT(steps, 20);
    }
}

// A power cut at any step: every bill that reached the printer is in the archive as printed,
// every line's bytes are whole, and the next run goes on from where the last line ends.
TEST(PrintBills, APowerCutAtAnyStepLosesNoKeptBill) {
    for (const Fault fault : {Fault::power_cut, Fault::torn_power_cut}) {
        const long steps =
            testing::for_each_fault_step<CutBills>(fault, run_bills<CutBills>, [](CutBills& f) {
                // The files as the cut left them, read through services the cut did not stop.
                BillsTestApp again;
                std::filesystem::copy(f.data_folder(), again.data_folder(),
                                      std::filesystem::copy_options::overwrite_existing |
                                          std::filesystem::copy_options::recursive);
                const std::string bytes = f.printed().substr(0, f.printed_at_cut);
                const std::vector<KeptBill> lines = register_lines(again);
                EXPECT_EQ(kept_bytes_of(again, lines, printed_bills(bytes)), bytes);
                for (const KeptBill& line : lines) kept_bytes(again, line);

                again.run();
                const std::vector<KeptBill> after = register_lines(again);
                ASSERT_GE(after.size(), lines.size());
                expect_archive_without_gaps(again, after);
                EXPECT_EQ(kept_bytes_of(again, after, printed_bills(again.printed())),
                          again.printed());
            });
        EXPECT_GT(steps, 20);
    }
}

// A continuation page starts its count at 14 and breaks at 57: 43 entry lines, whichever
// page it is. Page 1 holds the previous balance and 34 charges.
TEST(PrintBills, AMiddlePageHolds43Lines) {
    BillsTestApp t;
    t.customers({customer("Long")});
    t.write("000000.CUR", testing::charges(80));
    t.run();
    const std::string bytes = t.printed();
    const std::size_t page2 = bytes.find("PAGE NO: 2");
    const std::size_t page3 = bytes.find("PAGE NO: 3");
    ASSERT_NE(page3, std::string::npos);
    const std::string middle = bytes.substr(page2, page3 - page2);
    int lines = 0;
    for (std::size_t at = middle.find("Charge "); at != std::string::npos;
         at = middle.find("Charge ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 43);
    EXPECT_NE(middle.find("Charge 34\t"), std::string::npos);
    EXPECT_NE(middle.find("Charge 76\t"), std::string::npos);
}

}  // namespace
}  // namespace varn

/*
 * Checks that a payment entered quickly lands in the customer's current-month ledger with the
 * right text and running balance. The first tests call the description and balance functions
 * alone; the next ones enter payments through PaymentsEntered and compare its list and total with
 * the ledger files, also with a fault put at one file step after another. The last ones drive the
 * whole form with scripted keys, which must be queued before the form is shown. One rule runs
 * through them: a payment that is listed is also in its file.
 */
#include "books/payments.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "accounts/current_month.h"
#include "accounts/ledger_form.h"
#include "books/books_help.h"
#include "books/payments_screen.h"
#include "books_fixture.h"
#include "testing/fault_steps.h"
#include "testing/faulty_file_services.h"

namespace varn {
namespace {

using testing::BooksTestApp;
using testing::carried;
using testing::charge;
using testing::entry;
using testing::payment;

// Files reached through the file services are named with this path; the same files are named with
// an empty path when the fixture reads them back to check them.
constexpr const char* data_path = "C:\\$$DATA\\";

// Starts with three customer records; the ledgers are left to each test, because a missing history
// or current file is itself a case to check.
struct PaymentsTestApp : BooksTestApp {
    PaymentsTestApp() {
        write_books_customers(
            {testing::customer("Adams"), testing::customer("Baker"), testing::customer("Carter")});
    }
    LedgerStatus enter(std::int32_t customer, std::int32_t cents, const std::string& note = "",
                       const std::string& date = "03/15/93") {
        return entered.enter(files, data_path, "93",
                             {.customer = customer, .date = date, .note = note, .cents = cents});
    }
    std::string current_bytes(std::int32_t customer) const {
        return testing::read_host_file(host(current_account_file_name("", customer)));
    }
    PaymentsEntered entered;
};

TEST(PaymentDescription, IsPaymentAndTheNoteCutToTheField) {
    struct Case {
        std::string note;
        std::string description;
    };
    // An empty note must add no blank. The last case has 29 characters of note and loses two, as
    // 35 less the 8 of "Payment " leaves 27.
    for (const Case& c : {
             Case{"", "Payment"},
             Case{"1041", "Payment 1041"},
             Case{"Check 1041 Spring Bank", "Payment Check 1041 Spring Bank"},
             // 8 + 27 = 35: the last character of the note is the field's last.
             Case{"123456789012345678901234567", "Payment 123456789012345678901234567"},
             Case{"1234567890123456789012345678X", "Payment 123456789012345678901234567"},
         }) {
        EXPECT_EQ(payment_description(c.note), c.description) << c.note;
    }
}

TEST(BalanceBeforePayment, IsTheCurrentBalanceOrElseTheOpeningOne) {
    struct Case {
        const char* what;
        std::vector<AccountEntry> history;
        std::vector<AccountEntry> current;
        std::int32_t balance;
    };
    // A note's entry has a due of 0, so the balance cannot simply be the last entry's due: with a
    // charge to 1400 and a note after it the answer is 1400. A current file with notes only falls
    // back to the history, here 900.
    const std::vector<Case> cases = {
        {"no files", {}, {}, 0},
        {"history only", {charge("02/01/93", "Service", 900, 900)}, {}, 900},
        {"history carried forward",
         {carried(2500), charge("01/05/93", "Service", 300, 2800)},
         {},
         2800},
        {"a current file of notes only",
         {charge("02/01/93", "Service", 900, 900)},
         {entry("03/02/93", "Gate code 1234", 0, 0, 0)},
         900},
        {"a current charge and a note after it",
         {charge("02/01/93", "Service", 900, 900)},
         {charge("03/01/93", "Service", 500, 1400), entry("03/02/93", "Called", 0, 0, 0)},
         1400},
        {"a payment beyond the balance", {}, {payment("03/03/93", 700, -700)}, -700},
    };
    for (const Case& c : cases) {
        PaymentsTestApp t;
        // An empty list stands for a file that does not exist, so none is written.
        if (!c.history.empty()) t.write_history(1, c.history);
        if (!c.current.empty()) t.write_current(1, c.current);
        const LedgerBalance balance = balance_before_payment(t.files, data_path, "93", 1);
        EXPECT_EQ(balance.status, LedgerStatus::ok) << c.what;
        EXPECT_EQ(balance.cents, c.balance) << c.what;
    }
}

// Customers 1 and 2 have the same ledgers; 1's payments are entered here, 2's as the ledger
// form saves the same lines typed after its entries.
TEST(QuickPayments, AreWrittenAsTheLedgerFormSavesThem) {
    PaymentsTestApp t;
    const float rate = t.app.configuration.sales_tax_rate;
    const std::int32_t tax = sales_tax(1000, rate);
    // The entries below carry this 60 as a fixed number, so the test stops here if the configured
    // rate no longer gives it.
    ASSERT_EQ(tax, 60);
    const std::vector<AccountEntry> history = {charge("02/01/93", "Service", 900, 900)};
    const std::vector<AccountEntry> current = {
        charge("03/01/93", "Chemicals", 1000, 1900, "Y"),
        entry("03/01/93", std::string(tax_description), 60, 0, 1960),
        entry("03/02/93", "Gate code 1234", 0, 0, 0),
    };
    for (const std::int32_t customer : {1, 2}) {
        t.write_history(customer, history);
        t.write_current(customer, current);
    }

    ASSERT_EQ(t.enter(1, 1500, "Check 1041", "03/12/93"), LedgerStatus::ok);
    ASSERT_EQ(t.enter(1, 300), LedgerStatus::ok);

    LedgerWorkingSet ledger;
    const std::string form_file = current_account_file_name(data_path, 2);
    // The 900 is the opening balance, the due that the history ends with; it has to be passed
    // because only the current file is loaded here.
    ASSERT_EQ(load_ledger(t.files, form_file, LedgerMode::current_month, 900, ledger),
              LedgerStatus::ok);
    // Entries 0 to 2 came from the file, so the typed ones go in 3 and 4. Their due is left out:
    // the saving has to work out 460 and 160 for the bytes to match.
    ledger.lines[3] = entry("03/12/93", "Payment Check 1041", 0, 1500);
    ledger.lines[4] = entry("03/15/93", "Payment", 0, 300);
    ASSERT_EQ(save_current_account_file(t.files, form_file, ledger, 900, rate), LedgerStatus::ok);

    EXPECT_EQ(t.current_bytes(1), t.current_bytes(2));
    // 900 + 1000 + 60 - 1500 = 460, then - 300 = 160.
    const std::vector<AccountEntry> written = t.read(current_account_file_name("", 1));
    ASSERT_EQ(written.size(), 5u);
    EXPECT_EQ(written[3], entry("03/12/93", "Payment Check 1041", 0, 1500, 460));
    EXPECT_EQ(written[4], entry("03/15/93", "Payment", 0, 300, 160));
    ASSERT_EQ(t.entered.list().size(), 2u);
    EXPECT_EQ(t.entered.list()[0].entry.due, 460);
    EXPECT_EQ(t.entered.list()[1].entry.due, 160);
    EXPECT_EQ(t.entered.total(), 1800);
}

TEST(QuickPayments, StartTheMonthsFileFromTheOpeningBalance) {
    PaymentsTestApp t;
    t.write_history(0, {carried(2500), charge("01/05/93", "Service", 300, 2800)});
    ASSERT_EQ(t.enter(0, 800, "Cash"), LedgerStatus::ok);
    ASSERT_EQ(t.enter(2, 450), LedgerStatus::ok);  // no ledger at all
    // The new file holds the payment alone; the opening balance shows only in its due, 2800 - 800
    // = 2000. Without a ledger the opening balance is 0, so 450 paid leaves -450.
    EXPECT_EQ(t.current_bytes(0), ledger_bytes({entry("03/15/93", "Payment Cash", 0, 800, 2000)}));
    EXPECT_EQ(t.current_bytes(2), ledger_bytes({entry("03/15/93", "Payment", 0, 450, -450)}));
    EXPECT_EQ(t.entered.total(), 1250);
}

TEST(QuickPayments, AnUnreadableLedgerTakesNoPayment) {
    PaymentsTestApp t;
    // The current file is readable and ends with 500, yet the payment is refused: the history is
    // looked at too.
    t.write_current(1, {charge("03/01/93", "Service", 500, 500)});
    const std::string before = t.current_bytes(1);
    // Larger than any ledger: the balance it ends with cannot be known.
    testing::write_host_file(t.host(history_account_file_name("", "93", 1)),
                             std::string(largest_ledger_bytes + 62, 'x'));
    EXPECT_EQ(t.enter(1, 500), LedgerStatus::too_large);
    EXPECT_EQ(t.current_bytes(1), before);
    EXPECT_TRUE(t.entered.list().empty());
    EXPECT_EQ(t.entered.total(), 0);
}

// Whichever step fails, a payment is either listed and in the file, or neither.
TEST(QuickPayments, APaymentNotWrittenIsNotListed) {
    // The fault helper is given this type and not an object, so the starting ledger has to be
    // written by the constructor.
    struct Fixture : PaymentsTestApp {
        Fixture() { write_current(1, {charge("03/01/93", "Service", 500, 500)}); }
    };
    const std::string before = ledger_bytes({charge("03/01/93", "Service", 500, 500)});
    const std::string after = before + ledger_bytes({entry("03/15/93", "Payment 77", 0, 200, 300)});
    for (const Fault fault : {Fault::no_space, Fault::io_error, Fault::short_write}) {
        long failed = 0;
        // The status that enter returns is dropped, as it depends on the step that failed; the
        // list decides which of the two file contents is expected.
        const long steps = testing::for_each_fault_step<Fixture>(
            fault, [](Fixture& f) { f.enter(1, 200, "77"); },
            [&](Fixture& f) {
                if (f.entered.list().empty()) {
                    ++failed;
                    EXPECT_EQ(f.current_bytes(1), before);
                    EXPECT_EQ(f.entered.total(), 0);
                } else {
                    EXPECT_EQ(f.current_bytes(1), after);
                    EXPECT_EQ(f.entered.total(), 200);
                }
            });
        // These two counts keep the test from passing emptily: faults must have been tried at
        // several steps, and at least one must have stopped the payment.
        EXPECT_GT(steps, 3);
        EXPECT_GT(failed, 0);
    }
}

// A power cut at any step: every payment listed as entered is on the disk, whole, in order.
TEST(QuickPayments, APowerCutAtAnyStepLosesNoListedPayment) {
    struct Fixture : PaymentsTestApp {
        Fixture() { write_history(1, {charge("02/01/93", "Service", 900, 900)}); }
    };
    for (const Fault fault : {Fault::power_cut, Fault::torn_power_cut}) {
        const long steps = testing::for_each_fault_step<Fixture>(
            fault,
            [](Fixture& f) {
                // Customer 1 pays twice, so a cut during the third payment puts at risk a file
                // that already holds a listed one.
                f.enter(1, 100, "1");
                f.enter(2, 200, "2");
                f.enter(1, 300, "3");
            },
            [](Fixture& f) {
                // Indexed by customer number, so slot 0 stays unused.
                std::vector<AccountEntry> on_disk[3];
                for (const std::int32_t customer : {1, 2})
                    on_disk[customer] = f.read(current_account_file_name("", customer));
                std::size_t seen[3] = {0, 0, 0};
                // Each listed payment is matched with the next entry of its customer's file. The
                // check goes one way only: a file may hold a payment that the cut kept from being
                // listed.
                for (const EnteredPayment& paid : f.entered.list()) {
                    const std::int32_t customer = paid.payment.customer;
                    ASSERT_LT(seen[customer], on_disk[customer].size()) << paid.entry.description;
                    EXPECT_EQ(on_disk[customer][seen[customer]++], paid.entry);
                }
            });
        EXPECT_GT(steps, 6);
    }
}

TEST(PaymentLines, ListEachPaymentAndTheTotal) {
    PaymentsTestApp t;
    // Called directly because the fixture's enter passes no name. Customers 12 and 7 have no
    // ledgers, and the payments are listed in the order entered, not by number.
    ASSERT_EQ(t.entered.enter(t.files, data_path, "93",
                              {.customer = 12,
                               .name = "Adams Pools",
                               .date = "03/15/93",
                               .note = "1041",
                               .cents = 12500}),
              LedgerStatus::ok);
    ASSERT_EQ(
        t.entered.enter(t.files, data_path, "93",
                        {.customer = 7, .name = "Baker Pools", .date = "03/14/93", .cents = 4050}),
        LedgerStatus::ok);
    const std::vector<std::string> lines = payment_lines(t.entered);
    ASSERT_EQ(lines.size(), 3u);
    // Number in 6, name in 20, date, note in 16, amount in 12, two blanks between the first four.
    EXPECT_EQ(lines[0], "    12  Adams Pools" + std::string(11, ' ') + "03/15/93  1041" +
                            std::string(12 + 5, ' ') + "$125.00");
    EXPECT_EQ(lines[1], "     7  Baker Pools" + std::string(11, ' ') + "03/14/93  " +
                            std::string(16 + 6, ' ') + "$40.50");
    // The amount column starts after 6 + 2 + 20 + 2 + 8 + 2 + 16 = 56 characters: 19 of text and
    // 37 blanks. With the 12 of the amount a line is 68 wide.
    EXPECT_EQ(lines[2], "Total of 2 payments" + std::string(37 + 5, ' ') + "$165.50");
    EXPECT_EQ(payment_column_head().size(), lines[0].size());
}

// The keys of one payment in the form: the date offered kept or typed over, the amount, the
// note, then Enter on Yes to the question.
void type_payment(ScriptedKeys& keys, std::int32_t customer, const std::string& amount,
                  const std::string& note, const std::string& date = "") {
    testing::choose_number(keys, customer);
    // An empty date keeps the one the form offers, so only Enter is pressed in that field.
    if (!date.empty()) keys.type(date);
    keys.press(key::enter);
    keys.type(amount);
    keys.press(key::enter);
    keys.type(note);
    // Esc leaves the form, which brings up the question; the caller queues the answer to it.
    keys.press(key::esc);
}

TEST(QuickPaymentsScreen, EntersTellsTheBalanceAndListsTheTotal) {
    PaymentsTestApp t;
    t.write_history(1, {charge("02/01/93", "Service", 9000, 9000)});
    // Paying 12500 on a balance of 9000 leaves -3500, told as $35.00 CR.
    type_payment(t.keys, 1, "12500", "1041");
    t.keys.press(key::enter);  // Yes
    t.keys.press('x');         // the notice
    type_payment(t.keys, 2, "4050", "", "03/14/93");
    t.keys.press(key::enter);
    t.keys.press('x');
    testing::quit_selection(t.keys);
    t.keys.press({key::f1, key::esc});  // the list, its help asked
    std::vector<std::pair<int, int>> help_asked;
    t.screen.set_help([&](int chapter, int paragraph) {
        help_asked.emplace_back(chapter, paragraph);
        return 1;
    });
    show_quick_payments(t.app);

    EXPECT_EQ(help_asked,
              (std::vector<std::pair<int, int>>{{books_help_chapter, books_payments_entry}}));
    EXPECT_EQ(t.read(current_account_file_name("", 1)),
              std::vector<AccountEntry>{entry("03/15/93", "Payment 1041", 0, 12500, -3500)});
    EXPECT_EQ(t.read(current_account_file_name("", 2)),
              std::vector<AccountEntry>{entry("03/14/93", "Payment", 0, 4050, -4050)});
    EXPECT_TRUE(t.keys.saw("Balance before: $90.00"));
    EXPECT_TRUE(t.keys.saw("Balance after it: $35.00 CR"));
    EXPECT_TRUE(t.keys.saw("2 payments, $165.50 in all."));
    EXPECT_TRUE(t.keys.saw("Total of 2 payments"));
}

// The amount is typed as into the ledger form's paid field: the same keys give the same cents,
// 9,999.99 at the most.
TEST(QuickPaymentsScreen, TakesTheAmountsTheLedgerFormTakes) {
    // The digits are cents, so 250 is $2.50; eight nines give no more than six do.
    const std::pair<std::string, std::int32_t> cases[] = {
        {"250", 250}, {"999999", 999999}, {"99999999", 999999}};
    for (const auto& [digits, cents] : cases) {
        SCOPED_TRACE(digits);
        PaymentsTestApp t;
        LedgerWorkingSet ledger;
        load_ledger(t.files, current_account_file_name(data_path, 0), LedgerMode::current_month, 0,
                    ledger);
        t.keys.type("03/15/93");
        t.keys.press({key::enter, key::enter, key::enter, key::enter});  // to the paid field
        t.keys.type(digits);
        t.keys.press(key::esc);
        show_ledger(t.screen, ledger, 0, testing::customer("Adams"), LedgerUse::editing);
        EXPECT_EQ(ledger.lines[0].paid, cents);

        type_payment(t.keys, 1, digits, "");
        t.keys.press({key::enter, 'x'});  // Yes, the notice
        testing::quit_selection(t.keys);
        t.keys.press(key::esc);
        show_quick_payments(t.app);
        const std::vector<AccountEntry> written = t.read(current_account_file_name("", 1));
        ASSERT_EQ(written.size(), 1u);
        EXPECT_EQ(written[0].paid, cents);
    }
}

// The date field takes no day that is not on the calendar: it is typed again before the form
// can be left. A payment of nothing is refused when the form is left.
TEST(QuickPaymentsScreen, RefusesWhatIsNoPayment) {
    for (const std::string bad_date : {"02/30/93", "13/01/93", "3-15-93 "}) {
        PaymentsTestApp t;
        testing::choose_number(t.keys, 1);
        t.keys.type(bad_date);
        t.keys.press({key::esc, key::home});
        t.keys.type("03/15/93");
        t.keys.press({key::esc, key::esc});  // no amount: the form left, the message taken off
        testing::quit_selection(t.keys);
        show_quick_payments(t.app);
        EXPECT_TRUE(t.keys.saw("Not a date")) << bad_date;
        EXPECT_TRUE(t.keys.saw("Nothing was entered.")) << bad_date;
        EXPECT_FALSE(t.files.exists(current_account_file_name(data_path, 1))) << bad_date;
    }
}

// The files failing at each step after the Yes: the payment is either told as not entered and
// left out of the list and the file, or told as entered, listed and in the file.
TEST(QuickPaymentsScreen, APaymentThatCannotBeWrittenIsToldAndNotListed) {
    const std::string before = ledger_bytes({charge("03/01/93", "Service", 500, 500)});
    const std::string after = before + ledger_bytes({entry("03/15/93", "Payment", 0, 200, 300)});
    constexpr int keys_before_yes = 8;  // "1", Esc; Enter, "2", "0", "0", Enter, Esc
    bool told_not_written = false;
    bool entered = false;
    // Run n makes the n-th file operation after the Yes fail. The loop ends with the first run
    // that has fewer operations than that, so its fault never fires; the limit of 100 stops a loop
    // that would not end.
    for (long step = 1; !entered; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        ASSERT_LT(step, 100);
        PaymentsTestApp t;
        t.write_current(1, {charge("03/01/93", "Service", 500, 500)});
        type_payment(t.keys, 1, "200", "");
        t.keys.press({key::enter, 'x'});  // Yes, then the notice
        testing::quit_selection(t.keys);
        t.keys.press(key::esc);  // the list, if shown
        int asked = 0;
        // Runs as each key is asked for. The ninth is the Yes, after the 8 counted above; arming
        // the fault only then, relative to the operations done so far, spares the files used
        // before the question.
        t.keys.before_key = [&] {
            if (++asked == keys_before_yes + 1)
                t.files.fail_at(t.files.operations() + step, Fault::no_space);
        };
        show_quick_payments(t.app);
        entered = !t.files.fired();
        if (t.keys.saw("The payment is NOT entered")) {
            // One run giving this reason is enough, since a fault at another step may be told in
            // other words.
            told_not_written = told_not_written || t.keys.saw("could not be written");
            EXPECT_FALSE(t.keys.saw("Total of"));
            EXPECT_EQ(t.current_bytes(1), before);
        } else {
            // A run whose fault fired may also end here, if the failure did not keep the payment
            // out.
            EXPECT_TRUE(t.keys.saw("Total of 1 payment"));
            EXPECT_EQ(t.current_bytes(1), after);
        }
    }
    EXPECT_TRUE(told_not_written);
}

}  // namespace
}  // namespace varn

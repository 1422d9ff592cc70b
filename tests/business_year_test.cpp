// A year of a business of 1,000 customers through the real program over real files, killed
// once a month. Each month is run by a child process, the program as the operator starts it:
// the payments posted through the ledger form's save, the bills printed, the month closed and
// backed up (December: the year-end backup too, then late payments). At a random file
// operation of a random step the child kills itself with SIGKILL; the parent starts the program
// again, whose start-up settles what the month end left, and finishes the month from the step
// that was cut. After each month the books are held against the model of the year: every
// entry once, every balance, every bill's total, invoice numbers rising, the carried balances
// and the income report's quarters.
//
// VARN_YEAR_SEED runs a year again (the seed is printed); VARN_YEAR_CUSTOMERS sets the count.
#include "testing/business_year.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "accounts/bills.h"
#include "accounts/current_month.h"
#include "accounts/month_end.h"
#include "common/money.h"
#include "customers/customer_access.h"
#include "program/single_instance.h"
#include "records/ledger_files.h"
#include "records/month_end_close.h"
#include "reports/income_report.h"
#include "shell/startup.h"
#include "testing/app_fixture.h"
#include "testing/killing_file_services.h"
#include "testing/temp_folder.h"

namespace varn {
namespace {

using testing::BusinessMonth;
using testing::BusinessYear;
using testing::PostedLines;

constexpr const char* data_path = "C:\\$$DATA\\";

long setting(const char* name, long otherwise) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : otherwise;
}

enum class Step { post, bills, month_end, late_payments };

const char* step_name(Step step) {
    switch (step) {
        case Step::post:
            return "posting";
        case Step::bills:
            return "bills";
        case Step::month_end:
            return "month end";
        case Step::late_payments:
            return "late payments";
    }
    return "?";
}

std::vector<Step> steps_of(const BusinessMonth& month, bool last) {
    if (last) return {Step::post, Step::bills};
    std::vector<Step> steps{Step::post, Step::bills, Step::month_end};
    if (month.late_payments) steps.push_back(Step::late_payments);
    return steps;
}

// Everything a step is done with: what the operator types that month.
struct MonthWork {
    const BusinessMonth& month;
    std::vector<PostedLines> lines;
    std::vector<PostedLines> late_lines;
};

std::unique_ptr<Printer> printer_into(const std::string& file, const std::string& folder) {
    ::setenv("VARN_PRINTER", file.c_str(), 1);
    std::unique_ptr<Printer> printer = make_printer_from_environment(folder);
    ::unsetenv("VARN_PRINTER");
    return printer;
}

void need(bool holds, const std::string& what) {
    if (!holds) throw std::runtime_error(what);
}

// One start of the billing program over the business's folder on the month's day: the real
// host files, counted by KillingFileServices, and a printer appending to a file, so that what
// was printed before a kill stays printed.
struct ProgramRun {
    ProgramRun(const std::string& folder, const Date& date, const std::string& printer_file)
        : folder(folder), clock(date), printer(printer_into(printer_file, folder)) {}

    // The start-up, as main runs it; the message it shows after settling a cut-off month end is
    // answered.
    void start() {
        if (files.exists(month_end_journal_name(data_path))) keys.press(key::esc);
        need(start_up(app, {}, locks).status == exit_normal, "the start-up failed");
        answered("the start-up");
    }

    void answered(const std::string& action) const {
        need(keys.remaining() == 0, action + " asked other questions than the operator answered");
    }

    std::string folder;
    DosNames names = testing::folder_drives(folder);
    std::unique_ptr<FileServices> host = make_host_file_services(names);
    KillingFileServices files{*host};
    FixedClock clock;
    ScriptedKeys keys;
    std::unique_ptr<Printer> printer;
    ContextServices context{
        {.names = names, .files = files, .printer = *printer, .clock = clock}, keys, folder};
    App app{context.services()};
    RunLocks locks{folder};
};

// The operator on the ledger form: each customer's lines typed on the first empty lines and
// saved, unless the ledger already shows them (posted before the program was cut off).
void post(ProgramRun& run, const std::vector<PostedLines>& posted) {
    LedgerWorkingSet ledger;
    for (const PostedLines& customer : posted) {
        const std::string history =
            history_account_file_name(data_path, run.app.history_year, customer.customer);
        const LedgerBalance opening = last_balance(run.files, history);
        const std::string current = current_account_file_name(data_path, customer.customer);
        need(nothing_left_unread(opening.status) &&
                 nothing_left_unread(load_ledger(run.files, current, LedgerMode::current_month,
                                                 opening.cents, ledger)),
             "a ledger could not be read: " + current);
        const AccountEntry& first = customer.lines.front();
        bool shown = false;
        for (std::size_t i = 0; i < ledger.entries; ++i) {
            const AccountEntry& line = ledger.lines[i];
            shown = shown || (line.date == first.date && line.description == first.description &&
                              line.billed == first.billed && line.paid == first.paid);
        }
        if (shown) continue;
        need(ledger.entries + customer.lines.size() <= ledger_lines, "a ledger is full");
        std::copy(customer.lines.begin(), customer.lines.end(),
                  ledger.lines.begin() + static_cast<long>(ledger.entries));
        need(save_current_account_file(run.files, current, ledger, opening.cents,
                                       run.app.configuration.sales_tax_rate) == LedgerStatus::ok,
             "a ledger was not saved: " + current);
    }
}

// All the bills: the two backup notices, no message, the options as they stand (ALL), the
// paper aligned, the closing message.
void print_all_bills(ProgramRun& run) {
    run.keys.press({'x', 'x', key::esc, key::esc, key::esc, key::esc});
    print_bills(run.app);
    run.answered("the bills");
}

// The month end with its backup, no restore; in December on through the year-end backup.
void end_month(ProgramRun& run, bool december) {
    run.keys.press({key::enter, 'x', key::esc});
    if (december) run.keys.press({'x', key::enter, key::esc, key::esc});
    need(month_end_update(run.app) == december, "the month end did not go through its backups");
    run.answered("the month end");
}

void run_step(ProgramRun& run, Step step, const MonthWork& work) {
    switch (step) {
        case Step::post:
            return post(run, work.lines);
        case Step::bills:
            return print_all_bills(run);
        case Step::month_end:
            return end_month(run, work.month.december());
        case Step::late_payments:
            return post(run, work.late_lines);
    }
}

struct Kill {
    std::size_t step = 0;  // index into the month's steps
    long operation = 0;    // counted from the step's start
};

// The child: the program started, the month's steps run, the kill at the chosen operation (or,
// when the step is shorter than that, right after it). Each finished step's length in file
// operations goes down the pipe.
[[noreturn]] void run_killed_month(const std::string& folder, const MonthWork& work,
                                   const std::vector<Step>& steps, const Kill& kill,
                                   const std::string& printer_file, int pipe) {
    try {
        ProgramRun run(folder, work.month.date, printer_file);
        run.start();
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const long before = run.files.operations();
            if (i == kill.step) run.files.kill_at(before + kill.operation);
            run_step(run, steps[i], work);
            if (i == kill.step) ::raise(SIGKILL);
            const long length = run.files.operations() - before;
            need(::write(pipe, &length, sizeof length) == sizeof length, "the pipe");
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "the program stopped: %s\n", failure.what());
    }
    ::_exit(2);
}

struct PrintedBill {
    std::int32_t customer = 0;
    long invoice = 0;
    std::string text;
};

// The bills in the printer's bytes, in the order they were printed: each from its customer
// number on.
std::vector<PrintedBill> printed_bills(const std::string& bytes) {
    static const std::string customer_label = "CUSTOMER NUMBER: ";
    static const std::string invoice_label = "INVOICE: ";
    std::vector<PrintedBill> bills;
    for (std::size_t at = bytes.find(customer_label); at != std::string::npos;) {
        const std::size_t next = bytes.find(customer_label, at + 1);
        PrintedBill& bill = bills.emplace_back();
        bill.text = bytes.substr(at, next == std::string::npos ? next : next - at);
        bill.customer = std::atoi(bill.text.c_str() + customer_label.size());
        const std::size_t invoice = bill.text.find(invoice_label);
        if (invoice != std::string::npos)
            bill.invoice = std::atol(bill.text.c_str() + invoice + invoice_label.size());
        at = next;
    }
    return bills;
}

// The bill's closing sentence for its total.
std::string closing_of(std::int32_t total) {
    if (total < 0) return "You now have a " + money_text(total) + "EDIT";
    if (total == 0) return "Your account is paid in full";
    char text[64];
    std::snprintf(text, sizeof text, "The total payment of %10s is DUE", money_text(total).c_str());
    return text;
}

std::string joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems) text += problem + "\n";
    return text;
}

class BusinessYearRun {
  public:
    BusinessYearRun(int customers, std::uint64_t seed)
        : year_(customers, seed), kills_(seed ^ 0x9e3779b97f4a7c15ULL) {
        year_.write_opening(folder_.path());
        testing::write_host_file(folder_ / "MAIN.HLP",
                                 testing::read_host_file(VARN_BUILD_DIR "/MAIN.HLP"));
    }

    void run_month(const BusinessMonth& month, bool last) {
        year_.write_configuration(folder_.path(), month);
        MonthWork work{.month = month, .lines = year_.post(month), .late_lines = {}};
        const std::map<std::int32_t, std::int32_t> bills = year_.bill(month);
        if (!last) year_.close(month);
        if (month.late_payments) work.late_lines = year_.post(month, true);

        const std::vector<Step> steps = steps_of(month, last);
        const Kill kill = choose_kill(steps);
        const std::string printer_file = folder_ / ("bills-" + std::to_string(month.date.year) +
                                                    "-" + std::to_string(month.date.month));
        const std::size_t done = run_killed(work, steps, kill, printer_file);
        std::cout << month.date_text(month.date.day) << ": killed in the "
                  << step_name(steps[kill.step]) << " at file operation " << kill.operation
                  << " of about " << length_of(steps[kill.step]) << "; " << done
                  << " steps had finished\n";
        finish(work, steps, done, printer_file);
        check(month, bills, printer_file);
    }

  private:
    Kill choose_kill(const std::vector<Step>& steps) {
        Kill kill;
        kill.step = static_cast<std::size_t>(kills_() % steps.size());
        kill.operation =
            1 +
            static_cast<long>(kills_() % static_cast<std::uint64_t>(length_of(steps[kill.step])));
        return kill;
    }

    // Operations the step took when last run whole; before that a guess.
    long length_of(Step step) const {
        const auto found = lengths_.find(step);
        return found != lengths_.end() ? found->second : 10L * year_.customers();
    }

    // Runs the month in a child killed as chosen; how many steps it finished.
    std::size_t run_killed(const MonthWork& work, const std::vector<Step>& steps, const Kill& kill,
                           const std::string& printer_file) {
        int pipe[2];
        if (::pipe(pipe) != 0) throw std::runtime_error("no pipe");
        std::cout << std::flush;
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipe[0]);
            run_killed_month(folder_.path(), work, steps, kill, printer_file, pipe[1]);
        }
        ::close(pipe[1]);
        int status = 0;
        ::waitpid(child, &status, 0);
        std::size_t done = 0;
        for (long length = 0; ::read(pipe[0], &length, sizeof length) == sizeof length; ++done)
            lengths_[steps[done]] = length;
        ::close(pipe[0]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the program was not killed but ended with status " << status;
        return done;
    }

    // The program started again: its start-up settles, then the step that was cut runs again
    // and the month goes on from there.
    void finish(const MonthWork& work, const std::vector<Step>& steps, std::size_t from,
                const std::string& printer_file) {
        ProgramRun run(folder_.path(), work.month.date, printer_file);
        run.start();
        for (std::size_t i = from; i < steps.size(); ++i) {
            const long before = run.files.operations();
            run_step(run, steps[i], work);
            lengths_[steps[i]] = run.files.operations() - before;
        }
        check_income(run, work.month);
    }

    void check_income(ProgramRun& run, const BusinessMonth& month) {
        const ReportSources sources = report_sources(run.app);
        for (const LedgerKind kind : {LedgerKind::history, LedgerKind::current}) {
            ASSERT_EQ(open_customer_file(run.app), 0);
            QuarterTotals totals;
            add_up_quarters(sources, run.app.customers.file, month.two_digit_year(), kind, totals);
            close_customer_file(run.app);
            const testing::Quarters& expected = kind == LedgerKind::history
                                                    ? year_.history_quarters(month.two_digit_year())
                                                    : year_.current_quarters();
            EXPECT_EQ(totals.received, expected.received)
                << (kind == LedgerKind::history ? "history" : "current month") << " received";
            EXPECT_EQ(totals.taxes, expected.taxes)
                << (kind == LedgerKind::history ? "history" : "current month") << " taxes";
        }
    }

    void check(const BusinessMonth& month, const std::map<std::int32_t, std::int32_t>& bills,
               const std::string& printer_file) {
        const std::string data = folder_ / "$$DATA";
        const std::vector<std::string> differences = year_.differences(data);
        EXPECT_TRUE(differences.empty()) << joined(differences);
        for (const std::string leaf : {"MONTHEND.JNL", "MONTHEND.BAD"})
            EXPECT_FALSE(std::filesystem::exists(data + "/" + leaf)) << leaf;
        for (const auto& file : std::filesystem::directory_iterator(data))
            EXPECT_NE(file.path().extension(), ".$$$") << file.path();
        check_bills(bills, printer_file);
        if (month.december()) check_carried(month);
    }

    // Each bill is a customer's who gets one, shows the total the books give, and has a number
    // above every number before it; every customer who gets a bill got one (twice when a kill
    // cut the run after it: a reprint).
    void check_bills(const std::map<std::int32_t, std::int32_t>& expected,
                     const std::string& printer_file) {
        std::vector<std::string> problems;
        std::map<std::int32_t, int> printed;
        for (const PrintedBill& bill : printed_bills(testing::read_host_file(printer_file))) {
            ++printed[bill.customer];
            const auto total = expected.find(bill.customer);
            if (total == expected.end()) {
                problems.push_back("a bill for customer " + std::to_string(bill.customer));
            } else if (bill.text.find(closing_of(total->second)) == std::string::npos) {
                problems.push_back("customer " + std::to_string(bill.customer) +
                                   "'s bill does not say " + closing_of(total->second));
            }
            if (bill.invoice <= last_invoice_) {
                problems.push_back("invoice " + std::to_string(bill.invoice) + " after " +
                                   std::to_string(last_invoice_));
            }
            last_invoice_ = bill.invoice;
        }
        for (const auto& [customer, total] : expected) {
            if (printed[customer] == 0)
                problems.push_back("no bill for customer " + std::to_string(customer));
        }
        if (problems.size() > 10) problems.resize(10);
        EXPECT_TRUE(problems.empty()) << joined(problems);
    }

    // After December every customer's next year opens with the balance this year ended with.
    void check_carried(const BusinessMonth& month) {
        int wrong = 0;
        for (std::int32_t n = 0; n < year_.customers(); ++n) {
            const std::string ending =
                history_account_file_name(data_path, month.two_digit_year(), n);
            const std::string opening =
                history_account_file_name(data_path, month.next_two_digit_year(), n);
            const std::int32_t ended = last_balance(*files_, ending).cents;
            const std::int32_t opened = last_balance(*files_, opening).cents;
            if (ended != opened && ++wrong <= 10)
                ADD_FAILURE() << "customer " << n << " ended the year at " << ended
                              << " and opens the next at " << opened;
        }
    }

    testing::TempFolder folder_;
    DosNames names_ = testing::folder_drives(folder_.path());
    std::unique_ptr<FileServices> files_ = make_host_file_services(names_);
    BusinessYear year_;
    std::mt19937_64 kills_;
    std::map<Step, long> lengths_;
    long last_invoice_ = 0;
};

TEST(BusinessYear, AYearOfBillsAndMonthEndsKilledOnceAMonthKeepsTheBooks) {
    const auto seed = static_cast<std::uint64_t>(setting("VARN_YEAR_SEED", std::random_device{}()));
    const int customers = static_cast<int>(setting("VARN_YEAR_CUSTOMERS", 1000));
    std::cout << "business year of " << customers << " customers, seed " << seed
              << " (VARN_YEAR_SEED=" << seed << " runs it again)\n";
    SCOPED_TRACE("VARN_YEAR_SEED=" + std::to_string(seed));
    BusinessYearRun year(customers, seed);
    const std::vector<BusinessMonth> months = testing::business_months();
    for (std::size_t m = 0; m < months.size(); ++m) {
        year.run_month(months[m], m + 1 == months.size());
        if (HasFailure()) break;
    }
}

}  // namespace
}  // namespace varn

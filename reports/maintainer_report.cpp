/*
 * Lists customers by maintainer, with monthly charge and past-due balance, totals for each
 * maintainer and a last page of grand totals. gather_maintainer_lines writes one text line for
 * each listed customer to a work file, the system's sort command orders it, and
 * print_maintainer_pages reads the result back. The sorted text is all that the printing half
 * gets, so it finds the maintainer by position and the amounts by their "$" signs. The work file
 * must therefore be complete and closed before the sort runs, and the line's layout must suit both
 * halves.
 */
#include "reports/maintainer_report.h"

#include <array>
#include <memory>

#include "common/money.h"
#include "common/page_driver.h"
#include "common/printer_codes.h"
#include "common/text.h"
#include "customers/customer_access.h"
#include "program/app.h"
#include "records/account_entry.h"
#include "records/customer_file.h"
#include "records/ledger_files.h"

namespace varn {
namespace {

// Both names are repeated inside sort_command and have to change together with it. They carry no
// data path, so they lie in the current directory.
constexpr std::string_view unsorted_name = "insort.dat";
constexpr std::string_view sorted_name = "outsort.dat";
constexpr std::string_view sort_command = "sort <insort.dat >outsort.dat";

constexpr std::string_view wait_notice = "Wait While Maintainer Records are Read and Sorted";
constexpr std::string_view paper_aligned =
    "When you have finished aligning the paper in the printer";
constexpr PopupPlacement paper_aligned_place{.attr = 19};

// Equals the width of the first field in maintainer_line; the grouping compares just these
// characters.
constexpr std::size_t maintainer_key_width = 15;
constexpr std::string_view group_tab_stops = printer_code::horizontal_tab_stops<20, 60, 70>;
constexpr std::string_view stars = "******************************************************";

// The work file is written in pieces of about this size.
constexpr std::size_t gathered_bytes = 64 * 1024;

// Sums in cents. One set is cleared at each change of maintainer, another runs through the whole
// report.
struct Totals {
    std::int32_t charge = 0;
    std::int32_t past_due = 0;
};

// Lines of a text file as a C program reads them with a limit of 84 characters: CR LF reads as
// LF, and a line longer than 83 characters comes in pieces.
class TextLineReader {
  public:
    // No file reads as an empty one.
    explicit TextLineReader(File* file) : file_(file) {}

    // Gives false only when not a single character was left. A line from maintainer_line has 15 +
    // 4 + 40 + 7 + 7 = 73 characters and its line end, read as one, makes 74. Wider fields thus
    // have 9 characters to spare before the line is cut and its rest comes back as a line of its
    // own.
    bool next(std::string& line) {
        line.clear();
        while (line.size() < longest_piece) {
            int byte = take();
            if (byte < 0) break;
            // The CR is already taken when peek looks further, so a CR LF pair split between two
            // blocks is still joined. A CR without LF stays in the line.
            if (byte == '\r' && peek() == '\n') byte = take();
            line += static_cast<char>(byte);
            if (byte == '\n') break;
        }
        return !line.empty();
    }

  private:
    static constexpr std::size_t longest_piece = 83;

    int peek() {
        if (used_ == filled_ && file_ != nullptr) {
            const long got = file_->read(block_.data(), block_.size());
            filled_ = got > 0 ? static_cast<std::size_t>(got) : 0;
            used_ = 0;
        }
        // The cast keeps a byte of 255 apart from the -1 that means end of file, failed read or no
        // file.
        return used_ < filled_ ? static_cast<unsigned char>(block_[used_]) : -1;
    }
    int take() {
        const int byte = peek();
        if (byte >= 0) ++used_;
        return byte;
    }

    File* file_;
    std::array<char, 16 * 1024> block_{};
    std::size_t filled_ = 0;
    std::size_t used_ = 0;
};

// The amounts of a sorted line read back from its money texts: the one after the first "$"
// is the charge; the one after the second counts as past due only when above 0 and not a
// credit (" CR": the reading itself leaves the sign out).
void add_line_amounts(std::string_view line, Totals& group, Totals& grand) {
    const std::size_t charge_at = line.find('$');
    if (charge_at == std::string_view::npos) return;
    const std::int32_t charge = money_text_to_cents(line.substr(charge_at));
    group.charge = add_to_balance(group.charge, charge, 0);
    // Group and grand total always take the same amount together, so the grand total matches the
    // sum of the groups.
    grand.charge = add_to_balance(grand.charge, charge, 0);
    const std::size_t due_at = line.find('$', charge_at + 1);
    if (due_at == std::string_view::npos) return;
    const std::int32_t due = money_text_to_cents(line.substr(due_at));
    // The search for "C" starts at the second "$", so letters in the maintainer's or customer's
    // name cannot make the amount a credit.
    if (due <= 0 || line.find('C', due_at) != std::string_view::npos) return;
    group.past_due = add_to_balance(group.past_due, due, 0);
    grand.past_due = add_to_balance(grand.past_due, due, 0);
}

// "  Maintainer Report for " and the date, right-justified to about the middle of the line
// when short, its first blank replaced by SO for double width.
std::string report_title(std::string_view today) {
    std::string title = "  Maintainer Report for " + std::string(today);
    // The fixed text has 24 characters. With a date of 8 the title has 32, and is set to the right
    // in 32 / 2 + 21 = 37 columns. At 39 characters the width is 40, so the text always fits and
    // its first character is still a blank for SO to replace.
    if (title.size() < 40) title = right_justify(static_cast<int>(title.size() / 2 + 21), title);
    title[0] = printer_code::so;
    return title;
}

struct Layout {
    // Only a reference: the head must outlive the layout.
    const ReportHead& head;
    std::string title;
    std::string column_header;
};

void print_group_head(PageDriver& pages, const Layout& layout) {
    // The page head goes straight to the printer beneath the page driver, so both write to the
    // same stream and their order is kept.
    print_report_page_head(pages.printer(), layout.head.heading);
    pages.print("\r\n%s\r\n\n%s\r\n\n", layout.title.c_str(), layout.column_header.c_str());
    pages.write(group_tab_stops);
}

void print_group_foot(PageDriver& pages, const Totals& totals) {
    // The tabs rely on the stops sent by print_group_head. The form feed ends the page, so the
    // next head starts on a fresh one.
    pages.print("\n\tTotal Dollars\t%s\t%s\f", money_text(totals.charge).c_str(),
                money_text(totals.past_due).c_str());
}

void print_grand_total_page(PageDriver& pages, const Layout& layout, const Totals& grand) {
    print_report_page_head(pages.printer(), layout.head.heading);
    pages.print("%s\r\n\n", layout.title.c_str());
    pages.print("%.*s\n\r", static_cast<int>(stars.size()), stars.data());
    pages.print("This represents a total billing of %s dollars,\n\r",
                money_text(grand.charge).c_str());
    pages.print("and represents a total past due of %s dollars.\n\r",
                money_text(grand.past_due).c_str());
    pages.print("%.*s\f", static_cast<int>(stars.size()), stars.data());
}

// A balance of a ledger file; one that is there but cannot be read counts 0 and is counted.
std::int32_t balance_of(App& app, const std::string& file_name, GatherResult& result) {
    const LedgerBalance balance = last_balance(app.files, file_name);
    // Counts files, not customers: one customer can add two, the current account and the history.
    if (!nothing_left_unread(balance.status)) ++result.unreadable_accounts;
    return balance.cents;
}

bool bills_before(std::string_view before_after) {
    return !before_after.empty() && ascii_upper(before_after[0]) == 'B';
}

bool write_all(File& file, std::string& bytes) {
    // An empty buffer counts as written without a call. The bytes are dropped even after a failed
    // write, so the caller has to stop then instead of trying again.
    const bool written =
        bytes.empty() || file.write(bytes.data(), bytes.size()) == static_cast<long>(bytes.size());
    bytes.clear();
    return written;
}

void tell_unreadable_accounts(Popups& popups, long count) {
    popups.notice_until_key(std::to_string(count) +
                                " account files could not be read.\nTheir customers are "
                                "reported as owing nothing.\nPress any key to Continue.",
                            {.width = 50});
}

void tell_not_written(Popups& popups) {
    popups.notice_until_key(
        "The work file insort.dat could not be written.\nNothing is "
        "printed.\nPress any key to Continue.",
        {.width = 50});
}

}  // namespace

std::int32_t past_due_cents(std::int32_t current, std::int32_t history, std::int32_t monthly_charge,
                            bool bills_before) {
    // The history balance stands in only when the current one is exactly 0; a current credit is
    // kept. With current 0, history 5000 and a monthly charge of 2000 billed before, 3000 cents
    // are past due. A current balance of 500 would give -1500, a credit, while a balance of 0
    // stays 0.
    std::int32_t amount = current == 0 && history > 0 ? history : current;
    if (amount != 0 && bills_before) amount = add_to_balance(amount, 0, monthly_charge);
    return amount;
}

bool is_listed(std::string_view active, std::int32_t current, std::int32_t history) {
    // An inactive customer is listed only while money is owed; a credit alone does not count.
    return active == "Y" || active == "y" || current > 0 || history > 0;
}

std::string maintainer_line(std::int32_t number, const CustomerRecord& record,
                            std::int32_t past_due) {
    // The maintainer comes first so that sorting whole lines brings each maintainer's customers
    // together. Within a group the number sorts as text, so 10 comes before 2. The widths are
    // minimums: a longer text is not cut and pushes the rest to the right.
    return format_text("%-15s%-4ld%-40s%-7s%-7s\r\n", record.maintainer.c_str(),
                       static_cast<long>(number), record.name.c_str(),
                       money_text(record.monthly_charge).c_str(), money_text(past_due).c_str());
}

GatherResult gather_maintainer_lines(App& app, File& lines) {
    GatherResult result;
    CustomerState& customers = app.customers;
    const std::string& data_path = app.configuration.data_path;
    const bool before = bills_before(app.configuration.before_after);
    std::string gathered;
    // read_customer works through the shared state: it takes current_number and fills
    // customers.record. The first failed read ends the loop, and the next one overwrites the
    // record, so each line is built before the number moves on.
    for (customers.current_number = 0; read_customer(app) == 0; ++customers.current_number) {
        const std::int32_t number = customers.current_number;
        // Both balances are read before the customer can be skipped, since is_listed needs them.
        // Unreadable files of customers who are not listed are therefore counted too.
        const std::int32_t current =
            balance_of(app, current_account_file_name(data_path, number), result);
        const std::int32_t history = balance_of(
            app, history_account_file_name(data_path, app.dates.two_digit_year, number), result);
        const CustomerRecord& record = customers.record;
        if (!is_listed(record.active, current, history)) continue;
        gathered += maintainer_line(
            number, record, past_due_cents(current, history, record.monthly_charge, before));
        if (gathered.size() >= gathered_bytes && !write_all(lines, gathered)) {
            result.written = false;
            return result;
        }
    }
    // Writes what is left below the size of a full piece.
    result.written = write_all(lines, gathered);
    return result;
}

void print_maintainer_pages(Printer& printer, File* sorted, const ReportHead& head) {
    const Layout layout{head, report_title(head.today),
                        format_text("%-12s%-42s%-16s%-10s", "Maintainer",
                                    "Customer Number and Name", "Monthly Charge", "Past Due")};
    GatheringPrinter gathered(printer);
    PageDriver pages(gathered, {});
    Totals group;
    Totals grand;
    std::string maintainer;
    bool first = true;
    TextLineReader lines(sorted);
    std::string line;
    while (lines.next(line)) {
        // A line shorter than the key width is its own key; substr from 0 does not fail on it.
        const std::string key = line.substr(0, maintainer_key_width);
        if (first) {
            maintainer = key;
            print_group_head(pages, layout);
            first = false;
        } else if (key != maintainer) {
            // The foot must print before the group is cleared, and the clearing must come before
            // the line's amounts are added below, so that this line counts for the new maintainer.
            print_group_foot(pages, group);
            print_group_head(pages, layout);
            group = {};
            maintainer = key;
        }
        add_line_amounts(line, group, grand);
        // The line brings its own LF; the CR returns the print head to the left margin.
        pages.print("%s\r", line.c_str());
    }
    // The last group has no following key to close it, so its foot is printed here.
    print_group_foot(pages, group);
    print_grand_total_page(pages, layout, grand);
}

MenuOutcome print_maintainer_report(App& app) {
    app.popups.notice(wait_notice, {});
    open_customer_file(app);
    std::unique_ptr<File> unsorted =
        app.files.open(std::string(unsorted_name), OpenMode::work_file);
    if (!unsorted) {
        close_customer_file(app);
        app.popups.remove_notice();
        return MenuOutcome::stay;
    }
    const GatherResult gathered = gather_maintainer_lines(app, *unsorted);
    close_customer_file(app);
    // Closed before the result is judged, whether or not gathering succeeded: the sort needs the
    // finished file, and a failure may show only at closing.
    const bool closed = unsorted->close() == 0;
    // A report that leaves customers out must not pass for the whole one.
    if (!gathered.written || !closed) {
        app.popups.remove_notice();
        tell_not_written(app.popups);
        return MenuOutcome::stay;
    }
    app.commands.run(std::string(sort_command));
    app.popups.remove_notice();
    if (gathered.unreadable_accounts > 0) {
        tell_unreadable_accounts(app.popups, gathered.unreadable_accounts);
    }

    app.popups.message_box(paper_aligned, paper_aligned_place);
    // The file may be missing; a null pointer then reads as an empty list.
    const std::unique_ptr<File> sorted = app.files.open(std::string(sorted_name), OpenMode::read);
    print_maintainer_pages(app.printer, sorted.get(),
                           {.heading = app.configuration_texts.heading, .today = app.dates.today});
    if (sorted) sorted->close();
    app.printer.end_job();
    return MenuOutcome::stay;
}

}  // namespace varn

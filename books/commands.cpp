/*
 * Runs owes, check, tax and export for scripts: results go to out, complaints to err, and the
 * return value is the exit status. owes_command and check_command write while their pass is
 * running, so a late failure leaves lines already written; tax_command and export_command write to
 * out once their work has succeeded. The wording of a finding and of the summary is shared with
 * the check on the screen.
 */
#include "books/commands.h"

#include "books/aging.h"
#include "books/book_check.h"
#include "books/book_export.h"
#include "books/csv.h"
#include "books/sales_tax.h"

namespace varn {
namespace {

constexpr std::string_view no_customer_file =
    "varnbooks: the customer file CUSTOMER.DAT of the data folder cannot be read.\n";

// line is cleared and filled again for each row, so one string serves the whole report. columns
// holds five ages, from this month to over 90 days, in the order of the CSV heading.
void owing_row(std::string& line, std::string_view number, std::string_view name,
               std::string_view maintainer, const std::int32_t balance, const AgeCents& columns) {
    line.clear();
    append_csv_row(line,
                   {number, name, maintainer, decimal_money(balance), decimal_money(columns[0]),
                    decimal_money(columns[1]), decimal_money(columns[2]), decimal_money(columns[3]),
                    decimal_money(columns[4])});
}

}  // namespace

std::string findings_summary(long findings) {
    return std::to_string(findings) + (findings == 1 ? " thing does" : " things do") + " not hold.";
}

std::string finding_place(std::int32_t customer) {
    // A negative number marks a finding about the folder itself; 0 is a customer number like the
    // others.
    return customer < 0 ? "folder" : "customer " + std::to_string(customer);
}

int owes_command(const BookSources& sources, const Output& out, const Output& err) {
    std::string line;
    append_csv_row(line, {"number", "name", "maintainer", "balance", "this month", "1-30 days",
                          "31-60 days", "61-90 days", "over 90 days"});
    out(line);
    OwingTotals totals;
    const OwingPass pass = for_each_owing(sources, [&](const Owing& owing) {
        // Added up while the rows go out, so the total row needs no second pass over the
        // customers.
        totals.add(owing.aging);
        owing_row(line, std::to_string(owing.number), utf8_text(owing.name),
                  utf8_text(owing.maintainer), owing.aging.balance, owing.aging.columns);
        out(line);
    });
    // The heading row is already out by now. The absent total row and status 2 show a script that
    // the report is not whole.
    if (pass.customers.status != CustomerFileStatus::ok) {
        err(no_customer_file);
        return exit_files_failed;
    }
    owing_row(line, "total", "", "", totals.balance, totals.columns);
    out(line);
    // Records left out are a warning: the rows and the total cover the ones that could be read,
    // and the status stays 0.
    if (pass.unreadable_records > 0) {
        err("varnbooks: " + std::to_string(pass.unreadable_records) +
            " customer records cannot be read and are left out; varnbooks check tells which.\n");
    }
    return 0;
}

int check_command(const BookSources& sources, const Output& out, const Output& err) {
    long findings = 0;
    const CheckStatus status = check_books(sources, [&](const Finding& finding) {
        // Counted here because check_books returns a status and no number; the summary needs the
        // count.
        ++findings;
        out(finding_place(finding.customer) + ": " + finding.text + "\n");
    });
    switch (status) {
        case CheckStatus::cannot_read:
            err(no_customer_file);
            return exit_files_failed;
        case CheckStatus::faults_found:
            out(findings_summary(findings) + "\n");
            return exit_faults_found;
        case CheckStatus::sound:
            break;
    }
    out("The books hold.\n");
    return 0;
}

int tax_command(const BookSources& sources, std::string_view from, std::string_view to,
                const Output& out, const Output& err) {
    const std::optional<Month> first = parse_month(from, sources.today);
    const std::optional<Month> last = parse_month(to, sources.today);
    // The same month twice is a period of one month. A period such as 02/94 to 11/93 is turned
    // down before sales_tax is called.
    if (!first || !last || *last < *first) {
        err("varnbooks: a period is two months, the first not after the second: tax 11/93 "
            "02/94\n");
        return exit_files_failed;
    }
    const SalesTax tax = sales_tax(sources, *first, *last);
    if (tax.customers.status != CustomerFileStatus::ok) {
        err(no_customer_file);
        return exit_files_failed;
    }
    out(sales_tax_csv(tax));
    return 0;
}

int export_command(const BookSources& sources, const std::string& folder, std::string_view year,
                   const Output& out, const Output& err) {
    int chosen = sources.today.year;
    if (!year.empty()) {
        // parse_month takes a month with its year, so January is put in front: 93 becomes 01/93.
        // Of the result just the year is used.
        const std::optional<Month> month = parse_month("01/" + std::string(year), sources.today);
        if (!month) {
            err("varnbooks: the year to export is two or four digits: 93, 1993\n");
            return exit_files_failed;
        }
        chosen = month->year;
    }
    const ExportResult result = export_books(sources, folder, chosen);
    // The failures return from the switch, so the file names and counts below are told after a
    // finished export.
    switch (result.status) {
        case ExportStatus::no_customers:
            err(no_customer_file);
            return exit_files_failed;
        case ExportStatus::cannot_read:
            err("varnbooks: " + result.file +
                " cannot be read to its end; nothing was exported.\n");
            return exit_files_failed;
        case ExportStatus::cannot_write:
            err("varnbooks: " + result.file + " cannot be written.\n");
            return exit_files_failed;
        case ExportStatus::written:
            break;
    }
    for (const std::string_view leaf :
         {"customers.csv", "entries.csv", "quarters.csv", "books.xlsx"}) {
        out(export_file_name(folder, leaf) + "\n");
    }
    out(std::to_string(result.customers) + " customers, " + std::to_string(result.entries) +
        " entries of " + std::to_string(chosen) + ".\n");
    return 0;
}

}  // namespace varn

#pragma once
// The maintainer report: for every maintainer the active customers and those who owe money,
// with monthly charge and amount past due, totals per maintainer and for the business. One
// text line per listed customer goes to insort.dat in the current directory, the SORT command
// orders it into outsort.dat (so each maintainer's customers come together), and the sorted
// lines are printed, one maintainer per group of sheets.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/page_head.h"
#include "platform/file_services.h"
#include "platform/printer.h"
#include "records/customer_record.h"
#include "screen/menu.h"

namespace varn {

struct App;

// The current balance, or when it is 0 a history balance above 0; less the monthly charge
// when the business bills before it serves and the amount is not 0. Cents.
std::int32_t past_due_cents(std::int32_t current, std::int32_t history, std::int32_t monthly_charge,
                            bool bills_before);

// Active ("Y" in either case), or owing on the current or the history account.
bool is_listed(std::string_view active, std::int32_t current, std::int32_t history);

// "%-15s%-4ld%-40s%-7s%-7s" of maintainer, customer number, name, the money texts of the monthly
// charge and the past-due amount, ended by CR LF as a line of a text file.
std::string maintainer_line(std::int32_t number, const CustomerRecord& record,
                            std::int32_t past_due);

struct GatherResult {
    bool written = true;           // false when a write to the work file failed
    long unreadable_accounts = 0;  // account files that were there but could not be read
};

// The lines of the listed customers, from customer 0 up to the first that cannot be read, into
// the open work file.
GatherResult gather_maintainer_lines(App& app, File& lines);

// The printout from the open sorted lines (none when there is no sorted file): each
// maintainer's group with its head and its Total Dollars foot, then the grand total page.
void print_maintainer_pages(Printer& printer, File* sorted, const ReportHead& head);

// The menu action.
MenuOutcome print_maintainer_report(App& app);

}  // namespace varn

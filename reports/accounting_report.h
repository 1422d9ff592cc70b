#pragma once
// The accounting report: the current year's history ledger of one customer, or of every
// customer from a chosen one to the last, each customer on sheets of its own numbered from 1.
#include <cstdint>
#include <string>

#include "platform/printer.h"
#include "records/customer_file.h"
#include "reports/report_sources.h"
#include "screen/menu.h"

namespace varn {

struct App;

enum class AccountingRange { one_customer, to_the_last };

// Prints the ledgers of the year's history files from customer first on, over the open
// customer file. Ends at the first customer that cannot be read and gives that read's status
// (outside_file past the last customer), or ok once the one customer is printed.
CustomerFileStatus print_history_ledgers(const ReportSources& sources, CustomerFile& customers,
                                         std::int32_t first, AccountingRange range,
                                         const std::string& year, Printer& printer);

// The question, the report form, the starting customer and the paper; then the printout.
// Stays in the menu it was started from, whatever happens.
MenuOutcome print_accounting_report(App& app);

}  // namespace varn

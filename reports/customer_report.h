#pragma once
// The customer report: the customers in sort-name order, one line each, from the index lines
// alone. CUSTINDX.DAT is sorted into SORTOUT.DAT by the SORT command and split by active flag
// into YESINDX.DAT and NOINDX.DAT, all left in the data directory; each list prints from its
// file, 49 customers a page, each list with its own page numbers.
#include <string_view>

#include "common/page_head.h"
#include "platform/file_services.h"
#include "platform/printer.h"
#include "records/customer_index.h"
#include "screen/menu.h"

namespace varn {

struct App;

enum class SplitResult { done, write_failed };

// The lines of the sorted index whose active character is y or Y to active, n or N to
// inactive, in order; any other line goes nowhere. The lines are written in pieces of many;
// the split stops at the first failed write, and every line split before it is still written
// to its list.
SplitResult split_by_active(IndexLineReader& sorted, File& active, File& inactive);

// One list, kind "Inactive" or "Active", from the open file of index lines.
void print_customer_list(Printer& printer, IndexLineReader& lines, std::string_view kind,
                         const ReportHead& head);

// The menu action.
MenuOutcome print_customer_report(App& app);

}  // namespace varn

#pragma once
// Mailing labels: one address label per customer on continuous label stock, in customer-number
// order after a fresh index rebuild. The printer's page length is one label (6 lines) for the
// run, so each form feed moves the stock on to the next label.
#include <string_view>

#include "common/page_driver.h"
#include "records/customer_index.h"
#include "records/customer_record.h"
#include "reports/customer_choice.h"
#include "screen/menu.h"

namespace varn {

struct App;

// Only the exact upper-case "Y" or "N" counts for the active or the inactive labels.
bool label_wanted(CustomerChoice choice, std::string_view active);

// The name, the street lines (the second only when its first six characters hold more than
// blanks), the city line, then the form feed.
void print_label(PageDriver& pages, const CustomerRecord& record);

// For each line of the open index, in file order: the customer it names read into the record
// in memory, the state's trailing blanks removed, and the label printed when wanted. Stops at
// the first customer that cannot be read.
void print_wanted_labels(App& app, IndexLineReader& index, CustomerChoice choice,
                         PageDriver& pages);

// The menu action.
MenuOutcome print_labels(App& app);

}  // namespace varn

#pragma once
// The customer index kept in step with the customer file from the context: a customer's line
// written after an add or a change, and INDXSRTD sorted again.
#include <string>

namespace varn {

struct App;

// The current customer's line from the record in memory, written at its place in
// CUSTINDX.DAT, then INDXSRTD made again. 0, or -1 after E1009 when the line could not be
// placed; a failed write shows E1008 and still sorts. A failed sort is told in a notice.
int write_index_line(App& app);

// Runs a SORT command line that makes INDXSRTD; a failed sort is told in a notice that says
// how to make the index whole again.
void sort_customer_index(App& app, const std::string& command_line);

}  // namespace varn

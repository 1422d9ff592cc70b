#pragma once
// The customer index CUSTINDX.DAT (one 76-byte line per customer, line n at byte n x 76) and its
// copy sorted by sort name, INDXSRTD in the current directory, which the selection by first
// letter reads. The SORT command orders it; the program never sorts itself.
#include "customers/index_line.h"

namespace varn {

struct App;
class FileServices;

// The current customer's line from the record in memory, written at its place in
// CUSTINDX.DAT (created when missing, never emptied), then INDXSRTD made again. 0, or -1 after
// E1009 when the line could not be placed; a failed write shows E1008 and still sorts.
int write_index_line(App& app);

// The menu action: CUSTINDX.DAT written anew from every customer up to the first that cannot
// be read, INDXSRTD made again and the main screen redrawn. Returns 0.
int build_customer_index(App& app);

// The lists of the sort names of INDXSRTD that begin with letter (case ignored), in file
// order, at most max_names_per_letter of them. 0, or -1 when none was found or INDXSRTD cannot
// be read.
int collect_names_by_letter(FileServices& files, char letter, NameLists& lists);

}  // namespace varn

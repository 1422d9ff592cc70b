#pragma once
// The actions of the books as commands for scripts: the report on standard output, a
// complaint on standard error, and the exit status.
#include <functional>
#include <string>
#include <string_view>

#include "books/book_sources.h"

namespace varn {

using Output = std::function<void(std::string_view)>;

// The statuses of the commands besides 0: the check found something; the files could not be
// read or written, or the words of the command are wrong (2, as common/program_options has it).
constexpr int exit_faults_found = 1;
constexpr int exit_files_failed = 2;

// The CSV of who owes what, in customer number order, with a totals row.
int owes_command(const BookSources& sources, const Output& out, const Output& err);
// One line per finding, then a line that sums up.
int check_command(const BookSources& sources, const Output& out, const Output& err);
// The CSV of the sales tax from month to month ("11/93" "02/94").
int tax_command(const BookSources& sources, std::string_view from, std::string_view to,
                const Output& out, const Output& err);
// The export into the folder, of the year given ("93", "1993"; the current one when empty); one
// line per file written.
int export_command(const BookSources& sources, const std::string& folder, std::string_view year,
                   const Output& out, const Output& err);

// The customer-number text of a finding: "customer 12", or "folder" for the folder's own.
std::string finding_place(std::int32_t customer);
// The line that ends a check with findings: "1 thing does not hold.", "3 things do not hold."
std::string findings_summary(long findings);

}  // namespace varn

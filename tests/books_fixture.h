#pragma once
// What the tests of the books share: the report test context with a service message, the
// customers and their ledgers written as bytes, the sorted index the selection reads, and the
// sources the books read from.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "books/book_sources.h"
#include "records/index_line.h"
#include "testing/report_fixture.h"

namespace varn::testing {

struct BooksTestApp : ReportTestApp {
    explicit BooksTestApp(Date date = {1993, 3, 15}) {
        clock = FixedClock(date);
        app.dates = date_parts(clock);
        app.configuration.service_message = "Pool Service";
        app.configuration.before_after = "A";
    }

    BookSources sources() { return book_sources(app); }

    // CUSTOMER.DAT and INDXSRTD (in sort-name order, as SORT leaves it) of the records.
    void write_books_customers(const std::vector<CustomerRecord>& records) {
        write_customers(records);
        std::vector<std::pair<std::string, std::string>> lines;
        for (std::size_t n = 0; n < records.size(); ++n) {
            lines.emplace_back(records[n].sort_name,
                               line_of(static_cast<std::int32_t>(n), records[n]));
        }
        std::sort(lines.begin(), lines.end());
        std::string index;
        for (const auto& line : lines) index += line.second;
        write_host_file(sorted_path(), index);
    }
    void write_history(std::int32_t number, const std::vector<AccountEntry>& entries,
                       const std::string& year = "93") {
        write(history_account_file_name("", year, number), entries);
    }
    void write_current(std::int32_t number, const std::vector<AccountEntry>& entries) {
        write(current_account_file_name("", number), entries);
    }
};

// An entry with its due, taxed or not.
inline AccountEntry charge(const std::string& date, const std::string& description,
                           std::int32_t billed, std::int32_t due, const std::string& taxed = "N") {
    return entry(date, description, billed, 0, due, taxed);
}
inline AccountEntry payment(const std::string& date, std::int32_t paid, std::int32_t due) {
    return entry(date, "Payment", 0, paid, due);
}
// The entry that opens the 1993 history with the balance of 1992.
inline AccountEntry carried(std::int32_t due, const std::string& date = "01/01/93",
                            const std::string& from = "92") {
    return entry(date, "Balance carried forward from " + from, 0, 0, due);
}

}  // namespace varn::testing

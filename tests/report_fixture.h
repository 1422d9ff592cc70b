#pragma once
// What the report tests share: the ledger test context with a business to head the pages, and
// customers given with the fields the reports print.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/ledger_fixture.h"

namespace varn::testing {

struct ReportTestApp : LedgerTestApp {
    ReportTestApp() {
        set_acme_business(app.configuration);
        app.configuration_texts = build_configuration_texts(app.configuration);
        app.dates = date_parts(clock);
        app.history_year = app.dates.two_digit_year;
    }

    void write_customers(const std::vector<CustomerRecord>& records) const {
        write_host_file(customer_path(), file_of(records));
    }
};

// A customer with an address and a maintainer.
inline CustomerRecord addressed(const std::string& name, const std::string& active,
                                const std::string& street2 = "",
                                const std::string& maintainer = "") {
    CustomerRecord record = customer(name, active);
    record.name = name;
    record.street2 = street2;
    record.city = "Springfield";
    record.state = "IL";
    record.zip = "62704";
    record.maintainer = maintainer;
    return record;
}

}  // namespace varn::testing

#pragma once
// What the report tests share: the ledger test context, whose sample business heads the pages,
// and the customer file written from records with the fields the reports print, and opened as
// the ledger reports open it.
#include <cstdint>
#include <string>
#include <vector>

#include "records/customer_file.h"
#include "records/customer_record.h"
#include "testing/ledger_fixture.h"

namespace varn::testing {

inline constexpr std::size_t fingerprint_offset = 434;

struct ReportTestApp : LedgerTestApp {
    ReportTestApp() {
        app.dates = date_parts(clock);
        app.history_year = app.dates.two_digit_year;
    }

    // The customer file, and the last customer number start-up takes from it.
    void write_customers(const std::vector<CustomerRecord>& records) {
        write_host_file(customer_path(), file_of(records));
        app.customers.last_number = static_cast<std::int32_t>(records.size()) - 1;
    }

    // The same with the last record's fingerprint wrong.
    void write_customers_damaged_last(const std::vector<CustomerRecord>& records) {
        write_customers(records);
        std::string file = file_of(records);
        file[file.size() - customer_record_size + fingerprint_offset] = 0;
        write_host_file(customer_path(), file);
    }

    // The customer file opened as the ledger reports open it, so their printouts run without
    // a screen.
    CustomerFile& open_customers() {
        customers.open(dos_name("CUSTOMER.DAT"), CustomerAccess::update);
        return customers;
    }

    CustomerFile customers{files};
};

// A customer with an address and a maintainer.
inline CustomerRecord addressed(const std::string& name, const std::string& active = "Y",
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

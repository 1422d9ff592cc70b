#pragma once
// What the report tests share: the ledger test context with the heading lines of a business,
// customers written with their addresses, and the printed bytes.
#include <string>
#include <vector>

#include "customers/customer_file.h"
#include "customers/customer_record.h"
#include "tests/ledger_fixture.h"

namespace varn::testing {

inline CustomerRecord addressed(const std::string& sort_name, const std::string& street2 = "",
                                const std::string& country = "") {
    CustomerRecord record = customer(sort_name);
    record.street2 = street2;
    record.city = "Tampa";
    record.state = "FL";
    record.zip = "33601";
    record.country = country;
    return record;
}

inline constexpr std::size_t fingerprint_offset = 434;

struct ReportTestApp : LedgerTestApp {
    ReportTestApp() {
        app.configuration_texts.heading = {"Blue Water Pools", "12 Harbor Road", "",
                                           "Tampa, FL 33602", "(813) 555-0199"};
        app.dates = date_parts(clock);
    }

    // The customer file, and the last customer number start-up takes from it.
    void add(const std::vector<CustomerRecord>& records) {
        write_host_file(customer_path(), file_of(records));
        app.customers.last_number = static_cast<std::int32_t>(records.size()) - 1;
    }

    // The last record's fingerprint wrong.
    void add_with_damaged_last(const std::vector<CustomerRecord>& records) {
        add(records);
        std::string file = file_of(records);
        file[file.size() - customer_record_size + fingerprint_offset] = 0;
        write_host_file(customer_path(), file);
    }

    // The customer file opened as the reports open it, for the printouts run without a screen.
    CustomerFile& open_customers() {
        customers.open(dos_name("CUSTOMER.DAT"), CustomerAccess::update);
        return customers;
    }

    CustomerFile customers{files};
};

}  // namespace varn::testing

/*
 * Builds the sample configuration, customers and ledgers as in-memory records, then encodes them
 * into the files of one folder. The writer calls the three builders afresh and keeps nothing
 * between calls, so the values written down here alone decide what lands on disk. A customer's
 * place in the list is its number, which ties together its record, its index line and the names of
 * its ledger files.
 */
#include "testing/sample_business.h"

#include <filesystem>

#include "records/index_line.h"
#include "testing/temp_folder.h"

namespace varn::testing {

ConfigurationRecord sample_business() {
    ConfigurationRecord business;
    business.business_name = "Acme Pool Care";
    business.business_street1 = "123 Main Street";
    business.business_city = "Springfield";
    business.business_state = "IL";
    business.business_zip = "62701";
    business.business_telephone = "(217) 555-0100";
    business.service_message = "Pool Care";
    business.sales_tax_rate = 0.06f;
    business.due_day = "15";
    business.diskette_drive = "A";
    business.before_after = "A";
    business.program_path = "C:\\";
    business.data_path = "C:\\$$DATA\\";
    return business;
}

namespace {

// As the customer form leaves a record it stores.
CustomerRecord sample_customer(const std::string& name, const std::string& sort_name,
                               const std::string& active, const std::string& street,
                               const std::string& zip, std::int32_t monthly_charge) {
    // Fields not assigned below keep what cleared_customer gives them. The trim comes last, since
    // it has to work on the values assigned here.
    CustomerRecord record = cleared_customer();
    record.name = name;
    record.sort_name = sort_name;
    record.active = active;
    record.street1 = street;
    record.city = "Springfield";
    record.state = "IL";
    record.zip = zip;
    record.monthly_charge = monthly_charge;
    trim_customer_fields(record);
    return record;
}

}  // namespace

// The order is the numbering: the first is customer 0, whose ledgers sample_ledgers names. Putting
// a customer in front would hand those ledgers to someone else, so new ones go at the end.
std::vector<CustomerRecord> sample_customers() {
    return {sample_customer("John Smith", "Smith John", "Y", "42 Elm Street", "62704", 4500),
            sample_customer("Mary Jones", "Jones Mary", "Y", "7 Oak Road", "62701", 4500),
            sample_customer("Adams Lawn Care", "Adams Bo", "N", "9 Pine Court", "62702", 0)};
}

// Amounts are in cents: 1000 billed in the history file is the 10.00 that the payment in the
// current file settles.
std::vector<SampleLedger> sample_ledgers() {
    return {{"93000000.HIS",
             {{.date = "02/28/93",
               .description = "Monthly Pool Care for FEB",
               .billed = 1000,
               .due = 1000}}},
            {"000000.CUR", {{.date = "03/02/93", .description = "Payment", .paid = 1000}}}};
}

void write_sample_business(const std::string& folder) {
    const std::string data = folder + "/$$DATA";
    // Creates folder itself too when it is missing, so this has to come before the configuration
    // is written there. Folders that already exist are no error.
    std::filesystem::create_directories(data);
    const ConfigurationBytes configuration = encode_configuration(sample_business());
    write_host_file(folder + "/$CMIZER.DAT",
                    std::string(configuration.begin(), configuration.end()));
    std::string customers;
    std::string index;
    std::int32_t number = 0;
    for (const CustomerRecord& record : sample_customers()) {
        const CustomerImage image = encode_customer(record);
        customers.append(image.begin(), image.end());
        // The numbers run 0, 1, 2 in the same pass that appends the records, so index line n
        // describes record n.
        const IndexLine line = build_index_line(number++, record).value();
        index.append(line.begin(), line.end());
    }
    write_host_file(data + "/CUSTOMER.DAT", customers);
    write_host_file(data + "/CUSTINDX.DAT", index);
    for (const SampleLedger& ledger : sample_ledgers()) {
        write_host_file(data + "/" + ledger.leaf, ledger_bytes(ledger.entries));
    }
}

}  // namespace varn::testing

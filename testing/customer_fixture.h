#pragma once
// The test context working for the sample business, its data directory C:\$$DATA\ made, and
// what the customer tests share.
#include <filesystem>
#include <string>
#include <vector>

#include "program/configuration.h"
#include "records/customer_record.h"
#include "records/index_line.h"
#include "testing/app_fixture.h"
#include "testing/sample_business.h"

namespace varn::testing {

// How many of the screens seen held the text on one of their rows.
inline int screens_with(const WatchedKeys& keys, const std::string& text) {
    int count = 0;
    for (const auto& rows : keys.seen()) {
        for (const std::string& row : rows) {
            if (row.find(text) != std::string::npos) {
                ++count;
                break;
            }
        }
    }
    return count;
}

// The first row of each failure message, as the failure box shows it.
inline const std::string e1005_row = "E1005";
inline const std::string e1007_row = "E1007";
inline const std::string e1008_row = "E1008 Attempting to write an index record";
inline const std::string e1009_row = "E1009";
inline const std::string e1011_row = "E1011";
inline const std::string e1015_row = "E1015";

struct CustomerTestApp : TestApp {
    CustomerTestApp() {
        app.configuration = sample_business();
        app.configuration_texts = build_configuration_texts(app.configuration);
        std::filesystem::create_directory(data_folder());
    }

    std::string data_folder() const { return folder / "$$DATA"; }
    std::string customer_path() const { return folder / "$$DATA/CUSTOMER.DAT"; }
    std::string index_path() const { return folder / "$$DATA/CUSTINDX.DAT"; }
    // The sort writes "indxsrtd" or "INDXSRTD", whichever exists; both are one DOS file.
    std::string sorted_path() const { return names.host_path("INDXSRTD"); }
};

// A record as the form leaves it after trimming: the texts given, the rest empty.
inline CustomerRecord customer(const std::string& sort_name, const std::string& active = "Y",
                               const std::string& telephone = "555-0100") {
    CustomerRecord record;
    record.name = sort_name + " Pools";
    record.sort_name = sort_name;
    record.active = active;
    record.street1 = "1 Main Street";
    record.telephone = telephone;
    record.monthly_charge = 4500;
    record.fingerprint = customer_fingerprint;
    return record;
}

inline std::string image_bytes(const CustomerRecord& record) {
    const CustomerImage image = encode_customer(record);
    return std::string(image.begin(), image.end());
}

inline std::string file_of(const std::vector<CustomerRecord>& records) {
    std::string bytes;
    for (const CustomerRecord& record : records) bytes += image_bytes(record);
    return bytes;
}

// The bytes of customer n in a CUSTOMER.DAT image.
inline std::string record_bytes(const std::string& file, std::size_t n) {
    return file.substr(n * customer_record_size, customer_record_size);
}

// The index line of customer n as the text of a file.
inline std::string line_of(std::int32_t number, const CustomerRecord& record) {
    const IndexLine line = build_index_line(number, record).value();
    return std::string(line.begin(), line.end());
}

// The sort names of a file of index lines, in file order.
inline std::vector<std::string> sort_names(const std::string& file) {
    std::vector<std::string> names;
    for (std::size_t at = 0; at + index_line_size <= file.size(); at += index_line_size) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data() + at);
        names.emplace_back(parse_index_line({bytes, index_line_size}).sort_name);
    }
    return names;
}

}  // namespace varn::testing

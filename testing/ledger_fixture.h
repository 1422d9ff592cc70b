#pragma once
// What the ledger tests share: account files written and read as bytes in the test context's
// data directory C:\$$DATA\.
#include <cstdint>
#include <string>
#include <vector>

#include "common/dates.h"
#include "program/configuration.h"
#include "records/account_entry.h"
#include "records/ledger_files.h"
#include "screen/keys.h"
#include "testing/customer_fixture.h"

namespace varn::testing {

inline AccountEntry entry(const std::string& date, const std::string& description,
                          std::int32_t billed, std::int32_t paid, std::int32_t due = 0,
                          const std::string& tax_flag = "N") {
    return {.date = date,
            .description = description,
            .billed = billed,
            .paid = paid,
            .due = due,
            .tax_flag = tax_flag};
}

inline std::vector<AccountEntry> ledger_entries(const std::string& bytes) {
    std::vector<AccountEntry> entries;
    for (std::size_t at = 0; at + account_entry_size <= bytes.size(); at += account_entry_size) {
        const auto* image = reinterpret_cast<const std::uint8_t*>(bytes.data() + at);
        decode_entry({image, account_entry_size}, entries.emplace_back());
    }
    return entries;
}

// n charges of 100 cents, dated and numbered, each due the running balance.
inline std::vector<AccountEntry> charges(int n) {
    std::vector<AccountEntry> entries;
    for (int i = 0; i < n; ++i)
        entries.push_back(entry("03/01/93", "Charge " + std::to_string(i), 100, 0, 100 * (i + 1)));
    return entries;
}

// Keys of the customer selection: a number typed over the 0 it starts with, or a quit.
inline void choose_number(ScriptedKeys& keys, std::int32_t number) {
    keys.type(std::to_string(number));
    keys.press(key::esc);
}

inline void quit_selection(ScriptedKeys& keys) {
    keys.press({key::down, key::down, 'y', key::esc});
}

// The screen row of line k of a ledger page: the single frame at row 3, the lines from form
// row 7; and the column of a form column.
constexpr int ledger_row(int k) {
    return 4 + 7 + k;
}
constexpr int ledger_column(int column) {
    return 2 + column;
}

struct LedgerTestApp : CustomerTestApp {
    static constexpr const char* data_path = "C:\\$$DATA\\";

    std::string dos_name(const std::string& leaf) const { return data_path + leaf; }
    std::string host(const std::string& leaf) const { return data_folder() + "/" + leaf; }
    void write(const std::string& leaf, const std::vector<AccountEntry>& entries) const {
        write_host_file(host(leaf), ledger_bytes(entries));
    }
    std::vector<AccountEntry> read(const std::string& leaf) const {
        return ledger_entries(read_host_file(host(leaf)));
    }
    // Customers 0 to n - 1 in CUSTOMER.DAT and the history year 93.
    void add_customers(int n) {
        std::vector<CustomerRecord> records;
        for (int i = 0; i < n; ++i) records.push_back(customer("Adams " + std::to_string(i)));
        write_host_file(customer_path(), file_of(records));
        app.history_year = "93";
        app.dates = date_parts(clock);
    }
};

}  // namespace varn::testing

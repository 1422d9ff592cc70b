#pragma once
// The business the tests, the benchmarks and the end-to-end runs work for, written down once:
// Acme Pool Care's configuration, three customers (two billed every month, one inactive) and
// the ledgers of the first. tests/e2e/lib.sh writes it into a run's folder through the
// varnfixtures program, so a C++ test and a run of the real program print from the same files.
#include <string>
#include <vector>

#include "program/configuration.h"
#include "records/account_entry.h"
#include "records/customer_record.h"

namespace varn::testing {

// Its data in C:\$$DATA\, the programs in C:\ (the folder the program starts in).
ConfigurationRecord sample_business();

std::vector<CustomerRecord> sample_customers();

struct SampleLedger {
    std::string leaf;  // in the data folder: "93000000.HIS", "000000.CUR"
    std::vector<AccountEntry> entries;
};
// Customer 0 owed 10.00 at the end of February and paid it on March 2, 1993.
std::vector<SampleLedger> sample_ledgers();

// $CMIZER.DAT in folder, and $$DATA/ beside it with CUSTOMER.DAT, CUSTINDX.DAT and the ledgers.
void write_sample_business(const std::string& folder);

}  // namespace varn::testing

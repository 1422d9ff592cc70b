#include "books/book_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "books_fixture.h"
#include "records/month_end_close.h"

namespace varn {
namespace {

using testing::addressed;
using testing::BooksTestApp;
using testing::charge;
using testing::entry;
using testing::payment;
using testing::read_host_file;
using testing::write_host_file;

std::vector<Finding> findings_of(BooksTestApp& t, CheckStatus* status = nullptr) {
    std::vector<Finding> found;
    const CheckStatus result =
        check_books(t.sources(), [&found](const Finding& finding) { found.push_back(finding); });
    if (status != nullptr) *status = result;
    return found;
}

// Every file of the folder and its bytes, to show that the check changes nothing.
std::map<std::string, std::string> folder_bytes(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files[entry.path().string()] = read_host_file(entry.path());
    }
    return files;
}

// Two active customers billed every month to March 1993 and paying, as the bills and the
// month end leave them.
void write_sound_books(BooksTestApp& t, const std::string& jan, const std::string& feb,
                       const std::string& mar) {
    t.write_books_customers({addressed("Adams Bo"), addressed("Brown Al")});
    for (std::int32_t n = 0; n < 2; ++n) {
        t.write_history(n, {testing::carried(1000), charge("01/05/93", jan, 4500, 5500),
                            payment("01/20/93", 5500, 0), charge("02/05/93", feb, 4500, 4500),
                            entry("02/06/93", "Called about the gate", 0, 0, 0)});
        t.write_current(n, {charge("03/05/93", mar, 4500, 9000)});
    }
}

TEST(CheckBooks, FindsNothingInSoundBooks) {
    BooksTestApp after;
    write_sound_books(after, "Monthly Pool Service for JAN", "Monthly Pool Service for FEB",
                      "Monthly Pool Service for MAR");
    CheckStatus status{};
    EXPECT_TRUE(findings_of(after, &status).empty());
    EXPECT_EQ(status, CheckStatus::sound);

    // Billing before the service, each month's charge is for the month after.
    BooksTestApp before;
    before.app.configuration.before_after = "b";
    write_sound_books(before, "Monthly Pool Service for FEB", "Monthly Pool Service for MAR",
                      "Monthly Pool Service for APR");
    EXPECT_TRUE(findings_of(before, &status).empty());
    EXPECT_EQ(status, CheckStatus::sound);
}

TEST(CheckBooks, FindsEachKindOfFaultInDamagedBooks) {
    BooksTestApp t;
    write_sound_books(t, "Monthly Pool Service for JAN", "Monthly Pool Service for FEB",
                      "Monthly Pool Service for MAR");
    std::vector<CustomerRecord> records = {addressed("Adams Bo"), addressed("Brown Al"),
                                           addressed("Cole Cy"), addressed("Dunn Di")};
    t.write_books_customers(records);
    // Brown Al renamed after the index was sorted: the selection by letter cannot find him.
    records[1].sort_name = "Zane Al";
    std::string customers = testing::file_of(records);
    customers[3 * customer_record_size + testing::fingerprint_offset] = 0;  // Dunn Di damaged
    write_host_file(t.customer_path(), customers + std::string(100, 'x'));
    // Adams Bo: February's charge due 95.00 where the entries make it 45.00; the payment after
    // it holds from the due it stores.
    t.write_history(
        0, {testing::carried(1000), charge("01/05/93", "Monthly Pool Service for JAN", 4500, 5500),
            payment("01/20/93", 5500, 0),
            charge("02/05/93", "Monthly Pool Service for FEB", 4500, 9500),
            payment("02/21/93", 9500, 0)});
    t.write_current(0, {});
    // Zane Al (Brown): January's charge twice, February's missing.
    t.write_history(1, {charge("01/05/93", "Monthly Pool Service for JAN", 4500, 4500),
                        charge("01/06/93", "Monthly Pool Service for JAN", 4500, 9000)});
    t.write_current(1, {});
    // Cole Cy: an entry with another fingerprint, and 20 stray bytes after the last entry.
    std::string cole =
        ledger_bytes({charge("01/05/93", "Monthly Pool Service for JAN", 4500, 4500),
                      charge("02/05/93", "Monthly Pool Service for FEB", 4500, 9000)});
    cole[account_entry_size + 60] = 0;
    write_host_file(t.host(history_account_file_name("", "93", 2)), cole + std::string(20, '\0'));
    write_host_file(t.host("000007.CUR"), "");
    write_host_file(t.host("92000009.HIS"), "");
    write_host_file(t.host(month_end_journal_name("")), "93 0 0 0 0\n");
    const auto before = folder_bytes(t.folder.path());

    CheckStatus status{};
    const std::vector<Finding> found = findings_of(t, &status);
    EXPECT_EQ(status, CheckStatus::faults_found);
    std::vector<std::pair<FaultKind, std::int32_t>> kinds;
    for (const Finding& finding : found) kinds.emplace_back(finding.kind, finding.customer);
    EXPECT_EQ(kinds, (std::vector<std::pair<FaultKind, std::int32_t>>{
                         {FaultKind::journal_present, -1},
                         {FaultKind::customer_file_not_whole, -1},
                         {FaultKind::ledger_without_customer, 7},
                         {FaultKind::ledger_without_customer, 9},
                         {FaultKind::due_not_running, 0},
                         {FaultKind::not_in_index, 1},
                         {FaultKind::charge_twice, 1},
                         {FaultKind::charge_missing, 1},
                         {FaultKind::ledger_not_whole, 2},
                         {FaultKind::ledger_fingerprint, 2},
                         {FaultKind::customer_unreadable, 3},
                     }));
    EXPECT_EQ(found[4].text,
              "93000000.HIS entry 4 (02/05/93 Monthly Pool Service for FEB) is due $95.00; the "
              "entries before it make it $45.00.");
    EXPECT_EQ(folder_bytes(t.folder.path()), before);
}

// The files of numbers beyond the last customer, found by their names in whatever case, told
// as a sorted listing would: the current files, then the history files of any year, by name.
// Files of customers there are, folders, and names of another shape are no finding.
TEST(CheckBooks, LedgerFilesOfNoCustomerAreFoundByTheirNames) {
    BooksTestApp t;
    write_sound_books(t, "Monthly Pool Service for JAN", "Monthly Pool Service for FEB",
                      "Monthly Pool Service for MAR");
    for (const char* stray : {"000012.CUR", "000003.cur", "94000002.HIS", "91000005.his"}) {
        write_host_file(t.host(stray), "");
    }
    for (const char* other :
         {"92000001.HIS", "00001.CUR", "00000A.CUR", "000004.CURX", "000002.TXT", "9300002.HIS"}) {
        write_host_file(t.host(other), "");
    }
    std::filesystem::create_directory(t.host("000009.CUR"));
    const std::vector<Finding> found = findings_of(t);
    std::vector<std::pair<std::int32_t, std::string>> told;
    for (const Finding& finding : found) {
        EXPECT_EQ(finding.kind, FaultKind::ledger_without_customer) << finding.text;
        told.emplace_back(finding.customer, finding.text);
    }
    const auto text = [](const char* name, int number) {
        return std::string(name) + " is the ledger of customer " + std::to_string(number) +
               ", whom the customer file does not have.";
    };
    EXPECT_EQ(told, (std::vector<std::pair<std::int32_t, std::string>>{
                        {3, text("000003.cur", 3)},
                        {12, text("000012.CUR", 12)},
                        {5, text("91000005.his", 5)},
                        {2, text("94000002.HIS", 2)},
                    }));
}

TEST(CheckBooks, ToldWhenTheFilesCannotBeRead) {
    BooksTestApp t;
    CheckStatus status{};
    EXPECT_TRUE(findings_of(t, &status).empty());  // no CUSTOMER.DAT
    EXPECT_EQ(status, CheckStatus::cannot_read);
    EXPECT_FALSE(std::filesystem::exists(t.customer_path()));  // and none was made

    t.write_customers({addressed("Adams Bo")});  // no INDXSRTD
    const std::vector<Finding> found = findings_of(t, &status);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].kind, FaultKind::not_in_index);
    EXPECT_EQ(found[0].customer, -1);
}

}  // namespace
}  // namespace varn

// The check of the register of the bills kept: gaps and doubles in the invoice numbers, taken
// round from 99999 to 10001, and lines or bytes that are not as they were kept.
#include "books/register_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "books_fixture.h"
#include "records/bill_archive.h"

namespace varn {
namespace {

using testing::BooksTestApp;
using testing::read_host_file;
using testing::write_host_file;

struct RegisterTestApp : BooksTestApp {
    // One bill of "bill N\f" for each number, customer n for the n-th, kept in order.
    void keep(const std::vector<std::int32_t>& invoices) {
        BillArchive archive(files, data_path, "9303");
        for (std::size_t n = 0; n < invoices.size(); ++n) {
            const std::string bytes = "bill " + std::to_string(invoices[n]) + "\f";
            ASSERT_EQ(archive.keep(bytes, {.invoice = invoices[n],
                                           .customer = static_cast<std::int32_t>(n),
                                           .date = "03/15/93",
                                           .total = 100}),
                      ArchiveStatus::ok);
        }
    }
    std::vector<std::string> findings() {
        std::vector<std::string> texts;
        check_bill_register(sources(), [&](const Finding& finding) {
            texts.push_back(std::to_string(static_cast<int>(finding.kind)) + " " +
                            std::to_string(finding.customer) + " " + finding.text);
        });
        return texts;
    }
};

std::string finding(FaultKind kind, std::int32_t customer, const std::string& text) {
    return std::to_string(static_cast<int>(kind)) + " " + std::to_string(customer) + " " + text;
}

std::string gap(const std::string& numbers) {
    return finding(FaultKind::invoice_gap, -1,
                   numbers + " no bill in BILLS.REG: taken, and no bill kept for them.");
}

std::string twice(std::int32_t customer, std::int32_t number, int first, int second) {
    return finding(FaultKind::invoice_twice, customer,
                   "Invoice number " + std::to_string(number) +
                       " is on two bills of BILLS.REG, lines " + std::to_string(first) + " and " +
                       std::to_string(second) + ".");
}

TEST(RegisterCheck, GapsAndDoublesInTheInvoiceNumbers) {
    const struct {
        const char* what;
        std::vector<std::int32_t> invoices;
        std::vector<std::string> found;
    } cases[] = {
        {"in a row", {10001, 10002, 10003}, {}},
        {"one missing", {10001, 10003}, {gap("Invoice number 10002 has")}},
        {"two missing", {10041, 10044}, {gap("Invoice numbers 10042 to 10043 have")}},
        {"round from 99999", {99998, 99999, 10001}, {}},
        {"10001 missing after 99999", {99999, 10002}, {gap("Invoice number 10001 has")}},
        {"missing across the turn", {99998, 10002}, {gap("Invoice numbers 99999 to 10001 have")}},
        {"the same number again", {10001, 10002, 10002}, {twice(2, 10002, 2, 3)}},
        {"an earlier number again", {10001, 10002, 10001}, {twice(2, 10001, 1, 3)}},
        // Two runs that got the same numbers, as INVOCNUM.DAT put back from a backup gives.
        {"a run over again",
         {10001, 10002, 10001, 10002},
         {twice(2, 10001, 1, 3), twice(3, 10002, 2, 4)}},
        {"a number before the turn again after it", {99999, 10001, 99999}, {twice(2, 99999, 1, 3)}},
        {"numbers outside 10001 to 99999 are passed over", {10001, 5, 10002}, {}},
    };
    for (const auto& c : cases) {
        RegisterTestApp t;
        t.keep(c.invoices);
        EXPECT_EQ(t.findings(), c.found) << c.what;
    }
}

TEST(RegisterCheck, LinesAndBytesNotAsKept) {
    RegisterTestApp none;
    EXPECT_TRUE(none.findings().empty());  // no register: no bill was kept yet

    RegisterTestApp t;
    t.keep({10001, 10002, 10003});
    const std::string lines = read_host_file(t.host("BILLS.REG"));
    // The second bill's bytes changed, and a line cut short at the end.
    std::string archive = read_host_file(t.host("BILLS9303.ARC"));
    archive[std::string("bill 10001\f").size() + 2] = 'X';
    write_host_file(t.host("BILLS9303.ARC"), archive);
    write_host_file(t.host("BILLS.REG"), lines + lines.substr(0, 50));
    EXPECT_EQ(t.findings(),
              (std::vector<std::string>{
                  finding(FaultKind::bill_not_kept, 1,
                          "Line 2 of BILLS.REG (invoice 10002): BILLS9303.ARC does not hold the "
                          "bill's bytes as they were kept."),
                  finding(FaultKind::bill_not_kept, -1,
                          "Line 4 of BILLS.REG is not whole: it names no bill, and its invoice "
                          "number is not counted.")}));

    // A whole line whose check does not hold, in the middle: its number counts as not kept.
    std::string changed = lines;
    changed[register_line_size + 20] ^= 1;
    write_host_file(t.host("BILLS.REG"), changed);
    write_host_file(t.host("BILLS9303.ARC"), "bill 10001\fbill 10002\fbill 10003\f");
    EXPECT_EQ(t.findings(),
              (std::vector<std::string>{
                  finding(FaultKind::bill_not_kept, -1,
                          "Line 2 of BILLS.REG is not whole: it names no bill, and its invoice "
                          "number is not counted."),
                  gap("Invoice number 10002 has")}));
}

// The check of the books tells the register's findings among the folder's.
TEST(RegisterCheck, TheCheckOfTheBooksTellsThem) {
    RegisterTestApp t;
    t.write_books_customers({testing::customer("Adams")});
    t.write_current(0, {testing::charge("03/15/93", "Monthly Pool Service for MAR", 4500, 4500)});
    t.keep({10001, 10003});
    std::vector<Finding> found;
    EXPECT_EQ(check_books(t.sources(), [&](const Finding& f) { found.push_back(f); }),
              CheckStatus::faults_found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].kind, FaultKind::invoice_gap);
    EXPECT_EQ(found[0].customer, -1);
}

}  // namespace
}  // namespace varn

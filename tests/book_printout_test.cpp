/*
 * Writes small sets of books, makes a report from each and hands all the bytes sent to the printer
 * to expect_printout under a name of its own. The reports are the list of who owes what, the check
 * of the books and the sales tax of a period. Each is computed first and passed to its print
 * function together with the books, so the tests cover the figures as well as the layout. A change
 * to the amounts or dates here changes the expected printouts.
 */
#include <gtest/gtest.h>

#include "books/check_screen.h"
#include "books/owes_screen.h"
#include "books/tax_screen.h"
#include "books_fixture.h"
#include "testing/printout.h"

namespace varn {
namespace {

using testing::addressed;
using testing::BooksTestApp;
using testing::carried;
using testing::charge;
using testing::expect_printout;
using testing::payment;
using testing::write_host_file;

// Adams owes a charge of this month, one of 38 days and part of one of 69; Brown part of a
// charge of 103 days and one of 23; Cole paid up and Dunn in credit owe nothing.
void write_owing_books(BooksTestApp& t) {
    // Customers are numbered by their place in this list, and the calls below use those numbers.
    // Each maintainer has one customer who owes and one who does not.
    t.write_books_customers(
        {addressed("Adams Bo", "Y", "", "Lee"), addressed("Brown Al", "Y", "", "Rodriguez Ortiz"),
         addressed("Cole Cy", "Y", "", "Lee"), addressed("Dunn Di", "Y", "", "Rodriguez Ortiz")});
    // The 30.00 paid covers the 12.00 carried over and 18.00 of January's charge, leaving 27.00 of
    // it. With February and March at 45.00 each, 117.00 is due.
    t.write_history(0,
                    {carried(1200), charge("01/05/93", "Monthly Pool Service for JAN", 4500, 5700),
                     payment("01/20/93", 3000, 2700),
                     charge("02/05/93", "Monthly Pool Service for FEB", 4500, 7200)});
    t.write_current(0, {charge("03/05/93", "Monthly Pool Service for MAR", 4500, 11700)});
    // The 30.00 paid in March comes off the older charge: 50.00 of the heater repair and the 20.00
    // filter make the 70.00 due.
    t.write_history(1, {charge("12/01/92", "Heater repair", 8000, 8000),
                        charge("02/20/93", "Filter", 2000, 10000)});
    t.write_current(1, {payment("03/01/93", 3000, 7000)});
    t.write_history(2, {charge("01/05/93", "Filter", 4500, 4500), payment("01/20/93", 4500, 0)});
    t.write_history(3, {payment("02/02/93", 3000, -3000)});
}

// An empty maintainer means no filter, so this cannot pick out the customers who have none.
std::vector<Owing> owing_by_amount(BooksTestApp& t, const std::string& maintainer = "") {
    std::vector<Owing> list = owing_list(t.sources());
    if (!maintainer.empty()) {
        std::erase_if(list, [&](const Owing& owing) { return owing.maintainer != maintainer; });
    }
    sort_owing(list, OwingOrder::amount);
    return list;
}

TEST(BookPrintouts, WhoOwesWhatAsTheListShowsIt) {
    BooksTestApp t;
    write_owing_books(t);
    print_owing_list(t.sources(), owing_by_amount(t), std::nullopt, t.printer);
    expect_printout(t.printer.all_bytes(), "books_who_owes");
}

TEST(BookPrintouts, WhoOwesWhatOfOneMaintainer) {
    BooksTestApp t;
    write_owing_books(t);
    // The list is cut down before printing and the name is passed besides, so the two must agree.
    // Of this maintainer's two customers only Brown Al owes.
    print_owing_list(t.sources(), owing_by_amount(t, "Rodriguez Ortiz"), "Rodriguez Ortiz",
                     t.printer);
    expect_printout(t.printer.all_bytes(), "books_who_owes_one_maintainer");
}

// Books with a fault of most kinds, and 20 ledger files of customers the customer file does not
// have, so that the report runs on to a second sheet.
TEST(BookPrintouts, TheCheckOfTheBooksOverTwoSheets) {
    BooksTestApp t;
    std::vector<CustomerRecord> records = {addressed("Adams Bo"), addressed("Brown Al")};
    t.write_books_customers(records);
    // February's charge follows a due of 0.00, so its due should be 45.00, not the 95.00 stored.
    t.write_history(0,
                    {carried(1000), charge("01/05/93", "Monthly Pool Service for JAN", 4500, 5500),
                     payment("01/20/93", 5500, 0),
                     charge("02/05/93", "Monthly Pool Service for FEB", 4500, 9500)});
    t.write_current(0, {});
    // January is charged twice and February not at all.
    t.write_history(1, {charge("01/05/93", "Monthly Pool Service for JAN", 4500, 4500),
                        charge("01/06/93", "Monthly Pool Service for JAN", 4500, 9000)});
    // Twenty bytes are less than one entry, so the file is not a whole number of entries.
    write_host_file(t.host("000001.CUR"), std::string(20, '\0'));
    // The customer file has only numbers 0 and 1. The four zeros make a six-digit name only with
    // two-digit numbers, so n must stay between 10 and 99.
    for (int n = 10; n < 30; ++n) write_host_file(t.host("0000" + std::to_string(n) + ".CUR"), "");
    const CheckReport report = check_report(t.sources());
    ASSERT_EQ(report.status, CheckStatus::faults_found);
    print_check_report(t.sources(), report, t.printer);
    expect_printout(t.printer.all_bytes(), "books_check");
}

// December from the 1992 history, January and February from 1993's, March from the current
// account files; an untaxed charge adds nothing taxable.
TEST(BookPrintouts, TheSalesTaxOfAPeriodAcrossTheYearsEnd) {
    BooksTestApp t;
    t.write_books_customers({addressed("Adams Bo"), addressed("Brown Al")});
    // The last argument puts these entries in the history of 1992; the call after it leaves the
    // year to its default.
    t.write_history(0,
                    {charge("12/05/92", "Monthly Pool Service for DEC", 4500, 4500, "Y"),
                     charge("12/05/92", "Tax charged", 270, 4770), payment("12/20/92", 4770, 0)},
                    "92");
    t.write_history(
        0, {carried(0), charge("01/05/93", "Monthly Pool Service for JAN", 4500, 4500, "Y"),
            charge("01/05/93", "Tax charged", 270, 4770),
            charge("02/05/93", "Monthly Pool Service for FEB", 4500, 9270, "Y"),
            charge("02/05/93", "Tax charged", 270, 9540), payment("02/10/93", 9540, 0)});
    t.write_current(0,
                    {charge("03/05/93", "Monthly Pool Service for MAR", 4500, 4500, "Y"),
                     charge("03/05/93", "Tax charged", 270, 4770), payment("03/10/93", 4770, 0)});
    // The filter has no Y and stays out of the taxable sum; the pump adds 100.00 and 6.00 of tax.
    // With four monthly charges of 45.00 at 2.70 each, the period comes to 280.00 taxable and
    // 16.80 of tax.
    t.write_history(
        1, {charge("01/10/93", "Filter", 2000, 2000), charge("02/15/93", "Pump", 10000, 12000, "Y"),
            charge("02/15/93", "Tax charged", 600, 12600), payment("02/28/93", 5000, 7600)});
    t.write_current(1, {payment("03/12/93", 7600, 0)});
    // Both ends belong to the period, which makes four months.
    const Month first{1992, 12};
    const Month last{1993, 3};
    print_sales_tax(t.sources(), sales_tax(t.sources(), first, last), first, last, t.printer);
    expect_printout(t.printer.all_bytes(), "books_sales_tax");
}

}  // namespace
}  // namespace varn

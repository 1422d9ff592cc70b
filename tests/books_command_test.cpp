/*
 * Runs the books commands inside the test process over customer and ledger files written by the
 * fixture, with the clock fixed at March 15, 1993. The run helper gathers what a command hands to
 * its two text callbacks, and the tests compare the status and the text, to the byte where the
 * output is a report.
 */
#include "books/books_command.h"

#include <gtest/gtest.h>

#include "books_fixture.h"

namespace varn {
namespace {

using testing::addressed;
using testing::BooksTestApp;
using testing::charge;
using testing::payment;

struct Ran {
    int status = 0;
    std::string out;
    std::string err;
};

// Both callbacks append, so a command may hand over its text in pieces and the test still sees one
// string.
Ran run(BooksTestApp& t, std::vector<std::string> words) {
    Ran ran;
    ran.status = run_books_command(
        t.app, words, [&ran](std::string_view text) { ran.out += text; },
        [&ran](std::string_view text) { ran.err += text; });
    return ran;
}

// The payment of 70.00 settles the carried 50.00 and then 20.00 of January's 45.00. The remaining
// 25.00 is 69 days old on March 15 and lands in 61-90 days; February's 45.00 is 38 days old. The
// second customer's 12.00 is 18 days old.
TEST(BooksCommand, OwesPrintsTheAgingAsCsv) {
    BooksTestApp t;
    t.write_books_customers({addressed("Adams, Bo"), addressed("Brown Al")});
    t.write_history(
        0, {testing::carried(5000), charge("01/05/93", "Monthly Pool Service for JAN", 4500, 9500),
            charge("02/05/93", "Monthly Pool Service for FEB", 4500, 14000),
            payment("02/20/93", 7000, 7000)});
    t.write_current(0, {charge("03/05/93", "Monthly Pool Service for MAR", 4500, 11500)});
    t.write_history(1, {charge("02/25/93", "Filter", 1200, 1200)});
    const Ran ran = run(t, {"owes"});
    EXPECT_EQ(ran.status, 0);
    EXPECT_EQ(ran.out,
              "number,name,maintainer,balance,this month,1-30 days,31-60 days,61-90 days,over 90 "
              "days\r\n"
              "0,\"Adams, Bo\",,115.00,45.00,0.00,45.00,25.00,0.00\r\n"
              "1,Brown Al,,12.00,0.00,12.00,0.00,0.00,0.00\r\n"
              "total,,,127.00,45.00,12.00,45.00,25.00,0.00\r\n");
}

TEST(BooksCommand, CheckEndsWithTheStatusOfWhatItFound) {
    BooksTestApp t;
    EXPECT_EQ(run(t, {"check"}).status, 2);  // no customer file
    t.write_books_customers({addressed("Adams Bo")});
    const Ran sound = run(t, {"check"});
    EXPECT_EQ(sound.status, 0);
    EXPECT_EQ(sound.out, "The books hold.\n");
    // Nothing comes before this entry, so the due should equal the 10.00 billed; 9.00 breaks the
    // running sum. A fault found ends with 1, books that cannot be checked with 2.
    t.write_history(0, {charge("03/01/93", "Filter", 1000, 900)});
    const Ran faulty = run(t, {"check"});
    EXPECT_EQ(faulty.status, 1);
    EXPECT_EQ(faulty.out,
              "customer 0: 93000000.HIS entry 1 (03/01/93 Filter) is due $9.00; the entries "
              "before it make it $10.00.\n1 thing does not hold.\n");
}

TEST(BooksCommand, WrongWordsAreTold) {
    BooksTestApp t;
    t.write_books_customers({addressed("Adams Bo")});
    struct Case {
        std::vector<std::string> words;
        int status;
    };
    // The refused lines cover an unknown word, missing arguments, a range that runs backwards, a
    // month 13 and a bad last word for export. The closing tax line is well formed and shows that
    // the same books give status 0.
    for (const Case& c :
         {Case{{"owe"}, 2}, Case{{"tax", "11/93"}, 2}, Case{{"tax", "02/94", "11/93"}, 2},
          Case{{"tax", "13/93", "01/94"}, 2}, Case{{"export"}, 2},
          Case{{"export", "C:\\OUT", "9x"}, 2}, Case{{"tax", "01/93", "03/93"}, 0}}) {
        const Ran ran = run(t, c.words);
        EXPECT_EQ(ran.status, c.status) << c.words[0] << " " << c.words.size();
        EXPECT_EQ(ran.err.empty(), c.status == 0) << ran.err;
    }
}

}  // namespace
}  // namespace varn

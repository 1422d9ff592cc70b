// The bills kept as issued: the register line's layout, what counts as a whole line, the
// archive written bill after bill, and what a fault or a cut-off run leaves in both files.
#include "records/bill_archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/fault_steps.h"
#include "testing/ledger_fixture.h"

namespace varn {
namespace {

using testing::LedgerTestApp;
using testing::read_host_file;
using testing::write_host_file;

// The check value 0x1a2b3c4d need not match any bytes: the line tests only format and parse this
// record and never open an archive.
const KeptBill smith{.invoice = 10042,
                     .customer = 17,
                     .date = "03/15/93",
                     .total = 4500,
                     .month = "9303",
                     .offset = 0,
                     .length = 762,
                     .bytes_check = 0x1a2b3c4d,
                     .sort_name = "Smith John"};

// The fields stand at fixed columns with one blank between them: invoice 0-8, customer 10-15, date
// 17-24, signed total 26-36, month 38-41, offset 43-52, length 54-61, the bill's check 63-70, and
// the name from 72, padded with blanks. The edits by position in the next test rely on these
// columns.
TEST(RegisterLine, LayoutIsFixedWidthTextEndingInItsOwnCheck) {
    const std::string line = register_line(smith);
    ASSERT_EQ(line.size(), register_line_size);
    EXPECT_EQ(line.substr(0, 103),
              "000010042 000017 03/15/93 +0000004500 9303 0000000000 00000762 1a2b3c4d "
              "Smith John                     ");
    EXPECT_EQ(line[102], ' ');
    EXPECT_EQ(line.back(), '\n');
    // The line's own check is eight hex digits at columns 103-110 and covers the 103 characters
    // before it, the blank at 102 included. It is separate from the bill's check at column 63,
    // which is about the bytes in the archive.
    EXPECT_EQ(std::stoul(line.substr(103, 8), nullptr, 16), bill_bytes_check(line.substr(0, 103)));
    EXPECT_EQ(parse_register_line(line), smith);

    KeptBill credit = smith;
    credit.total = -1234;
    credit.offset = 1524;
    credit.sort_name = "O'Brien\tMary";  // a tab is kept as a blank
    const std::string credit_line = register_line(credit);
    // The sign takes the first of the total's eleven columns, so a negative total keeps its ten
    // digits and shifts no later field.
    EXPECT_EQ(credit_line.substr(26, 11), "-0000001234");
    EXPECT_EQ(credit_line.substr(43, 10), "0000001524");
    // The tab does not come back from the line, so the expected record needs the blank before the
    // two can be equal.
    credit.sort_name = "O'Brien Mary";
    EXPECT_EQ(parse_register_line(credit_line), credit);
}

// There are two ways to be refused: a wrong size, ending or check, and a field that does not parse
// although the check fits. The second needs the check made anew, or the check alone would refuse
// the line and the field rules would go untested.
TEST(RegisterLine, ALineCutShortOrChangedIsNoLine) {
    const std::string line = register_line(smith);
    // A field changed and the line's check made again: a well-formed line with a bad field.
    const auto rechecked = [](std::string text) {
        text.replace(103, 8, register_line(smith).substr(103, 8));
        char check[16];
        std::snprintf(check, sizeof check, "%08x",
                      static_cast<unsigned>(bill_bytes_check(text.substr(0, 103))));
        return text.replace(103, 8, check);
    };
    std::string letter_in_number = line;
    letter_in_number[3] = 'x';
    std::string no_sign = line;
    no_sign[26] = '0';
    const struct {
        const char* what;
        // Column 20 is the first digit of the day, so 03/15/93 becomes 03/65/93 under the old
        // check. The case at column 110 picks a digit by what stands there, so the last check
        // digit is sure to change.
        std::string text;
    } cases[] = {
        {"cut short", line.substr(0, register_line_size - 1)},
        {"no end of line", line.substr(0, register_line_size - 1) + " "},
        {"one byte more", line + "x"},
        {"a digit changed", std::string(line).replace(20, 1, "6")},
        {"the check changed", std::string(line).replace(110, 1, line[110] == '0' ? "1" : "0")},
        {"a letter in the invoice number", rechecked(letter_in_number)},
        {"a total without its sign", rechecked(no_sign)},
        {"all zero bytes", std::string(register_line_size, '\0')},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_register_line(c.text), std::nullopt) << c.what;
    // The unchanged line put through the same helper still parses, which shows that the two
    // rechecked cases above fail for their field and not for a badly made check.
    EXPECT_EQ(parse_register_line(rechecked(line)), smith);
}

TEST(BillArchiveNames, MonthsOfDatesAndTypedMonths) {
    // The key is the year and then the month, so 03/15/93 gives 9303. A date without two-digit
    // parts gives an empty string instead of a guess.
    EXPECT_EQ(archive_month_of_date("03/15/93"), "9303");
    EXPECT_EQ(archive_month_of_date("12/01/99"), "9912");
    EXPECT_EQ(archive_month_of_date("3/1/93"), "");
    EXPECT_EQ(archive_month_of_month("03/93"), "9303");
    EXPECT_EQ(archive_month_of_month("12/00"), "0012");
    // 13 and 00 have the right shape but lie outside 01 to 12; the other four have the wrong
    // shape.
    for (const char* wrong : {"13/93", "00/93", "3/93", "03-93", "03/9", "march"})
        EXPECT_EQ(archive_month_of_month(wrong), "") << wrong;
    EXPECT_EQ(bill_archive_name("C:\\DATA\\", "9303"), "C:\\DATA\\BILLS9303.ARC");
    EXPECT_EQ(bill_register_name("C:\\DATA\\"), "C:\\DATA\\BILLS.REG");
}

struct ArchiveTest : LedgerTestApp {
    std::vector<KeptBill> lines() {
        std::vector<KeptBill> bills;
        // A null bill fails the test. ASSERT_NE leaves only the callback, so the walk itself goes
        // on, and the status is checked with EXPECT because this method returns a value.
        EXPECT_EQ(for_each_kept_bill(files, data_path,
                                     [&](const KeptBill* bill, long) {
                                         ASSERT_NE(bill, nullptr);
                                         bills.push_back(*bill);
                                     }),
                  ArchiveStatus::ok);
        return bills;
    }
    std::string bytes_of(const KeptBill& bill) {
        std::string bytes;
        EXPECT_EQ(read_kept_bill(files, data_path, bill, bytes), ArchiveStatus::ok);
        return bytes;
    }
    // Month, offset and length are left unset here; keep() fills them in, as the checks on the
    // kept lines show.
    static KeptBill bill(std::int32_t invoice, std::int32_t customer) {
        return {.invoice = invoice, .customer = customer, .date = "03/15/93", .total = 100};
    }
};

TEST(BillArchive, BillsFollowEachOtherInTheArchiveAndEachHasItsLine) {
    ArchiveTest t;
    {
        BillArchive archive(t.files, t.data_path, "9303");
        EXPECT_EQ(archive.keep("first bill\f", ArchiveTest::bill(10001, 0)), ArchiveStatus::ok);
        EXPECT_EQ(archive.keep("second\f", ArchiveTest::bill(10002, 4)), ArchiveStatus::ok);
    }
    EXPECT_EQ(read_host_file(t.host("BILLS9303.ARC")), "first bill\fsecond\f");
    const std::vector<KeptBill> kept = t.lines();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].offset, 0);
    EXPECT_EQ(kept[0].length, 11);
    // The first bill is 10 letters and a form feed, 11 bytes, so the second starts at 11 and its 7
    // bytes end the archive at 18.
    EXPECT_EQ(kept[1].offset, 11);
    EXPECT_EQ(kept[1].length, 7);
    EXPECT_EQ(kept[1].customer, 4);
    EXPECT_EQ(kept[1].month, "9303");
    EXPECT_EQ(t.bytes_of(kept[1]), "second\f");

    // The next month has its own archive; the register goes on.
    {
        BillArchive archive(t.files, t.data_path, "9304");
        EXPECT_EQ(archive.keep("april\f", ArchiveTest::bill(10003, 0)), ArchiveStatus::ok);
    }
    ASSERT_EQ(t.lines().size(), 3u);
    // Offsets count within one month's archive, so the third line of the register starts again at
    // 0.
    EXPECT_EQ(t.lines()[2].offset, 0);
    EXPECT_EQ(t.bytes_of(t.lines()[2]), "april\f");

    // Bytes changed in the archive, or an archive gone, are told.
    std::string bytes;
    // The archive keeps its 18 bytes and only the last one differs, so the length still fits and
    // the bytes themselves must give the change away. The next case ends at byte 14, short of the
    // 18 that the line calls for.
    write_host_file(t.host("BILLS9303.ARC"), "first bill\fsecond!");
    EXPECT_EQ(read_kept_bill(t.files, t.data_path, kept[1], bytes), ArchiveStatus::not_whole);
    write_host_file(t.host("BILLS9303.ARC"), "first bill\fsec");
    EXPECT_EQ(read_kept_bill(t.files, t.data_path, kept[1], bytes), ArchiveStatus::not_whole);
    std::filesystem::remove(t.host("BILLS9303.ARC"));
    EXPECT_EQ(read_kept_bill(t.files, t.data_path, kept[0], bytes), ArchiveStatus::missing);
}

// What a run cut off leaves: a line cut short is cut off, and bytes after the month's last
// line belong to no bill and are cut off too, so the lines go on from where the last one ends.
TEST(BillArchive, ARunAfterACutOffOneCutsWhatNoLineNames) {
    ArchiveTest t;
    {
        BillArchive archive(t.files, t.data_path, "9303");
        ASSERT_EQ(archive.keep("kept\f", ArchiveTest::bill(10001, 0)), ArchiveStatus::ok);
    }
    const std::string whole_line = read_host_file(t.host("BILLS.REG"));
    // The register now holds one whole line and 40 characters of another; the archive holds the 5
    // registered bytes and 11 that no line names. The next bill must therefore start at 5, not at
    // 16.
    write_host_file(t.host("BILLS.REG"), whole_line + whole_line.substr(0, 40));
    write_host_file(t.host("BILLS9303.ARC"), "kept\fnever regis");
    {
        BillArchive archive(t.files, t.data_path, "9303");
        ASSERT_EQ(archive.keep("next\f", ArchiveTest::bill(10002, 1)), ArchiveStatus::ok);
    }
    EXPECT_EQ(read_host_file(t.host("BILLS9303.ARC")), "kept\fnext\f");
    const std::vector<KeptBill> kept = t.lines();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].offset, 5);
    EXPECT_EQ(t.bytes_of(kept[1]), "next\f");

    // With no line at all, nothing of the archive is a bill.
    ArchiveTest fresh;
    // There is no register here, so all 6 bytes are cut off and the first bill starts at 0.
    write_host_file(fresh.host("BILLS9303.ARC"), "orphan");
    {
        BillArchive archive(fresh.files, fresh.data_path, "9303");
        ASSERT_EQ(archive.keep("one\f", ArchiveTest::bill(10001, 0)), ArchiveStatus::ok);
    }
    EXPECT_EQ(read_host_file(fresh.host("BILLS9303.ARC")), "one\f");
}

TEST(BillArchive, ABillTakenBackLeavesNoLine) {
    ArchiveTest t;
    BillArchive archive(t.files, t.data_path, "9303");
    EXPECT_EQ(archive.take_back(), ArchiveStatus::not_written);  // nothing kept yet
    ASSERT_EQ(archive.keep("one\f", ArchiveTest::bill(10001, 0)), ArchiveStatus::ok);
    ASSERT_EQ(archive.keep("two\f", ArchiveTest::bill(10002, 1)), ArchiveStatus::ok);
    EXPECT_EQ(archive.take_back(), ArchiveStatus::ok);
    // The second call is refused although the first bill is still kept: one keep() allows one
    // take_back().
    EXPECT_EQ(archive.take_back(), ArchiveStatus::not_written);  // only the last one
    ASSERT_EQ(archive.keep("three\f", ArchiveTest::bill(10003, 2)), ArchiveStatus::ok);
    EXPECT_EQ(read_host_file(t.host("BILLS9303.ARC")), "one\fthree\f");
    const std::vector<KeptBill> kept = t.lines();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].invoice, 10003);
    // The third bill starts at 4, right after "one\f", in the place the withdrawn bill had.
    EXPECT_EQ(kept[1].offset, 4);
}

// Whichever step fails, a bill is kept whole with its line or not at all, and the bills kept
// before it stay as they were.
TEST(BillArchive, AFaultAtAnyStepKeepsABillWholeOrNotAtAll) {
    // The constructor keeps one bill through an archive object that is gone before the run, so the
    // run has to pick up from the files an earlier bill left.
    struct Fixture : ArchiveTest {
        Fixture() {
            BillArchive archive(files, data_path, "9303");
            EXPECT_EQ(archive.keep("before\f", bill(10001, 0)), ArchiveStatus::ok);
        }
        // Carries the result of keep() from the run to the check, as the two lambdas capture
        // nothing.
        ArchiveStatus status = ArchiveStatus::ok;
    };
    for (const Fault fault : {Fault::io_error, Fault::short_write}) {
        const long steps = testing::for_each_fault_step<Fixture>(
            fault,
            [](Fixture& f) {
                // Made inside the run, so that any file work done in opening the archive is open
                // to the fault as well.
                BillArchive archive(f.files, f.data_path, "9303");
                f.status = archive.keep("the new bill\f", Fixture::bill(10002, 1));
            },
            [](Fixture& f) {
                // The checks read through the same files object and expect every read to succeed,
                // so no fault may strike from here on.
                f.files.fail_at(0, Fault::io_error);
                const std::vector<KeptBill> kept = f.lines();
                // The status and the register must agree both ways: ok means two lines, and any
                // other status means that only the earlier bill has one.
                ASSERT_EQ(kept.size(), f.status == ArchiveStatus::ok ? 2u : 1u);
                EXPECT_EQ(f.bytes_of(kept[0]), "before\f");
                if (kept.size() == 2) {
                    EXPECT_EQ(f.bytes_of(kept[1]), "the new bill\f");
                }
            });
        // Guards against a loop that passes because it tried hardly any steps.
        EXPECT_GT(steps, 8);
    }
}

}  // namespace
}  // namespace varn

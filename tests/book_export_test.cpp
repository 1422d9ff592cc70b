#include "books/book_export.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "books/csv.h"
#include "books_fixture.h"

namespace varn {
namespace {

using testing::addressed;
using testing::BooksTestApp;
using testing::charge;
using testing::payment;
using testing::read_host_file;

using Rows = std::vector<std::vector<std::string>>;

// RFC 4180 read back: quoted fields with doubled quotes, rows ending in CR LF.
Rows parse_csv(const std::string& text) {
    Rows rows(1);
    std::string field;
    bool quoted = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (quoted) {
            if (c == '"' && at + 1 < text.size() && text[at + 1] == '"') {
                field += '"';
                ++at;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(field);
            field.clear();
        } else if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
            rows.back().push_back(field);
            field.clear();
            rows.emplace_back();
            ++at;
        } else {
            field += c;
        }
    }
    rows.pop_back();  // after the last CR LF
    return rows;
}

// The cells of each sheet of the workbook, as "sheet!A1=value" with the number format of the
// cell after a "|" when it has one: the workbook is a zip of XML, read here with python's own.
std::vector<std::string> workbook_cells(const std::string& path) {
    const std::string script = R"(
import sys, zipfile, xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
z = zipfile.ZipFile(sys.argv[1])
styles = ET.fromstring(z.read('xl/styles.xml'))
codes = {f.get('numFmtId'): f.get('formatCode') for f in styles.iter('{%s}numFmt' % ns['m'])}
codes.update({'14': 'date'})
xfs = [xf.get('numFmtId') for xf in styles.find('m:cellXfs', ns)]
book = ET.fromstring(z.read('xl/workbook.xml'))
for i, sheet in enumerate(book.find('m:sheets', ns), 1):
    data = ET.fromstring(z.read('xl/worksheets/sheet%d.xml' % i))
    for c in data.iter('{%s}c' % ns['m']):
        v = c.find('m:v', ns)
        t = c.find('m:is/m:t', ns)
        value = t.text if t is not None else v.text
        code = codes.get(xfs[int(c.get('s', '0'))], '')
        print('%s!%s=%s%s' % (sheet.get('name'), c.get('r'), value, '|' + code if code else ''))
)";
    const std::string command = "python3 -c \"$VARN_SCRIPT\" '" + path + "'";
    ::setenv("VARN_SCRIPT", script.c_str(), 1);
    std::vector<std::string> cells;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return cells;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string cell(line);
        if (!cell.empty() && cell.back() == '\n') cell.pop_back();
        cells.push_back(cell);
    }
    ::pclose(pipe);
    return cells;
}

bool has(const std::vector<std::string>& cells, const std::string& cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

struct ExportTest : ::testing::Test {
    ExportTest() {
        CustomerRecord cafe = addressed("Caf\x82, \"The\"");
        cafe.maintainer = "Lee";
        cafe.monthly_charge = 4500;
        t.write_books_customers({cafe, addressed("Brown Al")});
        t.write_history(
            0, {charge("01/05/93", "Monthly Pool Service for JAN", 4500, 4500, "Y"),
                charge("01/05/93", "Tax charged", 270, 4770), payment("02/20/93", 4770, 0)});
        t.write_current(0, {payment("03/02/93", 1500, -1500)});
    }
    std::string out(const std::string& leaf) const { return t.folder / ("EXPORT/" + leaf); }

    BooksTestApp t;
};

TEST_F(ExportTest, TheFilesReadBackAsWritten) {
    const ExportResult result = export_books(t.sources(), "C:\\EXPORT", 1993);
    ASSERT_EQ(result.status, ExportStatus::written);
    EXPECT_EQ(result.customers, 2);
    EXPECT_EQ(result.entries, 4);

    const Rows customers = parse_csv(read_host_file(out("customers.csv")));
    ASSERT_EQ(customers.size(), 3u);
    EXPECT_EQ(customers[0][0], "number");
    EXPECT_EQ(customers[1][0], "0");
    EXPECT_EQ(customers[1][1], "Café, \"The\"");  // code page 437 0x82 is é
    EXPECT_EQ(customers[1][11], "Lee");
    EXPECT_EQ(customers[1][12], "45.00");

    const Rows entries = parse_csv(read_host_file(out("entries.csv")));
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[1], (std::vector<std::string>{"1993", "0", "Café, \"The\"", "history",
                                                    "1993-01-05", "Monthly Pool Service for JAN",
                                                    "45.00", "0.00", "45.00", "Y"}));
    EXPECT_EQ(entries[4],
              (std::vector<std::string>{"1993", "0", "Café, \"The\"", "this month", "1993-03-02",
                                        "Payment", "0.00", "15.00", "-15.00", "N"}));

    // As the income report counts: 47.70 received and 2.70 of tax in the history's first
    // quarter, 15.00 paid this month: 60.00 of income.
    const Rows quarters = parse_csv(read_host_file(out("quarters.csv")));
    ASSERT_EQ(quarters.size(), 5u);
    EXPECT_EQ(quarters[1],
              (std::vector<std::string>{"1993", "1", "47.70", "2.70", "15.00", "60.00"}));
    EXPECT_EQ(quarters[2], (std::vector<std::string>{"1993", "2", "0.00", "0.00", "0.00", "0.00"}));

    const std::vector<std::string> cells = workbook_cells(out("books.xlsx"));
    ASSERT_FALSE(cells.empty());
    EXPECT_TRUE(has(cells, "customers!B2=Café, \"The\""));
    EXPECT_TRUE(has(cells, "customers!M2=45|$#,##0.00;-$#,##0.00"));
    EXPECT_TRUE(has(cells, "entries!E2=33974|yyyy-mm-dd"));  // 5 January 1993
    EXPECT_TRUE(has(cells, "entries!I5=-15|$#,##0.00;-$#,##0.00"));
    EXPECT_TRUE(has(cells, "quarters!C2=47.7|$#,##0.00;-$#,##0.00"));
    EXPECT_TRUE(has(cells, "quarters!F2=60|$#,##0.00;-$#,##0.00"));
    EXPECT_EQ(
        testing::host_names(t.folder / "EXPORT"),
        (std::vector<std::string>{"books.xlsx", "customers.csv", "entries.csv", "quarters.csv"}));
}

// A failure at every step of the file services in turn: an export told written is whole (as
// a run without faults writes it); one told failed leaves no temporary, and what stands under
// the final names is whole or not there.
TEST_F(ExportTest, AFailureAtAnyStepLeavesNothingHalfWritten) {
    ASSERT_EQ(export_books(t.sources(), "C:\\WHOLE", 1993).status, ExportStatus::written);
    for (long step = 1;; ++step) {
        std::filesystem::remove_all(t.folder / "EXPORT");
        t.files.fail_at(t.files.operations() + step, Fault::io_error);
        const ExportResult result = export_books(t.sources(), "C:\\EXPORT", 1993);
        const bool fired = t.files.fired();
        t.files.fail_at(0, Fault::io_error);
        for (const char* leaf : {"customers.csv", "entries.csv", "quarters.csv"}) {
            if (std::filesystem::exists(out(leaf))) {
                EXPECT_EQ(read_host_file(out(leaf)),
                          read_host_file(t.folder / ("WHOLE/" + std::string(leaf))))
                    << leaf << " at step " << step;
            }
        }
        if (std::filesystem::exists(t.folder / "EXPORT")) {
            for (const std::string& name : testing::host_names(t.folder / "EXPORT")) {
                EXPECT_FALSE(name.ends_with(".$$$")) << name << " left at step " << step;
            }
        }
        if (!fired) {
            EXPECT_EQ(result.status, ExportStatus::written);
            break;
        }
        if (result.status == ExportStatus::written) {
            for (const char* leaf :
                 {"customers.csv", "entries.csv", "quarters.csv", "books.xlsx"}) {
                EXPECT_TRUE(std::filesystem::exists(out(leaf))) << leaf << " at step " << step;
            }
        }
    }
}

}  // namespace
}  // namespace varn

/*
 * Exports a small set of books and builds a workbook directly, then reads the finished files back
 * and compares them with values worked out here. parse_csv takes the CSV files apart and
 * workbook_cells has python list the cells of a workbook, so neither reader shares code with the
 * writers. ExportTest sets up the books for the export tests; SmallWorkbook feeds made-up rows
 * straight to Workbook, and small_workbook_cells works out again what those rows must look like.
 * The fault tests repeat the same run with the file failure at a different step, which works
 * because the input is the same each time.
 */
#include "books/book_export.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "books/csv.h"
#include "books/workbook.h"
#include "books_fixture.h"
#include "testing/fault_steps.h"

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
    // One row is open from the start and each CR LF opens the next, so text ending in CR LF leaves
    // an empty row to drop at the end. Text without that ending would lose its last row instead,
    // and the row counts in the test would not match.
    Rows rows(1);
    std::string field;
    bool quoted = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (quoted) {
            // The next character must be looked at before a quote is taken as the closing one. A
            // field ending in ""The""" gives a quote, The and a quote from the two pairs, and only
            // the last of the three closing quotes ends the field.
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
            // Commas and line ends count as separators only out here; inside quotes the branch
            // above has already taken them as text. A CR with no LF after it is kept as an
            // ordinary character.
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
    // Prints one line per cell, sheet by sheet in the order the workbook lists them, taking the
    // nth listed sheet to be sheetn.xml. Column letters have no zero digit, hence n - 1 in the
    // division: 27 gives rest 0 (A) and leaves 1, which gives A again, so AA. Escapes of the form
    // _x0041_ are turned back into characters, so a text that really holds those letters reads
    // back right only if the writer escaped it.
    const std::string script = R"(
import re, sys, zipfile, xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
z = zipfile.ZipFile(sys.argv[1])
styles = ET.fromstring(z.read('xl/styles.xml'))
codes = {f.get('numFmtId'): f.get('formatCode') for f in styles.iter('{%s}numFmt' % ns['m'])}
codes.update({'14': 'date'})
xfs = [xf.get('numFmtId') for xf in styles.find('m:cellXfs', ns)]
book = ET.fromstring(z.read('xl/workbook.xml'))
for i, sheet in enumerate(book.find('m:sheets', ns), 1):
    data = ET.fromstring(z.read('xl/worksheets/sheet%d.xml' % i))
    for row in data.iter('{%s}row' % ns['m']):
        column = 0
        for c in row.iter('{%s}c' % ns['m']):
            # A cell without a reference stands after the one before it.
            if c.get('r'):
                letters = c.get('r').rstrip('0123456789')
                column = 0
                for letter in letters:
                    column = column * 26 + ord(letter) - 64
            else:
                column += 1
            name = ''
            n = column
            while n:
                n, rest = divmod(n - 1, 26)
                name = chr(65 + rest) + name
            v = c.find('m:v', ns)
            t = c.find('m:is/m:t', ns)
            value = t.text if t is not None else v.text
            if t is not None:
                value = re.sub('_x([0-9A-Fa-f]{4})_', lambda m: chr(int(m.group(1), 16)), value)
            code = codes.get(xfs[int(c.get('s', '0'))], '')
            print('%s!%s%s=%s%s' % (sheet.get('name'), name, row.get('r'), value,
                                    '|' + code if code else ''))
)";
    // The script travels in an environment variable because it holds quotes, dollar-free line
    // breaks and percent signs that would otherwise need escaping for the shell; the shell does
    // not parse the expanded value again. The path stands in single quotes and so must not contain
    // one.
    const std::string command = "python3 -c \"$VARN_SCRIPT\" '" + path + "'";
    ::setenv("VARN_SCRIPT", script.c_str(), 1);
    std::vector<std::string> cells;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return cells;
    // A line longer than the buffer would come back as two cells. The longest text written in
    // these tests has 40 characters, so sheet name, reference and number format fit with plenty of
    // room.
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string cell(line);
        if (!cell.empty() && cell.back() == '\n') cell.pop_back();
        cells.push_back(cell);
    }
    ::pclose(pipe);
    return cells;
}

// Matches the whole string, number format included, so a cell with the right value but another
// format is not found.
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
    // The export is given C:\EXPORT, and its files are looked for on the host under EXPORT in the
    // fixture's folder.
    std::string out(const std::string& leaf) const { return t.folder / ("EXPORT/" + leaf); }

    BooksTestApp t;
};

TEST_F(ExportTest, TheFilesReadBackAsWritten) {
    const ExportResult result = export_books(t.sources(), "C:\\EXPORT", 1993);
    ASSERT_EQ(result.status, ExportStatus::written);
    EXPECT_EQ(result.customers, 2);
    // Three entries from the history and one from the current month.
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
    // The three amounts are charge, payment and due; the last column is the taxed mark given to
    // charge() above.
    EXPECT_EQ(entries[1], (std::vector<std::string>{"1993", "0", "Café, \"The\"", "history",
                                                    "1993-01-05", "Monthly Pool Service for JAN",
                                                    "45.00", "0.00", "45.00", "Y"}));
    EXPECT_EQ(entries[4],
              (std::vector<std::string>{"1993", "0", "Café, \"The\"", "this month", "1993-03-02",
                                        "Payment", "0.00", "15.00", "-15.00", "N"}));

    // As the income report counts: 47.70 received and 2.70 of tax in the history's first
    // quarter, 15.00 paid this month: 60.00 of income.
    const Rows quarters = parse_csv(read_host_file(out("quarters.csv")));
    // A heading and four quarters: a quarter without entries still has its row, filled with zeros.
    ASSERT_EQ(quarters.size(), 5u);
    EXPECT_EQ(quarters[1],
              (std::vector<std::string>{"1993", "1", "47.70", "2.70", "15.00", "60.00"}));
    EXPECT_EQ(quarters[2], (std::vector<std::string>{"1993", "2", "0.00", "0.00", "0.00", "0.00"}));

    const std::vector<std::string> cells = workbook_cells(out("books.xlsx"));
    ASSERT_FALSE(cells.empty());
    EXPECT_TRUE(has(cells, "customers!B2=Café, \"The\""));
    // L is the twelfth column, the same as index 11 in the CSV row, and row 2 is the first under
    // the heading. If the writer closed up the gap left by empty cells, Lee would turn up under an
    // earlier letter.
    EXPECT_TRUE(has(cells, "customers!L2=Lee"));  // after cells left empty
    EXPECT_TRUE(has(cells, "customers!M2=45|$#,##0.00;-$#,##0.00"));
    // Dates are stored as a count of days in which 1 January 1970 is 25569. From there to 1
    // January 1993 is 8401 days, and 4 more make 33974.
    EXPECT_TRUE(has(cells, "entries!E2=33974|yyyy-mm-dd"));  // 5 January 1993
    EXPECT_TRUE(has(cells, "entries!I5=-15|$#,##0.00;-$#,##0.00"));
    EXPECT_TRUE(has(cells, "quarters!C2=47.7|$#,##0.00;-$#,##0.00"));
    EXPECT_TRUE(has(cells, "quarters!F2=60|$#,##0.00;-$#,##0.00"));
    // The whole listing is compared, so a temporary left in the folder fails the test too.
    EXPECT_EQ(
        testing::host_names(t.folder / "EXPORT"),
        (std::vector<std::string>{"books.xlsx", "customers.csv", "entries.csv", "quarters.csv"}));
}

// A failure at every step of the file services in turn: an export told written is whole (as
// a run without faults writes it); one told failed leaves no temporary, and what stands under
// the final names is whole or not there.
TEST_F(ExportTest, AFailureAtAnyStepLeavesNothingHalfWritten) {
    // This run without a fault gives the bytes that the CSV files of the later runs are held
    // against.
    ASSERT_EQ(export_books(t.sources(), "C:\\WHOLE", 1993).status, ExportStatus::written);
    for (long step = 1;; ++step) {
        std::filesystem::remove_all(t.folder / "EXPORT");
        // The step is added to the operations already done because the same file services, and
        // their count, carry on from round to round. Step 1 is therefore the first operation of
        // the export that follows.
        t.files.fail_at(t.files.operations() + step, Fault::io_error);
        const ExportResult result = export_books(t.sources(), "C:\\EXPORT", 1993);
        const bool fired = t.files.fired();
        // Whether the fault fired is asked before this call, so that the answer is about the run
        // just made.
        t.files.fail_at(0, Fault::io_error);
        // Only the CSV files are compared byte by byte. The contents of a workbook after a fault
        // are checked by the Workbook tests further down.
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
        // No fault fired, so the export ended before reaching this step and every earlier step has
        // had its turn. This is the only way out of the loop, and the run must have succeeded.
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

// Texts of no pattern, so that the deflater gives out bytes before a part ends; the first
// needs escapes, the second is empty.
std::string text_of(std::int64_t n) {
    // Called with 1 to 2,500 for sheet a and 2,501 to 5,000 for sheet b, so both special texts
    // fall in sheet a.
    if (n == 1) return "a <&> _x0041_";
    if (n == 2) return "";
    std::string text;
    std::uint64_t x = static_cast<std::uint64_t>(n);
    for (int i = 0; i < 40; ++i) {
        // Unsigned arithmetic wraps around by definition, so the same n gives the same text each
        // time. The expected cells depend on that, as they are made by calling this function
        // again. The letter comes from the top five bits, a number from 0 to 31 brought below 26.
        x = x * 6364136223846793005u + 1442695040888963407u;
        text += static_cast<char>('a' + (x >> 59) % 26);
    }
    return text;
}

// A workbook whose sheets hold a header and 1,000 rows and whose XML is deflated every 4 KiB:
// two sheets taking 2,500 rows in turn both go on to third sheets, and the parts of the second
// give out bytes while the first's are being written, so they go through temporaries beside the
// workbook.
constexpr std::int64_t small_rows = 2500;
// Rows of data to a sheet. Workbook is given one more, to make room for the heading, so 2,500 rows
// fall into sheets of 1,000, 1,000 and 500.
constexpr std::int64_t small_part = 1000;

// The folder is made in the constructor and the workbook in write(), so a fault run around write()
// meets only the steps of the workbook itself. written stays false unless close() reports success.
struct SmallWorkbook : BooksTestApp {
    SmallWorkbook() { std::filesystem::create_directories(out()); }
    void write() {
        Workbook book(files, "C:\\OUT\\SMALL.XLS", small_part + 1, 4096);
        const std::array<std::string_view, 3> head = {"n", "what", "cents"};
        const Workbook::Sheet a = book.add_sheet("a", head);
        const Workbook::Sheet b = book.add_sheet("b", head);
        // One row to each sheet in turn keeps both sheets open at once, which is what forces the
        // temporaries. Filling a and then b would not test that.
        for (std::int64_t n = 1; n <= small_rows; ++n) {
            const Cents cents{static_cast<std::int32_t>(-n)};
            const std::string a_text = text_of(n);
            const std::string b_text = text_of(small_rows + n);
            book.add_row(a, {n, std::string_view(a_text), cents});
            book.add_row(b, {n * 10, std::string_view(b_text), cents});
        }
        written = book.close();
    }
    std::string out() const { return folder / "OUT"; }
    std::string path() const { return out() + "/SMALL.XLS"; }
    bool written = false;
};

// Expects a negative amount and gives it as the workbook stores it, without trailing zeros in the
// fraction: -5 is -0.05, -250 is -2.5 and -100 is -1. Padding to three digits makes sure a digit
// stands before the point.
std::string cents_text(std::int64_t cents) {
    std::string digits = std::to_string(-cents);
    while (digits.size() < 3) digits.insert(0, "0");
    std::string text = "-" + digits.substr(0, digits.size() - 2);
    const std::string fraction = digits.substr(digits.size() - 2);
    if (fraction != "00") text += "." + (fraction.back() == '0' ? fraction.substr(0, 1) : fraction);
    return text + "|$#,##0.00;-$#,##0.00";
}

// The order matters, since the lists are compared as a whole: a, b, a 2, b 2, a 3, b 3, the
// heading first on each.
std::vector<std::string> small_workbook_cells() {
    std::vector<std::string> cells;
    for (std::int64_t part = 0; part * small_part < small_rows; ++part) {
        for (const std::string sheet : {"a", "b"}) {
            const std::string name = part == 0 ? sheet : sheet + " " + std::to_string(part + 1);
            cells.push_back(name + "!A1=n");
            cells.push_back(name + "!B1=what");
            cells.push_back(name + "!C1=cents");
            const std::int64_t first = part * small_part + 1;
            for (std::int64_t n = first; n < first + small_part && n <= small_rows; ++n) {
                // Data starts in row 2 of every sheet, so n = 1001 is row 2 of the second sheet.
                // An empty text has no cell at all, so row 3 of the first sheet goes from column A
                // to C.
                const std::string row = std::to_string(n - first + 2);
                const bool is_a = sheet == "a";
                cells.push_back(name + "!A" + row + "=" + std::to_string(is_a ? n : n * 10));
                const std::string text = text_of(is_a ? n : small_rows + n);
                if (!text.empty()) cells.push_back(name + "!B" + row + "=" + text);
                cells.push_back(name + "!C" + row + "=" + cents_text(-n));
            }
        }
    }
    return cells;
}

TEST(Workbook, SheetsTakingRowsInTurnReadBackWholeAndGoOnToFurtherSheets) {
    SmallWorkbook book;
    book.write();
    ASSERT_TRUE(book.written);
    EXPECT_EQ(workbook_cells(book.path()), small_workbook_cells());
    EXPECT_EQ(testing::host_names(book.out()), std::vector<std::string>{"SMALL.XLS"});
}

// Whichever step fails, a workbook told written reads back whole, and one told failed leaves no
// temporary and nothing half-written.
TEST(Workbook, AFailureAtAnyStepLeavesAWholeWorkbookOrNothing) {
    const std::vector<std::string> whole = small_workbook_cells();
    const long steps = testing::for_each_fault_step<SmallWorkbook>(
        Fault::io_error, [](SmallWorkbook& book) { book.write(); },
        [&whole](SmallWorkbook& book) {
            if (book.written) {
                EXPECT_EQ(workbook_cells(book.path()), whole);
            } else {
                // A fault after the rename leaves the workbook whole in place.
                const std::vector<std::string> left = testing::host_names(book.out());
                if (!left.empty()) {
                    EXPECT_EQ(left, std::vector<std::string>{"SMALL.XLS"});
                    EXPECT_EQ(workbook_cells(book.path()), whole);
                }
            }
        });
    // Guards against a loop that ends after a few steps and so passes without having tested much.
    EXPECT_GT(steps, 10);
}

}  // namespace
}  // namespace varn

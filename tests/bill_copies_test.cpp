// Copies of the bills kept as issued: found, drawn as their pages, printed again with only a
// copy mark added, and written as PDFs, one per bill, named for the mail.
#include "books/bill_copies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "accounts/bills.h"
#include "books/books_command.h"
#include "books/copies_screen.h"
#include "books_fixture.h"
#include "testing/command_output.h"
#include "testing/sample_business.h"
#include "testing/temp_folder.h"

namespace varn {
namespace {

using testing::read_host_file;

struct CopiesTestApp : testing::BooksTestApp {
    CopiesTestApp() { testing::write_sample_business(folder.path()); }

    // A bills run of ALL, no message: the sample business gets two bills.
    void run_bills() {
        keys.press({'x', 'x', key::esc, key::esc, key::esc, key::esc});
        print_bills(app);
    }
    std::string kept(const KeptBill& bill) {
        std::string bytes;
        EXPECT_EQ(read_kept_bill(files, data_path, bill, bytes), ArchiveStatus::ok);
        return bytes;
    }
    std::vector<KeptBill> found(BillKey key, const std::string& value) {
        const FoundBills found = find_kept_bills(sources(), key, value);
        EXPECT_EQ(found.status, ArchiveStatus::ok);
        return found.bills;
    }
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// The word after the first place of the text, blanks passed over.
std::string word_after(const std::string& text, const std::string& place) {
    const std::size_t at = text.find(place);
    if (at == std::string::npos) return {};
    const std::size_t start = text.find_first_not_of(' ', at + place.size());
    return text.substr(start, text.find_first_of(" \n", start) - start);
}

std::vector<std::int32_t> invoices(const std::vector<KeptBill>& bills) {
    std::vector<std::int32_t> numbers;
    for (const KeptBill& bill : bills) numbers.push_back(bill.invoice);
    return numbers;
}

TEST(BillCopies, FoundByInvoiceNumberCustomerOrMonth) {
    CopiesTestApp t;
    t.run_bills();  // 10001 Smith, 10002 Jones
    t.run_bills();  // 10003 Smith, 10004 Jones
    EXPECT_EQ(invoices(t.found(BillKey::invoice, "10003")), std::vector<std::int32_t>{10003});
    EXPECT_EQ(invoices(t.found(BillKey::customer, "1")), (std::vector<std::int32_t>{10002, 10004}));
    EXPECT_EQ(invoices(t.found(BillKey::month, "9303")),
              (std::vector<std::int32_t>{10001, 10002, 10003, 10004}));
    EXPECT_TRUE(t.found(BillKey::month, "9304").empty());
    EXPECT_TRUE(t.found(BillKey::customer, "2").empty());  // inactive, owing nothing: no bill
    EXPECT_TRUE(t.found(BillKey::invoice, "ten").empty());

    testing::BooksTestApp none;
    EXPECT_EQ(find_kept_bills(none.sources(), BillKey::month, "9303").status,
              ArchiveStatus::missing);
}

// The copy is the bill as the printer got it, with "COPY " in front of the first line only.
TEST(BillCopies, ACopyDiffersFromTheBillOnlyByItsMark) {
    CopiesTestApp t;
    t.run_bills();
    const std::vector<std::string> jobs = t.printer.jobs();
    ASSERT_EQ(jobs.size(), 1u);
    const std::vector<KeptBill> bills = t.found(BillKey::month, "9303");
    ASSERT_EQ(bills.size(), 2u);
    EXPECT_EQ(t.kept(bills[0]) + t.kept(bills[1]), jobs[0]);

    for (const KeptBill& bill : bills) {
        const std::string original = t.kept(bill);
        const std::string copy = copy_of_bill(original);
        const std::size_t mark = copy.find("COPY ");
        ASSERT_NE(mark, std::string::npos);
        EXPECT_EQ(std::string(copy).erase(mark, 5), original);
        // After the tab settings and the vertical tab, before the double-width heading.
        EXPECT_EQ(copy.substr(mark - 1, 7), "\vCOPY \x0e");
        // On paper: the first printed line has "COPY " in front, every other line is as it was.
        std::vector<std::string> copy_lines = lines_of(bill_pages_text(copy));
        std::vector<std::string> lines = lines_of(bill_pages_text(original));
        ASSERT_EQ(copy_lines.size(), lines.size());
        const auto first =
            std::ranges::find_if(lines, [](const std::string& l) { return !l.empty(); });
        const auto at = first - lines.begin();
        EXPECT_EQ(copy_lines[static_cast<std::size_t>(at)], "COPY " + *first);
        copy_lines.erase(copy_lines.begin() + at);
        lines.erase(first);
        EXPECT_EQ(copy_lines, lines);
    }

    // Bytes that open with no settings and with an ESC C page length.
    EXPECT_EQ(copy_of_bill("Bill\r\n\f"), "COPY Bill\r\n\f");
    EXPECT_EQ(copy_of_bill("\x1b"
                           "C\x42\r\nBill"),
              "\x1b"
              "C\x42\r\nCOPY Bill");
    EXPECT_EQ(copy_of_bill(std::string("\x1b"
                                       "C\0\x0b\vBill",
                                       9)),
              std::string("\x1b"
                          "C\0\x0b\vCOPY Bill",
                          14));
}

// The copy printed from the books: the copy's bytes are the printer's one job, nothing is
// posted and no invoice number is taken.
TEST(BillCopies, PrintedFromTheScreenPostsNothingAndTakesNoNumber) {
    CopiesTestApp t;
    t.run_bills();
    const std::vector<KeptBill> bills = t.found(BillKey::month, "9303");
    ASSERT_EQ(bills.size(), 2u);
    const std::string ledger = read_host_file(t.host("000001.CUR"));
    const std::string number = read_host_file(t.host("INVOCNUM.DAT"));
    const std::string register_before = read_host_file(t.host("BILLS.REG"));

    t.keys.press(key::enter);  // by invoice number
    t.keys.type("10002");
    t.keys.press(key::esc);
    t.keys.press(key::enter);                          // the one bill found
    t.keys.press({key::down, key::enter});             // print a copy
    t.keys.press({key::enter, key::right, key::esc});  // shown on the screen, moved right
    t.keys.press({key::esc, key::esc});                // the actions, then the bills found
    show_bill_copies(t.app);

    const std::vector<std::string> jobs = t.printer.jobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[1], copy_of_bill(t.kept(bills[1])));
    // The page as it looks, and its line one column wider than the screen seen to its end.
    EXPECT_TRUE(t.keys.saw("CUSTOMER NUMBER:    1"));
    EXPECT_TRUE(t.keys.saw("INVOICE:  10002"));
    EXPECT_TRUE(t.keys.saw("INVOICE 10002 OF 03/15/93"));
    EXPECT_EQ(read_host_file(t.host("000001.CUR")), ledger);
    EXPECT_EQ(read_host_file(t.host("INVOCNUM.DAT")), number);
    EXPECT_EQ(read_host_file(t.host("BILLS.REG")), register_before);
}

// From the screen: a month's bills into the folder offered, C:\BILLS, and one bill as a PDF.
TEST(BillCopies, PdfsWrittenFromTheScreen) {
    CopiesTestApp t;
    t.run_bills();
    t.keys.press({key::down, key::down, key::down, key::enter});  // a month's bills as PDFs
    t.keys.press(key::esc);                                       // this month, 03/93
    t.keys.press(key::esc);                                       // into C:\BILLS
    t.keys.press(key::esc);                                       // told
    show_bill_copies(t.app);
    const std::string folder = t.folder.path() + "/BILLS";
    EXPECT_TRUE(std::filesystem::exists(folder + "/10001-000000-Smith John.pdf"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/10002-000001-Jones Mary.pdf"));
    EXPECT_TRUE(t.keys.saw("2 PDF files of the bills are in"));

    std::filesystem::remove_all(folder);
    t.keys.press(key::enter);  // by invoice number
    t.keys.type("10002");
    t.keys.press(key::esc);
    t.keys.press(key::enter);                                // the bill found
    t.keys.press({key::down, key::down, key::enter});        // write it as a PDF
    t.keys.press({key::esc, key::esc, key::esc, key::esc});  // C:\BILLS, told, actions, list
    show_bill_copies(t.app);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
    const std::string text =
        testing::command_output("pdftotext -layout '" + folder + "/10002-000001-Jones Mary.pdf' -");
    EXPECT_EQ(word_after(text, "INVOICE:"), "10002") << text;
}

// The pages as text: the tab stops of the bill place the address and the customer number.
TEST(BillCopies, ThePagesAsTheyLookOnPaper) {
    CopiesTestApp t;
    t.run_bills();
    const std::vector<KeptBill> bills = t.found(BillKey::customer, "0");
    ASSERT_EQ(bills.size(), 1u);
    const std::string pages = bill_pages_text(t.kept(bills[0]));
    // Tab stops 11, 14, 60, 68 on the address: "\t\t%s %s  %s\tCUSTOMER NUMBER: %4ld".
    EXPECT_NE(pages.find("\n              John Smith\n"), std::string::npos) << pages;
    EXPECT_NE(pages.find("\n           TO:" + std::string(46, ' ') + "DATE: 03/15/93\n"),
              std::string::npos)
        << pages;
    EXPECT_NE(pages.find(std::string(60, ' ').replace(14, 22, "Springfield IL  62704 ") +
                         "CUSTOMER NUMBER:    0\n"),
              std::string::npos)
        << pages;
    // Double width: each character of the heading followed by a blank.
    EXPECT_NE(pages.find("A c m e   P o o l   C a r e"), std::string::npos);
    EXPECT_EQ(pages.find("---"), std::string::npos);  // one page

    EXPECT_EQ(bill_pages_text("one\fpage two\f"), "one\n" + std::string(78, '-') + "\npage two\n");
}

TEST(BillCopies, PdfNamesAreInvoiceCustomerAndASafeName) {
    const struct {
        std::int32_t invoice;
        std::int32_t customer;
        std::string sort_name;
        std::string file;
    } cases[] = {
        {10042, 17, "Smith John", "10042-000017-Smith John.pdf"},
        {10001, 0, "O'Brien/Mary", "10001-000000-O'Brien_Mary.pdf"},
        {99999, 123456, "  Lee   Ann  ", "99999-123456-Lee Ann.pdf"},
        {10003, 4, "Acme Inc.", "10003-000004-Acme Inc.pdf"},
        {10004, 5, "a:b*c?\"<>|\\", "10004-000005-a_b_c______.pdf"},
        {10005, 6, "Caf\x82", "10005-000006-Caf\xc3\xa9.pdf"},  // code page 437 é
        {10006, 7, "", "10006-000007.pdf"},
        {10007, 8, "..", "10007-000008.pdf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            bill_pdf_name({.invoice = c.invoice, .customer = c.customer, .sort_name = c.sort_name}),
            c.file);
    }
}

// The month's bills as PDFs: one file per invoice, named for it, with the bill's text; another
// month's bill is not among them.
TEST(BillCopies, AMonthsBillsAsOnePdfEach) {
    CopiesTestApp t;
    t.run_bills();
    t.run_bills();
    {
        BillArchive april(t.files, t.data_path, "9304");
        ASSERT_EQ(
            april.keep("April\f", {.invoice = 10005, .customer = 0, .sort_name = "Smith John"}),
            ArchiveStatus::ok);
    }
    const std::string folder = t.folder.path() + "/mail";
    const PdfsResult result = write_month_pdfs(t.sources(), "9303", folder);
    ASSERT_EQ(result.status, PdfsStatus::written);
    std::vector<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(folder))
        names.push_back(file.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{
                         "10001-000000-Smith John.pdf", "10002-000001-Jones Mary.pdf",
                         "10003-000000-Smith John.pdf", "10004-000001-Jones Mary.pdf"}));
    const struct {
        const char* file;
        const char* invoice;
        const char* name;
    } bills[] = {{"10001-000000-Smith John.pdf", "10001", "John Smith"},
                 {"10002-000001-Jones Mary.pdf", "10002", "Mary Jones"},
                 {"10004-000001-Jones Mary.pdf", "10004", "Mary Jones"}};
    for (const auto& bill : bills) {
        const std::string text =
            testing::command_output("pdftotext -layout '" + folder + "/" + bill.file + "' -");
        EXPECT_EQ(word_after(text, "INVOICE:"), bill.invoice) << text;
        EXPECT_NE(text.find(bill.name), std::string::npos) << bill.file;
        EXPECT_NE(text.find("DUE on April 15, 1993"), std::string::npos) << bill.file;
    }
    EXPECT_EQ(result.files.size(), 4u);
    EXPECT_EQ(result.files[0], folder + "/10001-000000-Smith John.pdf");

    // Written again, each file is replaced; two bills of one name get a number.
    {
        BillArchive again(t.files, t.data_path, "9303");
        ASSERT_EQ(again.keep("x\f", {.invoice = 10001, .customer = 0, .sort_name = "Smith John"}),
                  ArchiveStatus::ok);
    }
    ASSERT_EQ(write_month_pdfs(t.sources(), "9303", folder).status, PdfsStatus::written);
    EXPECT_TRUE(std::filesystem::exists(folder + "/10001-000000-Smith John-2.pdf"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              5);
}

TEST(BillCopies, TheCommandWritesTheMonthsPdfs) {
    CopiesTestApp t;
    t.run_bills();
    const std::string folder = t.folder.path() + "/out";
    std::string out;
    std::string err;
    const auto to = [](std::string& text) {
        return [&text](std::string_view more) { text += more; };
    };
    const std::vector<std::string> words = {"bills", "03/93", "--pdf", folder};
    EXPECT_EQ(run_books_command(t.app, words, to(out), to(err)), 0) << err;
    EXPECT_EQ(out, folder + "/10001-000000-Smith John.pdf\n" + folder +
                       "/10002-000001-Jones Mary.pdf\n2 bills of 03/93.\n");
    EXPECT_TRUE(std::filesystem::exists(folder + "/10002-000001-Jones Mary.pdf"));

    out.clear();
    const std::vector<std::string> wrong = {"bills", "3/93", "--pdf", folder};
    EXPECT_EQ(run_books_command(t.app, wrong, to(out), to(err)), 2);
    EXPECT_NE(err.find("MM/YY"), std::string::npos);

    err.clear();
    testing::BooksTestApp none;
    EXPECT_EQ(run_books_command(none.app, words, to(out), to(err)), 2);
    EXPECT_NE(err.find("BILLS.REG"), std::string::npos);
}

}  // namespace
}  // namespace varn

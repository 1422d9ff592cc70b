/*
 * Checks the counter file that hands out invoice numbers: its record as bytes, the number read
 * from its text, and the step to the next number. The file holds the number last given out, so a
 * call reads it, advances it and writes it back before returning it. The tests seed or inspect the
 * file from the host side, apart from the code under test. A caller must look at the status, since
 * a number may be returned without having been kept.
 */
#include "records/invoice_number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "testing/app_fixture.h"
#include "testing/fault_steps.h"

namespace varn {
namespace {

using testing::read_host_file;
using testing::TestApp;
using testing::write_host_file;

const std::string invoice_file = "C:\\INVOCNUM.DAT";

// Fills the text with NULs up to the record size, which gives the bytes expected in the file.
std::string stored(std::string_view number_text) {
    std::string bytes(number_text);
    bytes.resize(invoice_number_record_size, '\0');
    return bytes;
}

// A file shorter than the record leaves zeros at the end of the image, and bytes beyond the record
// are ignored, so a partly written file can still be examined.
InvoiceNumberImage stored_image(const TestApp& t) {
    const std::string bytes = read_host_file(t.folder / "INVOCNUM.DAT");
    InvoiceNumberImage image{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());
    return image;
}

TEST(InvoiceNumberRecord, IsTheNumberInNineDigitsAfterABlankThenTwoZeros) {
    const InvoiceNumberImage image = encode_invoice_number(invoice_number_record(10001));
    EXPECT_EQ(std::string(image.begin(), image.end()), stored(" 000010001"));
    EXPECT_EQ(decode_invoice_number(image), invoice_number_record(10001));
    EXPECT_EQ(invoice_number_of(decode_invoice_number(image)), 10001);
}

// Leading blanks are skipped and reading stops at the first character that is no digit, so "  7x"
// gives 7. Without any digit the number is 0.
TEST(InvoiceNumberRecord, TheNumberIsWhatTheTextStartsWith) {
    const struct {
        std::string text;
        std::int32_t number;
    } cases[] = {{" 000012345", 12345}, {"42", 42}, {"  7x", 7}, {"", 0}, {"abc", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(invoice_number_of({.number_text = c.text}), c.number) << c.text;
    }
}

// Numbers run from 10001 to 99999. A stored 99999, or a larger one such as 123456, starts again at
// 10001.
TEST(NextInvoiceNumber, RunsFromTheLastNumberAndStartsAgainAfter99999) {
    const struct {
        std::int32_t last;
        std::int32_t next;
    } cases[] = {{10001, 10002}, {12345, 12346}, {99998, 99999}, {99999, 10001}, {123456, 10001}};
    for (const auto& c : cases) {
        TestApp t;
        const InvoiceNumberImage last = encode_invoice_number(invoice_number_record(c.last));
        write_host_file(t.folder / "INVOCNUM.DAT", std::string(last.begin(), last.end()));
        const InvoiceNumber next = next_invoice_number(t.files, invoice_file);
        EXPECT_EQ(next.number, c.next) << c.last;
        EXPECT_EQ(next.status, InvoiceNumberStatus::ok);
        const InvoiceNumberImage now = encode_invoice_number(invoice_number_record(c.next));
        // The file must now hold the number just handed out, not the one after it.
        EXPECT_EQ(read_host_file(t.folder / "INVOCNUM.DAT"), std::string(now.begin(), now.end()));
    }
}

TEST(NextInvoiceNumber, AMissingFileGives10001AndIsCreatedHoldingIt) {
    TestApp t;
    EXPECT_EQ(next_invoice_number(t.files, invoice_file).number, 10001);
    EXPECT_EQ(read_host_file(t.folder / "INVOCNUM.DAT"), stored(" 000010001"));
    EXPECT_EQ(next_invoice_number(t.files, invoice_file).number, 10002);
}

TEST(NextInvoiceNumber, AFileThatCannotKeepTheNumberSaysSo) {
    TestApp t;
    // A directory under the file's name keeps it from being opened as a file.
    std::filesystem::create_directory(t.folder / "INVOCNUM.DAT");
    EXPECT_EQ(next_invoice_number(t.files, invoice_file).status, InvoiceNumberStatus::not_kept);
}

// The number is either kept in the file or the caller is told; never given as kept when not.
TEST(NextInvoiceNumber, AFaultAtAnyStepIsToldOrTheNumberIsKept) {
    struct Fixture : TestApp {
        // Takes one number first, so the faulted call finds an existing file and goes through the
        // update, not the creation.
        Fixture() { next_invoice_number(files, invoice_file); }
        InvoiceNumber next{};
    };
    for (const Fault fault : {Fault::no_space, Fault::io_error, Fault::short_write}) {
        const long steps = testing::for_each_fault_step<Fixture>(
            fault, [](Fixture& f) { f.next = next_invoice_number(f.files, invoice_file); },
            [](Fixture& f) {
                // Once the caller has been told, the file's contents are left open; in the other
                // case the file must hold exactly the number returned.
                if (f.next.status == InvoiceNumberStatus::not_kept) return;
                EXPECT_EQ(invoice_number_of(decode_invoice_number(stored_image(f))), f.next.number);
            });
        EXPECT_GE(steps, 4);
    }
}

}  // namespace
}  // namespace varn

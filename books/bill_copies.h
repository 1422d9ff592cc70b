#pragma once
// Copies of the bills kept as issued (records/bill_archive.h): found by invoice number,
// customer or month, drawn as the printer draws them, printed again with a copy mark, or
// written as PDFs, one file per bill, ready to be sent by mail. Nothing is posted and no
// invoice number is taken.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "books/book_sources.h"
#include "records/bill_archive.h"

namespace varn {

enum class BillKey { invoice, customer, month };

struct FoundBills {
    ArchiveStatus status = ArchiveStatus::ok;  // of reading the register
    std::vector<KeptBill> bills;               // in the order they were issued
};

// The bills whose invoice number or customer number is the value, or whose month is the archive
// month of the value ("9303").
FoundBills find_kept_bills(const BookSources& sources, BillKey key, std::string_view value);

// The bill's bytes with "COPY " put in front of its first printed line: after the settings and
// the vertical tab that open it, before the first character or width setting of the line.
std::string copy_of_bill(std::string_view bytes);

// The bill's pages as the printer puts them on paper, as text lines: each row of a page, blanks
// at its end dropped, a double-width character followed by a blank; a line of dashes between
// two pages. Code page 437 bytes, as the screen takes them.
std::string bill_pages_text(std::string_view bytes);

// "10042-000017-Smith John.pdf": the invoice number, the customer number in six digits and the
// sort name, with every character a file name may not hold, or a mail program may take amiss,
// as "_".
std::string bill_pdf_name(const KeptBill& bill);

// The bill's bytes drawn into a PDF at the host path, which takes its name only once whole; an
// older file of the name is replaced. False when it could not be written.
bool write_bill_pdf(std::string_view bytes, const std::string& host_path);

enum class PdfsStatus {
    written,
    no_register,   // no bill was ever kept
    cannot_read,   // BILLS.REG, or a bill's bytes in its archive (file names which)
    cannot_write,  // the folder could not be made, or a PDF written (file names which)
};

struct PdfsResult {
    PdfsStatus status = PdfsStatus::written;
    std::vector<std::string> files;  // host paths of the PDFs written, in register order
    std::string file;                // what could not be read or written
};

// One PDF per bill of the month ("9303") into the folder (a DOS name or a host path, made when
// missing), each named by bill_pdf_name; two bills of one name in the month get "-2", "-3", ...
// before ".pdf". Stops at the first bill that cannot be read or written.
PdfsResult write_month_pdfs(const BookSources& sources, const std::string& month,
                            const std::string& folder);

// The host path of a PDF of the bill in the folder (a DOS name or a host path).
std::string bill_pdf_path(const BookSources& sources, const std::string& folder,
                          const std::string& leaf);

}  // namespace varn

/*
 * Looks up kept bills in the register and turns their stored printer bytes into a marked copy,
 * screen text or PDF files. The printer bytes are the common source: copy_of_bill edits them,
 * while bill_pages_text and write_bill_pdf feed them to a page builder. write_month_pdfs joins the
 * steps for a whole month: it finds the bills, reads each one's bytes, settles a name not yet used
 * in the run and writes the PDF, ending at the first failure.
 */
#include "books/bill_copies.h"

#include <set>

#include "books/book_export.h"
#include "books/csv.h"
#include "platform/dos_names.h"
#include "platform/printer_stream.h"
#include "platform/printout.h"

namespace varn {
namespace {

constexpr char esc = 27;

// Invoice and customer compare the parsed number, month the text as given; the argument that the
// key doesn't need is ignored.
bool matches(const KeptBill& bill, BillKey key, std::string_view value, std::int32_t number) {
    switch (key) {
        case BillKey::invoice:
            return bill.invoice == number;
        case BillKey::customer:
            return bill.customer == number;
        case BillKey::month:
            return bill.month == value;
    }
    return false;
}

// Where an ESC sequence that starts at `at` ends: ESC B and ESC D run to their NUL, ESC C takes
// one byte more (two after NUL), any other command one byte.
std::size_t after_escape(std::string_view bytes, std::size_t at) {
    // An ESC that ends the bytes has no command, so the end of the bytes is the answer and the
    // caller's loop stops there.
    if (at + 1 >= bytes.size()) return bytes.size();
    const char command = bytes[at + 1];
    if (command == 'B' || command == 'D') {
        // The search starts after the command letter. A list with no closing NUL takes up all the
        // remaining bytes.
        const std::size_t nul = bytes.find('\0', at + 2);
        return nul == std::string_view::npos ? bytes.size() : nul + 1;
    }
    if (command == 'C') return std::min(bytes.size(), at + (bytes[at + 2] == '\0' ? 4 : 3));
    return at + 2;
}

bool moves_paper(char c) {
    return c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

bool safe_in_file_name(char c) {
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
    // fail the test against 0x80.
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte >= 0x80) return true;  // UTF-8
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view(" -_.,'&()+").find(c) != std::string_view::npos;
}

}  // namespace

FoundBills find_kept_bills(const BookSources& sources, BillKey key, std::string_view value) {
    FoundBills found;
    std::int32_t number = -1;
    if (key != BillKey::month) {
        // std::stoi throws on text that doesn't start with a number and on one too large for an
        // int. Either gives an empty result whose status is still ok, without the register being
        // read.
        try {
            number = std::stoi(std::string(value));
        } catch (...) {
            return found;
        }
    }
    found.status =
        for_each_kept_bill(sources.files, sources.data_path, [&](const KeptBill* bill, long) {
            // The visitor can be handed a null bill, which is passed over; a match is copied, so
            // the result doesn't depend on the pointer after the pass.
            if (bill && matches(*bill, key, value, number)) found.bills.push_back(*bill);
        });
    return found;
}

std::string copy_of_bill(std::string_view bytes) {
    // Skips whole escape sequences and paper movements, so the mark can't land inside a command's
    // parameters. ESC 2, a vertical tab and "BILL" stop at offset 3, giving the same three bytes,
    // then "COPY BILL". Bytes with nothing printable get the mark at their end.
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes[at] == esc) {
            at = after_escape(bytes, at);
        } else if (moves_paper(bytes[at])) {
            ++at;
        } else {
            break;
        }
    }
    std::string copy(bytes.substr(0, at));
    copy += "COPY ";
    copy += bytes.substr(at);
    return copy;
}

std::string bill_pages_text(std::string_view bytes) {
    std::string text;
    bool first = true;
    PrinterStream stream([&](PrintedPage page) {
        // The dashes go in ahead of each page but the first, so none follow the last page.
        if (!first) text += std::string(78, '-') + "\n";
        first = false;
        for (const PrintRow& row : page.rows) {
            std::string line;
            for (const PrintCell& cell : row)
                line += cell.width == CellWidth::wide_tail ? ' ' : static_cast<char>(cell.byte);
            // On a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the row
            // becomes an empty line and keeps its place on the page.
            line.erase(line.find_last_not_of(' ') + 1);
            text += line + "\n";
        }
    });
    stream.feed(bytes);
    stream.finish();
    return text;
}

std::string bill_pdf_name(const KeptBill& bill) {
    std::string name;
    // The name is converted to UTF-8 first, because the character test lets every byte from 0x80
    // up through and so keeps multi-byte characters whole.
    for (const char c : utf8_text(bill.sort_name)) {
        // "A/B" becomes "A_B", and "Smith,  John." ends as "Smith, John" once the double blank and
        // the final dot are gone. A name with nothing left is omitted along with its dash.
        const char safe = safe_in_file_name(c) ? c : '_';
        // Blanks run together, and none at either end.
        if (safe == ' ' && (name.empty() || name.back() == ' ')) continue;
        name += safe;
    }
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
    char number[32];
    std::snprintf(number, sizeof number, "%ld-%06ld", static_cast<long>(bill.invoice),
                  static_cast<long>(bill.customer));
    return std::string(number) + (name.empty() ? "" : "-" + name) + ".pdf";
}

bool write_bill_pdf(std::string_view bytes, const std::string& host_path) {
    const auto [folder, leaf] = split_folder(host_path);
    // The PDF is built in the folder of its final name, "." for a bare file name. It is named only
    // if finish succeeds, so a failed drawing doesn't replace an older file.
    PdfFile pdf(folder.empty() ? "." : folder, ".bill");
    pdf.feed(bytes);
    return pdf.finish() && pdf.name(host_path, true);
}

std::string bill_pdf_path(const BookSources& sources, const std::string& folder,
                          const std::string& leaf) {
    return sources.files.names().host_path(export_file_name(folder, leaf));
}

PdfsResult write_month_pdfs(const BookSources& sources, const std::string& month,
                            const std::string& folder) {
    PdfsResult result;
    const FoundBills found = find_kept_bills(sources, BillKey::month, month);
    if (found.status == ArchiveStatus::missing) {
        result.status = PdfsStatus::no_register;
        return result;
    }
    if (found.status != ArchiveStatus::ok) {
        result.status = PdfsStatus::cannot_read;
        result.file = bill_register_name(sources.data_path);
        return result;
    }
    // The folder is made only after the register has been read, so a register failure leaves no
    // new folder. A month without bills still makes it and reports written with no files.
    if (!sources.files.exists(folder) && sources.files.make_directory(folder) != 0) {
        result.status = PdfsStatus::cannot_write;
        result.file = folder;
        return result;
    }
    // Holds the names given out in this run only; a PDF left by an earlier run doesn't cause a
    // suffix and is replaced.
    std::set<std::string> named;
    std::string bytes;
    for (const KeptBill& bill : found.bills) {
        if (read_kept_bill(sources.files, sources.data_path, bill, bytes) != ArchiveStatus::ok) {
            result.status = PdfsStatus::cannot_read;
            result.file = bill_archive_name(sources.data_path, bill.month) + " (invoice " +
                          std::to_string(bill.invoice) + ")";
            return result;
        }
        std::string leaf = bill_pdf_name(bill);
        const std::string stem = leaf.substr(0, leaf.size() - 4);
        // The suffix goes on the stem without its four-character ".pdf", so a third bill of the
        // same name finds "-2" taken and gets "-3".
        for (int n = 2; named.contains(leaf); ++n) leaf = stem + "-" + std::to_string(n) + ".pdf";
        named.insert(leaf);
        const std::string path = bill_pdf_path(sources, folder, leaf);
        if (!write_bill_pdf(bytes, path)) {
            result.status = PdfsStatus::cannot_write;
            result.file = path;
            return result;
        }
        // Listed only once written, so after a failure the result still names the PDFs finished
        // before it, which stay on the disk.
        result.files.push_back(path);
    }
    return result;
}

}  // namespace varn

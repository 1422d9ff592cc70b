/*
 * Writes a month's kept bills as PDFs for a script. The month as typed is turned into an archive
 * month, write_month_pdfs does the work, and its status picks the message and the exit status.
 */
#include "books/copies_command.h"

#include "books/bill_copies.h"

namespace varn {

int bills_pdf_command(const BookSources& sources, std::string_view month, const std::string& folder,
                      const Output& out, const Output& err) {
    const std::string archive_month = archive_month_of_month(month);
    if (archive_month.empty()) {
        err("varnbooks: the month of the bills is MM/YY: bills 03/93 --pdf DIR\n");
        return exit_files_failed;
    }
    const PdfsResult result = write_month_pdfs(sources, archive_month, folder);
    // Listed before the status is looked at, so files named in the result are told even when the
    // status is a failure.
    for (const std::string& file : result.files) out(file + "\n");
    switch (result.status) {
        case PdfsStatus::no_register:
            err("varnbooks: no bill is kept yet: BILLS.REG is not in the data folder.\n");
            return exit_files_failed;
        case PdfsStatus::cannot_read:
            err("varnbooks: " + result.file + " cannot be read as it was kept.\n");
            return exit_files_failed;
        case PdfsStatus::cannot_write:
            err("varnbooks: " + result.file + " cannot be written.\n");
            return exit_files_failed;
        case PdfsStatus::written:
            break;
    }
    const std::size_t count = result.files.size();
    // The month appears as it was typed: "1 bill of 03/93."
    out(std::to_string(count) + (count == 1 ? " bill of " : " bills of ") + std::string(month) +
        ".\n");
    return 0;
}

}  // namespace varn

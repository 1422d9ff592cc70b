#pragma once
// The export for the accountant: into a folder the owner names, customers.csv, entries.csv
// (every entry of a year's ledgers), quarters.csv (billed, taxes and income by quarter, as the
// income report counts them) and the workbook books.xlsx holding the same three sheets. Each
// file is written under a temporary name and renamed when whole, so the final names hold whole
// files or nothing.
#include <cstdint>
#include <string>

#include "books/book_sources.h"

namespace varn {

enum class ExportStatus {
    written,
    no_customers,  // the customer file could not be read: nothing written
    cannot_write,  // a file could not be written or renamed into place
    cannot_read,   // a customer record or ledger file could not be read whole: nothing written
};

struct ExportResult {
    ExportStatus status = ExportStatus::written;
    std::string file;  // the file that failed, written or read
    std::int32_t customers = 0;
    std::int64_t entries = 0;
};

// The file names in the folder: a host folder ("/home/x") takes "/", a DOS one "\".
std::string export_file_name(const std::string& folder, std::string_view leaf);

// The year's history files (four digits, 1993) and, for the current year, the current month.
// The folder is made when it is missing.
ExportResult export_books(const BookSources& sources, const std::string& folder, int year);

}  // namespace varn

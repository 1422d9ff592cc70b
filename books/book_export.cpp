/*
 * Writes one year of the books as three CSV files and a workbook with the same rows. export_books
 * makes the folder if needed and runs one Export, which checks that its outputs could be opened,
 * then fills the customer and entry rows in a single pass while adding up the quarters.
 * add_customer has to come before add_entry, because entry rows repeat the number and name it
 * leaves in the members. The quarters are written after the pass, when the sums are complete, and
 * the files are committed last, so a failed read returns before any of them is put in place.
 */
#include "books/book_export.h"

#include <array>
#include <memory>

#include "books/csv.h"
#include "books/workbook.h"
#include "common/text.h"
#include "platform/dos_names.h"
#include "reports/income_report.h"

namespace varn {
namespace {

// The columns stand in the order in which add_customer lists its values, in the CSV file and in
// the sheet; a column added or moved here has to change in both of its rows too.
constexpr std::array<std::string_view, 14> customer_header = {
    "number", "name", "sort name", "active",    "street 1",   "street 2",       "city",
    "state",  "zip",  "country",   "telephone", "maintainer", "monthly charge", "stop date"};
// Same order as the two rows in add_entry.
constexpr std::array<std::string_view, 10> entry_header = {
    "year",        "customer number", "customer name", "stands in", "date",
    "description", "billed",          "paid",          "due",       "taxed"};
// Same order as the two rows in write_quarters.
constexpr std::array<std::string_view, 6> quarter_header = {"year",  "quarter",         "billed",
                                                            "taxes", "paid not billed", "income"};

std::string number_text(std::int64_t number) {
    return std::to_string(number);
}

const char* place_text(EntryPlace place) {
    return place == EntryPlace::history ? "history" : "this month";
}

// "1993-01-05", by hand: an export formats a date for every entry.
void iso_date(const Date& date, std::string& text) {
    // The pattern supplies the hyphens and the length; the digits are then written over its zeros.
    // assign reuses the string's storage from entry to entry.
    text.assign("0000-00-00");
    // Fills digits from the right, end being the index of the last one: 1993 with end 3 puts 3, 9,
    // 9, 1 at 3, 2, 1, 0. A shorter value gets leading zeros, so month 1 becomes "01".
    const auto put = [&text](std::size_t end, int value, int digits) {
        for (int i = 0; i < digits; ++i, value /= 10)
            text[end - i] = static_cast<char>('0' + value % 10);
    };
    put(3, date.year, 4);
    put(6, date.month, 2);
    put(9, date.day, 2);
}

// A CSV file and its temporary: written as the rows come, renamed when whole.
struct CsvFile {
    // The parameter is copied into the member before it is moved on, which holds because name is
    // declared ahead of replacement; swapping the two members would copy a string already moved
    // from.
    CsvFile(FileServices& files, std::string name)
        : name(name), replacement(files, std::move(name)) {}
    // Builds the row in line, whose storage is kept, and writes it in one call. The views need to
    // last only until this returns.
    void row(std::initializer_list<std::string_view> fields) {
        line.clear();
        append_csv_row(line, fields);
        replacement.write(line);
    }
    // Joins the names with bare commas, without append_csv_row, so a header name must not contain
    // a comma, a quote or a line break.
    template <std::size_t n>
    void header(const std::array<std::string_view, n>& fields) {
        line.clear();
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0) line += ',';
            line += fields[i];
        }
        line += "\r\n";
        replacement.write(line);
    }
    std::string name;
    FileReplacement replacement;
    std::string line;
};

// Good for one run, since run commits the files and closes the workbook that the constructor
// opened.
class Export {
  public:
    // Members are set in the order they are declared, so book_name_ must stay ahead of book_,
    // which is opened with it. The current month's ledgers are read only when the year asked for
    // is today's.
    Export(const BookSources& sources, const std::string& folder, int year)
        : sources_(sources),
          year_(year),
          year_text_(number_text(year)),
          yy_(two_digit_year(year)),
          with_current_(year == sources.today.year),
          customers_(sources.files, export_file_name(folder, "customers.csv")),
          entries_(sources.files, export_file_name(folder, "entries.csv")),
          quarters_(sources.files, export_file_name(folder, "quarters.csv")),
          book_name_(export_file_name(folder, "books.xlsx")),
          book_(sources.files, book_name_) {}

    ExportResult run() {
        ExportResult result;
        // Asked before the pass, so that a folder that cannot be written to is told at once and
        // not after all customers have been read.
        for (CsvFile* file : {&customers_, &entries_, &quarters_}) {
            if (!file->replacement.good()) return failed(file->name);
        }
        if (!book_.good()) return failed(book_name_);
        customers_.header(customer_header);
        entries_.header(entry_header);
        // One pass fills the customers and the entries at once; the quarters follow.
        customer_sheet_ = book_.add_sheet("customers", customer_header);
        entry_sheet_ = book_.add_sheet("entries", entry_header);
        // Keeps the first name that could not be read; later ones do not replace it.
        std::string unread;
        const auto note_unread = [&unread](const std::string& name) {
            if (unread.empty()) unread = name;
        };
        // Kept apart by the file an entry came from, because write_quarters uses the two sums in
        // different columns.
        QuarterTotals history;
        QuarterTotals current;
        const CustomerPass pass = for_each_customer(sources_, [&](std::int32_t number,
                                                                  const CustomerRecord* record) {
            // Counts customers whose record cannot be read as well.
            ++result.customers;
            if (record == nullptr) {
                return note_unread("CUSTOMER.DAT, customer " + std::to_string(number) + ",");
            }
            // Once anything is unread nothing is written, so the rest is only read.
            if (unread.empty()) add_customer(number, *record);
            read_year_ledger(sources_, yy_, number, with_current_, ledger_);
            if (!nothing_left_unread(ledger_.history)) {
                note_unread(history_account_file_name(sources_.data_path, yy_, number));
            }
            if (!nothing_left_unread(ledger_.current)) {
                note_unread(current_account_file_name(sources_.data_path, number));
            }
            result.entries += static_cast<std::int64_t>(ledger_.entries.size());
            // Placed after the ledger is read, so its own failure also keeps its entries out of
            // the rows and sums.
            if (!unread.empty()) return;
            for (const YearEntry& line : ledger_.entries) {
                add_to_quarter(line.entry, line.place == EntryPlace::history ? history : current);
                add_entry(line);
            }
        });
        // Returning here or below leaves the replacements without a commit. A failed pass goes
        // before an unread file, as it says nothing about the customers after it.
        if (pass.status != CustomerFileStatus::ok) {
            result.status = ExportStatus::no_customers;
            return result;
        }
        if (!unread.empty()) {
            // failed supplies the name and a fresh result with zero counts; its status is then
            // changed, since this was a read.
            ExportResult failure = failed(unread);
            failure.status = ExportStatus::cannot_read;
            return failure;
        }
        write_quarters(history, current);
        // Committed one after the other: if the second fails, the first already has its final
        // name. The workbook is closed last.
        for (CsvFile* file : {&customers_, &entries_, &quarters_}) {
            if (file->replacement.commit() != 0) return failed(file->name);
        }
        if (!book_.close()) return failed(book_name_);
        return result;
    }

  private:
    static ExportResult failed(const std::string& name) {
        return {.status = ExportStatus::cannot_write, .file = name};
    }

    // The texts of a row are kept from row to row, so that a row costs no allocations.
    void add_customer(std::int32_t number, const CustomerRecord& r) {
        number_ = number_text(number);
        std::size_t at = 0;
        // Fills texts_ 0 to 10 in this order and leaves at on 11 for the stop date. Rows and
        // entries address the texts by index, with the name at 0, so a field put in between shifts
        // the ones behind it.
        for (const std::string* field :
             {&r.name, &r.sort_name, &r.active, &r.street1, &r.street2, &r.city, &r.state, &r.zip,
              &r.country, &r.telephone, &r.maintainer}) {
            assign_utf8_text(texts_[at++], *field);
        }
        assign_utf8_text(texts_[at], stop_date_text(r));
        const auto& t = texts_;
        const std::string charge = decimal_money(r.monthly_charge);
        // The charge goes between texts 10 and 11 to meet its header column. It is decimal text
        // here, while the workbook gets it as Cents.
        customers_.row({number_, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[10],
                        charge, t[11]});
        book_.add_row(customer_sheet_,
                      {std::int64_t{number}, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8],
                       t[9], t[10], Cents{r.monthly_charge}, t[11]});
        number_value_ = number;
    }

    void add_entry(const YearEntry& line) {
        const AccountEntry& entry = line.entry;
        const std::optional<Date> date = ledger_date(entry.date, sources_.today);
        // A date that cannot be understood is exported as the ledger has it, so the entry is not
        // lost.
        if (date) {
            iso_date(*date, date_text_);
        } else {
            assign_utf8_text(date_text_, entry.date);
        }
        assign_utf8_text(description_, entry.description);
        // Anything but a first letter Y, in either case, becomes "N", an empty flag included.
        const char* taxed =
            !entry.tax_flag.empty() && ascii_upper(entry.tax_flag[0]) == 'Y' ? "Y" : "N";
        const char* place = place_text(line.place);
        // The strings from decimal_money live until the end of this statement, long enough for row
        // to copy them into its line.
        entries_.row({year_text_, number_, texts_[0], place, date_text_, description_,
                      decimal_money(entry.billed), decimal_money(entry.paid),
                      decimal_money(entry.due), taxed});
        // A real date cell when the date was understood, otherwise the same text as in the CSV
        // file.
        const SheetCell date_cell = date ? SheetCell{*date} : SheetCell{date_text_};
        book_.add_row(entry_sheet_, {std::int64_t{year_}, std::int64_t{number_value_}, texts_[0],
                                     place, date_cell, description_, Cents{entry.billed},
                                     Cents{entry.paid}, Cents{entry.due}, taxed});
    }

    // Billed and taxes from the history, paid not billed from the current month, and the
    // income Billed - Taxes + Paid not billed, as the income report prints them.
    void write_quarters(const QuarterTotals& history, const QuarterTotals& current) {
        quarters_.header(quarter_header);
        const Workbook::Sheet sheet = book_.add_sheet("quarters", quarter_header);
        for (std::size_t q = 0; q < 4; ++q) {
            // add_to_balance adds its second value and takes off its third: in cents, 100000
            // billed, 5000 paid not billed and 7000 taxes give 98000. The taxes of the current
            // month are not part of it.
            const std::int32_t income =
                add_to_balance(history.received[q], current.received[q], history.taxes[q]);
            quarters_.row({year_text_, number_text(static_cast<std::int64_t>(q + 1)),
                           decimal_money(history.received[q]), decimal_money(history.taxes[q]),
                           decimal_money(current.received[q]), decimal_money(income)});
            book_.add_row(sheet, {std::int64_t{year_}, static_cast<std::int64_t>(q + 1),
                                  Cents{history.received[q]}, Cents{history.taxes[q]},
                                  Cents{current.received[q]}, Cents{income}});
        }
    }

    const BookSources& sources_;
    int year_;
    std::string year_text_;
    std::string yy_;
    bool with_current_;
    CsvFile customers_;
    CsvFile entries_;
    CsvFile quarters_;
    std::string book_name_;
    Workbook book_;
    Workbook::Sheet customer_sheet_ = 0;
    Workbook::Sheet entry_sheet_ = 0;
    // Filled again for each customer; its entries are written before the next one is read.
    YearLedger ledger_;
    // The customer whose entries are written, its number and texts (the name first), and the
    // texts of the entry being written.
    std::int32_t number_value_ = 0;
    std::string number_;
    std::array<std::string, 12> texts_;
    std::string date_text_;
    std::string description_;
};

}  // namespace

std::string export_file_name(const std::string& folder, std::string_view leaf) {
    // "/home/x" gives "/home/x/books.xlsx" and "C:\OUT" gives "C:\OUT\books.xlsx". A separator
    // already at the end is not doubled, and an empty folder gives the leaf alone.
    const char separator = folder.starts_with("/") ? '/' : '\\';
    std::string name = folder;
    if (!name.empty() && name.back() != separator) name += separator;
    return name + std::string(leaf);
}

ExportResult export_books(const BookSources& sources, const std::string& folder, int year) {
    // What make_directory answers is not looked at here; run asks each output whether it is good
    // before it starts.
    if (!sources.files.exists(folder)) sources.files.make_directory(folder);
    return Export(sources, folder, year).run();
}

}  // namespace varn

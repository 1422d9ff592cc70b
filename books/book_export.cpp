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

constexpr std::array<std::string_view, 14> customer_header = {
    "number", "name", "sort name", "active",    "street 1",   "street 2",       "city",
    "state",  "zip",  "country",   "telephone", "maintainer", "monthly charge", "stop date"};
constexpr std::array<std::string_view, 10> entry_header = {
    "year",        "customer number", "customer name", "stands in", "date",
    "description", "billed",          "paid",          "due",       "taxed"};
constexpr std::array<std::string_view, 6> quarter_header = {"year",  "quarter",         "billed",
                                                            "taxes", "paid not billed", "income"};

std::string number_text(std::int64_t number) {
    return std::to_string(number);
}

std::string_view place_text(EntryPlace place) {
    return place == EntryPlace::history ? "history" : "this month";
}

std::string iso_date(const Date& date) {
    char text[11];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

// A CSV file and its temporary: written as the rows come, renamed when whole.
struct CsvFile {
    CsvFile(FileServices& files, std::string name)
        : name(name), replacement(files, std::move(name)) {}
    void row(std::initializer_list<std::string_view> fields) {
        line.clear();
        append_csv_row(line, fields);
        replacement.write(line);
    }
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

class Export {
  public:
    Export(const BookSources& sources, const std::string& folder, int year)
        : sources_(sources),
          year_(year),
          yy_(two_digit_year(year)),
          with_current_(year == sources.today.year),
          customers_(sources.files, export_file_name(folder, "customers.csv")),
          entries_(sources.files, export_file_name(folder, "entries.csv")),
          quarters_(sources.files, export_file_name(folder, "quarters.csv")),
          book_name_(export_file_name(folder, "books.xlsx")),
          book_temporary_(book_name_ + ".$$$"),
          book_(sources.files.names().host_path(book_temporary_)) {}

    ExportResult run() {
        ExportResult result;
        for (CsvFile* file : {&customers_, &entries_, &quarters_}) {
            if (!file->replacement.good()) return failed(file->name);
        }
        if (!book_.good()) return failed(book_name_);
        customers_.header(customer_header);
        entries_.header(entry_header);
        // The workbook's sheets are written one after the other: customers, then entries
        // on a second pass, then quarters.
        book_.add_sheet("customers", customer_header);
        std::string unread;
        const auto note_unread = [&unread](const std::string& name) {
            if (unread.empty()) unread = name;
        };
        const CustomerPass pass =
            for_each_customer(sources_, [&](std::int32_t number, const CustomerRecord* record) {
                ++result.customers;
                if (record == nullptr) {
                    note_unread("CUSTOMER.DAT, customer " + std::to_string(number) + ",");
                } else {
                    add_customer(number, *record);
                }
            });
        if (pass.status != CustomerFileStatus::ok) {
            result.status = ExportStatus::no_customers;
            return result;
        }
        book_.add_sheet("entries", entry_header);
        QuarterTotals history;
        QuarterTotals current;
        const CustomerPass second = for_each_customer(sources_, [&](std::int32_t number,
                                                                    const CustomerRecord* record) {
            if (record == nullptr) return note_unread("CUSTOMER.DAT");
            read_year_ledger(sources_, yy_, number, with_current_, ledger_);
            if (!nothing_left_unread(ledger_.history)) {
                note_unread(history_account_file_name(sources_.data_path, yy_, number));
            }
            if (!nothing_left_unread(ledger_.current)) {
                note_unread(current_account_file_name(sources_.data_path, number));
            }
            const std::string name = utf8_text(record->name);
            for (const YearEntry& line : ledger_.entries) {
                ++result.entries;
                add_to_quarter(line.entry, line.place == EntryPlace::history ? history : current);
                add_entry(number, name, line);
            }
        });
        if (second.status != CustomerFileStatus::ok) note_unread("CUSTOMER.DAT");
        if (!unread.empty()) {
            ExportResult failure = failed(unread);
            failure.status = ExportStatus::cannot_read;
            return failure;
        }
        write_quarters(history, current);
        for (CsvFile* file : {&customers_, &entries_, &quarters_}) {
            if (file->replacement.commit() != 0) return failed(file->name);
        }
        if (!book_.close() || sources_.files.rename(book_temporary_, book_name_) != 0) {
            return failed(book_name_);
        }
        return result;
    }

  private:
    ExportResult failed(const std::string& name) {
        sources_.files.remove(book_temporary_);
        return {.status = ExportStatus::cannot_write, .file = name};
    }

    void add_customer(std::int32_t number, const CustomerRecord& r) {
        const std::string n = number_text(number);
        const std::array<std::string, 12> t = {
            utf8_text(r.name),      utf8_text(r.sort_name),  utf8_text(r.active),
            utf8_text(r.street1),   utf8_text(r.street2),    utf8_text(r.city),
            utf8_text(r.state),     utf8_text(r.zip),        utf8_text(r.country),
            utf8_text(r.telephone), utf8_text(r.maintainer), utf8_text(stop_date_text(r))};
        const std::string charge = decimal_money(r.monthly_charge);
        customers_.row(
            {n, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[10], charge, t[11]});
        book_.add_row({std::int64_t{number}, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8],
                       t[9], t[10], Cents{r.monthly_charge}, t[11]});
    }

    void add_entry(std::int32_t number, const std::string& name, const YearEntry& line) {
        const AccountEntry& entry = line.entry;
        const std::optional<Date> date = ledger_date(entry.date, sources_.today);
        const std::string date_text = date ? iso_date(*date) : utf8_text(entry.date);
        const std::string description = utf8_text(entry.description);
        const std::string_view taxed =
            !entry.tax_flag.empty() && ascii_upper(entry.tax_flag[0]) == 'Y' ? "Y" : "N";
        entries_.row({number_text(year_), number_text(number), name, place_text(line.place),
                      date_text, description, decimal_money(entry.billed),
                      decimal_money(entry.paid), decimal_money(entry.due), taxed});
        const SheetCell date_cell =
            date ? SheetCell{*date} : SheetCell{std::string_view(date_text)};
        book_.add_row({std::int64_t{year_}, std::int64_t{number}, std::string_view(name),
                       place_text(line.place), date_cell, std::string_view(description),
                       Cents{entry.billed}, Cents{entry.paid}, Cents{entry.due}, taxed});
    }

    // Billed and taxes from the history, paid not billed from the current month, and the
    // income Billed - Taxes + Paid not billed, as the income report prints them.
    void write_quarters(const QuarterTotals& history, const QuarterTotals& current) {
        quarters_.header(quarter_header);
        book_.add_sheet("quarters", quarter_header);
        for (std::size_t q = 0; q < 4; ++q) {
            const std::int32_t income =
                add_to_balance(history.received[q], current.received[q], history.taxes[q]);
            quarters_.row({number_text(year_), number_text(static_cast<std::int64_t>(q + 1)),
                           decimal_money(history.received[q]), decimal_money(history.taxes[q]),
                           decimal_money(current.received[q]), decimal_money(income)});
            book_.add_row({std::int64_t{year_}, static_cast<std::int64_t>(q + 1),
                           Cents{history.received[q]}, Cents{history.taxes[q]},
                           Cents{current.received[q]}, Cents{income}});
        }
    }

    const BookSources& sources_;
    int year_;
    std::string yy_;
    bool with_current_;
    CsvFile customers_;
    CsvFile entries_;
    CsvFile quarters_;
    std::string book_name_;
    std::string book_temporary_;
    Workbook book_;
    YearLedger ledger_;
};

}  // namespace

std::string export_file_name(const std::string& folder, std::string_view leaf) {
    const char separator = folder.starts_with("/") ? '/' : '\\';
    std::string name = folder;
    if (!name.empty() && name.back() != separator) name += separator;
    return name + std::string(leaf);
}

ExportResult export_books(const BookSources& sources, const std::string& folder, int year) {
    if (!sources.files.exists(folder)) sources.files.make_directory(folder);
    return Export(sources, folder, year).run();
}

}  // namespace varn

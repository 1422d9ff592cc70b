#include "books/workbook.h"

#include <xlsxwriter.h>

#include <vector>

namespace varn {

namespace {

struct SheetParts {
    lxw_worksheet* sheet = nullptr;
    lxw_row_t row = 0;
    std::string name;
    std::vector<std::string> header;
    int part = 1;
};

}  // namespace

struct Workbook::Library {
    lxw_workbook* book = nullptr;
    lxw_format* bold = nullptr;
    lxw_format* money = nullptr;
    lxw_format* date = nullptr;
    std::vector<SheetParts> sheets;

    // The sheet's next part, its header written; false when the library could not add it.
    bool start_part(SheetParts& parts) {
        const std::string name =
            parts.part == 1 ? parts.name : parts.name + " " + std::to_string(parts.part);
        parts.sheet = workbook_add_worksheet(book, name.c_str());
        if (parts.sheet == nullptr) return false;
        lxw_col_t column = 0;
        for (const std::string& cell : parts.header) {
            worksheet_write_string(parts.sheet, 0, column++, cell.c_str(), bold);
        }
        worksheet_set_column(parts.sheet, 0, column, 14, nullptr);
        parts.row = 1;
        return true;
    }
};

// The rows one sheet of the format holds.
constexpr lxw_row_t sheet_rows = 1048576;

Workbook::Workbook(const std::string& host_path) : library_(std::make_unique<Library>()) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    library_->book = workbook_new_opt(host_path.c_str(), &options);
    if (library_->book == nullptr) return;
    library_->bold = workbook_add_format(library_->book);
    format_set_bold(library_->bold);
    library_->money = workbook_add_format(library_->book);
    format_set_num_format(library_->money, "$#,##0.00;-$#,##0.00");
    library_->date = workbook_add_format(library_->book);
    format_set_num_format(library_->date, "yyyy-mm-dd");
    good_ = true;
}

Workbook::~Workbook() {
    // Dropped without close(): nothing is written, the library's memory goes.
    if (library_->book != nullptr) lxw_workbook_free(library_->book);
}

Workbook::Sheet Workbook::add_sheet(const char* name, std::span<const std::string_view> header) {
    SheetParts& parts = library_->sheets.emplace_back();
    parts.name = name;
    parts.header.assign(header.begin(), header.end());
    if (good_ && !library_->start_part(parts)) good_ = false;
    return library_->sheets.size() - 1;
}

void Workbook::add_row(Sheet sheet, std::initializer_list<SheetCell> cells) {
    if (!good_) return;
    SheetParts& parts = library_->sheets[sheet];
    if (parts.row == sheet_rows) {
        ++parts.part;
        if (!library_->start_part(parts)) {
            good_ = false;
            return;
        }
    }
    lxw_col_t column = 0;
    const lxw_row_t row = parts.row++;
    for (const SheetCell& cell : cells) {
        lxw_error error = LXW_NO_ERROR;
        if (const auto* text = std::get_if<const char*>(&cell)) {
            if (**text != '\0')
                error = worksheet_write_string(parts.sheet, row, column, *text, nullptr);
        } else if (const auto* number = std::get_if<std::int64_t>(&cell)) {
            error = worksheet_write_number(parts.sheet, row, column, static_cast<double>(*number),
                                           nullptr);
        } else if (const auto* cents = std::get_if<Cents>(&cell)) {
            error = worksheet_write_number(parts.sheet, row, column, cents->value / 100.0,
                                           library_->money);
        } else {
            const Date& date = std::get<Date>(cell);
            lxw_datetime value{date.year, date.month, date.day, 0, 0, 0};
            error = worksheet_write_datetime(parts.sheet, row, column, &value, library_->date);
        }
        if (error != LXW_NO_ERROR) good_ = false;
        ++column;
    }
}

bool Workbook::close() {
    if (library_->book == nullptr) return false;
    const lxw_error error = workbook_close(library_->book);
    library_->book = nullptr;
    return good_ && error == LXW_NO_ERROR;
}

}  // namespace varn

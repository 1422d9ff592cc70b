#include "books/workbook.h"

#include <xlsxwriter.h>

#include <vector>

namespace varn {

struct Workbook::Library {
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    lxw_format* bold = nullptr;
    lxw_format* money = nullptr;
    lxw_format* date = nullptr;
    lxw_row_t row = 0;
    std::string name;
    std::vector<std::string> header;
    int part = 1;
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

void Workbook::add_sheet(const char* name, std::span<const std::string_view> header) {
    library_->name = name;
    library_->header.assign(header.begin(), header.end());
    library_->part = 1;
    start_sheet();
}

void Workbook::start_sheet() {
    if (!good_) return;
    const std::string name = library_->part == 1
                                 ? library_->name
                                 : library_->name + " " + std::to_string(library_->part);
    library_->sheet = workbook_add_worksheet(library_->book, name.c_str());
    if (library_->sheet == nullptr) {
        good_ = false;
        return;
    }
    lxw_col_t column = 0;
    for (const std::string& cell : library_->header) {
        worksheet_write_string(library_->sheet, 0, column++, cell.c_str(), library_->bold);
    }
    worksheet_set_column(library_->sheet, 0, column, 14, nullptr);
    library_->row = 1;
}

void Workbook::add_row(std::initializer_list<SheetCell> cells) {
    if (good_ && library_->row == sheet_rows) {
        ++library_->part;
        start_sheet();
    }
    if (!good_) return;
    lxw_col_t column = 0;
    const lxw_row_t row = library_->row++;
    for (const SheetCell& cell : cells) {
        lxw_error error = LXW_NO_ERROR;
        if (const auto* text = std::get_if<std::string_view>(&cell)) {
            // An empty text is an empty cell.
            if (!text->empty()) {
                const std::string value(*text);
                error =
                    worksheet_write_string(library_->sheet, row, column, value.c_str(), nullptr);
            }
        } else if (const auto* number = std::get_if<std::int64_t>(&cell)) {
            error = worksheet_write_number(library_->sheet, row, column,
                                           static_cast<double>(*number), nullptr);
        } else if (const auto* cents = std::get_if<Cents>(&cell)) {
            error = worksheet_write_number(library_->sheet, row, column, cents->value / 100.0,
                                           library_->money);
        } else {
            const Date& date = std::get<Date>(cell);
            lxw_datetime value{date.year, date.month, date.day, 0, 0, 0};
            error = worksheet_write_datetime(library_->sheet, row, column, &value, library_->date);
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

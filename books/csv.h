#pragma once
// Rows of comma-separated values as RFC 4180 has them: a field holding a comma, a quote or a
// line end is quoted, its quotes doubled, and every row ends in CR LF. Texts of the files are
// code page 437 and go out as UTF-8.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace varn {

// The text of a record, code page 437, in UTF-8. A NUL ends it.
std::string utf8_text(std::string_view cp437);
// The same into text, which keeps its room from one record to the next.
void assign_utf8_text(std::string& text, std::string_view cp437);

// Cents as a plain decimal number: "1234.56", "-0.05", "0.00".
std::string decimal_money(std::int32_t cents);

// Appends one row of fields, already UTF-8.
void append_csv_row(std::string& out, std::initializer_list<std::string_view> fields);

}  // namespace varn

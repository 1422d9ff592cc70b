#pragma once
// Where the books' pages are in MAIN.HLP: the chapter of the books menu and its entries.

namespace varn {

inline constexpr int books_help_chapter = 7;
inline constexpr int books_owes_entry = 1;
inline constexpr int books_check_entry = 2;
inline constexpr int books_tax_entry = 3;
inline constexpr int books_export_entry = 4;
inline constexpr int books_copies_entry = 5;
inline constexpr int books_payments_entry = 6;
inline constexpr int books_restore_entry = 7;

}  // namespace varn

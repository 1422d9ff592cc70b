#pragma once
// The account entry: one 62-byte line of a ledger file, current account or history. A ledger
// file is nothing but these, in the order they were written; the balance after a file is the
// due of its last entry.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "common/record_layout.h"

namespace varn {

inline constexpr std::size_t account_entry_size = 62;
inline constexpr std::uint16_t account_entry_fingerprint = 0x1234;

// Widths of the texts in characters; each field holds width + 1 bytes, room for its NUL.
inline constexpr std::size_t entry_date_width = 8;
inline constexpr std::size_t entry_description_width = 35;
inline constexpr std::size_t entry_tax_flag_width = 1;

// The descriptions the program writes and later recognises.
inline constexpr std::string_view tax_description = "Tax charged";
inline constexpr std::string_view carried_forward_description = "Balance carried forward from ";

using AccountEntryImage = std::array<std::uint8_t, account_entry_size>;

// Amounts are cents. A text longer than its field is cut to the width when encoded.
struct AccountEntry {
    std::uint8_t reserved = 0;  // never interpreted; carried over when an entry is rewritten
    std::string date{};         // "03/15/93", or any 8 characters the operator typed
    std::string description{};
    std::int32_t billed = 0;
    std::int32_t paid = 0;
    std::int32_t due = 0;  // the balance after this entry
    std::string tax_flag = "N";
    std::uint16_t fingerprint = account_entry_fingerprint;  // written always as 0x1234

    bool operator==(const AccountEntry&) const = default;
};

// The image of the entry: its fields, zeros after each text's NUL, and the fingerprint 0x1234
// whatever the entry holds.
void encode_entry(const AccountEntry& entry, RecordBytes image);
AccountEntryImage encode_entry(const AccountEntry& entry);
// The bytes of a ledger file holding the entries: their images one after another.
std::string ledger_bytes(std::span<const AccountEntry> entries);
inline std::string ledger_bytes(std::initializer_list<AccountEntry> entries) {
    return ledger_bytes(std::span(entries.begin(), entries.size()));
}
// Every field read inside its own bytes: a text without NUL is taken as its full width. The
// entry's texts keep their room, so decoding into the same entry again allocates nothing.
void decode_entry(ConstRecordBytes image, AccountEntry& entry);

// A line whose date holds neither "/" nor "-": where a ledger ends on screen and what is not
// saved.
bool is_empty_line(std::string_view date);

// Neither billed nor paid: a note, whose stored due is 0.
bool has_no_amounts(const AccountEntry& entry);

// The entry that opens a year's history and carries the balance in its due.
bool is_carried_forward(const AccountEntry& entry);

// The entries this program computes on saving, and only those: "Tax charged", blanks after
// it allowed. A line of the operator that merely holds the word is kept.
bool is_tax_entry(const AccountEntry& entry);

// The blank line of the ledger form: 8 blanks of date, 35 of description, no amounts, "N".
AccountEntry blank_line();

// balance + billed - paid as the 32-bit cents of the files, wrapping at the limits as the
// stored amounts always have, never undefined.
std::int32_t add_to_balance(std::int32_t balance, std::int32_t billed, std::int32_t paid);

}  // namespace varn

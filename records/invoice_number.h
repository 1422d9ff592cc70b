#pragma once
// INVOCNUM.DAT in the data directory: the last invoice number used, 12 bytes. The number is
// kept as text, " %09ld" (a blank and nine digits) and a NUL, then one byte of no meaning.
// Numbers run 10001 to 99999 and then start again at 10001.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file_services.h"

namespace varn {

inline constexpr std::size_t invoice_number_record_size = 12;
inline constexpr std::int32_t first_invoice_number = 10001;
inline constexpr std::int32_t last_invoice_number = 99999;

using InvoiceNumberImage = std::array<std::uint8_t, invoice_number_record_size>;

struct InvoiceNumberRecord {
    std::string number_text;  // " 000010001"
    std::uint8_t spare = 0;   // written as 0

    bool operator==(const InvoiceNumberRecord&) const = default;
};

InvoiceNumberImage encode_invoice_number(const InvoiceNumberRecord& record);
InvoiceNumberRecord decode_invoice_number(const InvoiceNumberImage& image);

// The record of a number, and the number a record's text starts with (leading blanks and a
// sign allowed, 0 when it starts with no digit).
InvoiceNumberRecord invoice_number_record(std::int32_t number);
std::int32_t invoice_number_of(const InvoiceNumberRecord& record);

// The number after the last one used.
std::int32_t following_invoice_number(std::int32_t last);

enum class InvoiceNumberStatus {
    ok,
    not_kept,  // the file could not be read, created or written: the next call gives this
               // number again
};

struct InvoiceNumber {
    std::int32_t number = first_invoice_number;
    InvoiceNumberStatus status = InvoiceNumberStatus::ok;
};

// Reads the last number used, advances it and writes it back; a missing file gives 10001 and
// is created holding it.
InvoiceNumber next_invoice_number(FileServices& files, const std::string& file_name);

}  // namespace varn

/*
 * Converts account entries to and from their fixed 62-byte images and classifies them by their
 * text and amounts. One field table drives both directions, so the offsets used for encoding and
 * decoding cannot drift apart.
 */
#include "records/account_entry.h"

#include <algorithm>

namespace varn {
namespace {

// A text takes width + 1 bytes: the date at 1 fills 9, so the description starts at 10, and its 36
// bytes end just before billed at 46.
constexpr RecordField<AccountEntry> entry_fields[] = {
    {0, &AccountEntry::reserved},
    {1, &AccountEntry::date, entry_date_width},
    {10, &AccountEntry::description, entry_description_width},
    {46, &AccountEntry::billed},
    {50, &AccountEntry::paid},
    {54, &AccountEntry::due},
    {58, &AccountEntry::tax_flag, entry_tax_flag_width},
    {60, &AccountEntry::fingerprint},
};

constexpr std::size_t fingerprint_offset = 60;

}  // namespace

void encode_entry(const AccountEntry& entry, RecordBytes image) {
    std::fill(image.begin(), image.end(), std::uint8_t{0});
    encode_fields(image, entry, entry_fields);
    // Must follow encode_fields, which has just stored the entry's own fingerprint in these bytes.
    put_u16(image, fingerprint_offset, account_entry_fingerprint);
}

AccountEntryImage encode_entry(const AccountEntry& entry) {
    AccountEntryImage image{};
    encode_entry(entry, image);
    return image;
}

std::string ledger_bytes(std::span<const AccountEntry> entries) {
    std::string bytes;
    bytes.reserve(entries.size() * account_entry_size);
    // One image serves all entries; encode_entry zeroes it first, so nothing of the previous entry
    // shows through.
    AccountEntryImage image;
    for (const AccountEntry& entry : entries) {
        encode_entry(entry, image);
        bytes.append(reinterpret_cast<const char*>(image.data()), image.size());
    }
    return bytes;
}

void decode_entry(ConstRecordBytes image, AccountEntry& entry) {
    decode_fields(image, entry, entry_fields);
}

bool is_empty_line(std::string_view date) {
    return date.find_first_of("/-") == std::string_view::npos;
}

bool has_no_amounts(const AccountEntry& entry) {
    return entry.billed == 0 && entry.paid == 0;
}

bool is_carried_forward(const AccountEntry& entry) {
    return has_no_amounts(entry) && entry.description.starts_with(carried_forward_description);
}

bool is_tax_entry(const AccountEntry& entry) {
    // "Tax charged" followed by blanks matches, "Tax charged twice" does not.
    const std::string_view description = entry.description;
    return description.starts_with(tax_description) &&
           description.find_first_not_of(' ', tax_description.size()) == std::string_view::npos;
}

AccountEntry blank_line() {
    return {.date = std::string(entry_date_width, ' '),
            .description = std::string(entry_description_width, ' ')};
}

std::int32_t add_to_balance(std::int32_t balance, std::int32_t billed, std::int32_t paid) {
    // Unsigned arithmetic wraps where signed overflow would be undefined: 2147483647 + 1 - 0 comes
    // out as -2147483648.
    const std::uint32_t sum = static_cast<std::uint32_t>(balance) +
                              static_cast<std::uint32_t>(billed) - static_cast<std::uint32_t>(paid);
    return static_cast<std::int32_t>(sum);
}

}  // namespace varn

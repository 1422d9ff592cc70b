/*
 * Converts a customer between the fixed-size image kept in the file and the record the form edits.
 * One table of text fields drives encoding, decoding, clearing and trimming, while the charge, the
 * reserved bytes, the stop date and the fingerprint are copied at offsets of their own. Encoding,
 * decoding and trimming all let stored_text decide where a text ends, so a text is cut the same
 * way in each.
 */
#include "customers/customer_record.h"

#include <algorithm>

#include "common/text.h"

namespace varn {
namespace {

// The text fields in file order: where each lies, how wide it is, and whether
// trim_customer_fields strips it.
struct TextField {
    // A pointer to member lets one loop reach the same field in whichever record it is given.
    std::string CustomerRecord::*member;
    std::size_t offset;
    std::size_t width;
    bool trimmed;
};

// Each slot is one byte longer than the text it is meant for: name takes 40 characters in the form
// and sort_name starts at 41. The offsets are the file format, so moving one makes existing
// records decode wrongly. The active flag is not trimmed, so a blank flag stays a blank.
constexpr TextField text_fields[] = {
    {&CustomerRecord::name, 0, name_width, true},
    {&CustomerRecord::sort_name, 41, sort_name_width, true},
    {&CustomerRecord::active, 72, active_width, false},
    {&CustomerRecord::street1, 74, street1_width, true},
    {&CustomerRecord::street2, 110, street2_width, true},
    {&CustomerRecord::city, 141, city_width, true},
    {&CustomerRecord::state, 162, state_width, true},
    {&CustomerRecord::zip, 179, zip_width, true},
    {&CustomerRecord::country, 190, country_width, true},
    {&CustomerRecord::comment1, 209, comment_width, true},
    {&CustomerRecord::comment2, 250, comment_width, true},
    {&CustomerRecord::comment3, 291, comment_width, true},
    {&CustomerRecord::comment4, 332, comment_width, true},
    {&CustomerRecord::maintainer, 373, maintainer_width, true},
    {&CustomerRecord::telephone, 389, telephone_width, true},
};

constexpr std::size_t monthly_charge_offset = 412;
constexpr std::size_t reserved1_offset = 416;
constexpr std::size_t stop_date_offset = 425;
constexpr std::size_t fingerprint_offset = 434;
constexpr std::size_t reserved2_offset = 436;

// There is no bounds check: offset plus the number of bytes has to stay inside the image. Bytes
// after the copied ones are left as they were.
template <typename Bytes>
void put_bytes(CustomerImage& image, std::size_t offset, const Bytes& bytes) {
    std::transform(bytes.begin(), bytes.end(), image.begin() + static_cast<long>(offset),
                   [](auto byte) { return static_cast<std::uint8_t>(byte); });
}

// The size of the destination decides how many bytes are read, so it must have its full size
// beforehand.
template <typename Bytes>
void get_bytes(const CustomerImage& image, std::size_t offset, Bytes& bytes) {
    const auto first = image.begin() + static_cast<long>(offset);
    std::transform(first, first + static_cast<long>(bytes.size()), bytes.begin(),
                   [](std::uint8_t byte) { return static_cast<typename Bytes::value_type>(byte); });
}

// Low byte first, whatever the order of the machine: 1234, which is 0x04D2, is stored as D2 04 00
// 00.
void put_u32(CustomerImage& image, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) image[offset + i] = (value >> (8 * i)) & 0xFF;
}

std::uint32_t get_u32(const CustomerImage& image, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{image[offset + i]} << (8 * i);
    return value;
}

}  // namespace

// Without a NUL, find gives npos and the minimum falls back to width; substr then stops at the end
// of a shorter text. The result is a view into the argument and must not outlive it.
std::string_view stored_text(std::string_view text, std::size_t width) {
    return text.substr(0, std::min(text.find('\0'), width));
}

CustomerImage encode_customer(const CustomerRecord& record) {
    // Starting from zeros puts a NUL after each text shorter than its slot and gives unused bytes
    // a fixed value.
    CustomerImage image{};
    for (const TextField& field : text_fields) {
        put_bytes(image, field.offset, stored_text(record.*field.member, field.width));
    }
    // The cast keeps the bit pattern, so a charge of -1 is stored as four FF bytes and
    // decode_customer turns it back into -1.
    put_u32(image, monthly_charge_offset, static_cast<std::uint32_t>(record.monthly_charge));
    put_bytes(image, reserved1_offset, record.reserved1);
    put_bytes(image, stop_date_offset, record.stop_date);
    image[fingerprint_offset] = record.fingerprint & 0xFF;
    image[fingerprint_offset + 1] = record.fingerprint >> 8;
    put_bytes(image, reserved2_offset, record.reserved2);
    return image;
}

CustomerRecord decode_customer(const CustomerImage& image) {
    CustomerRecord record;
    for (const TextField& field : text_fields) {
        const std::string_view bytes(reinterpret_cast<const char*>(image.data()) + field.offset,
                                     field.width);
        record.*field.member = std::string(stored_text(bytes, field.width));
    }
    record.monthly_charge = static_cast<std::int32_t>(get_u32(image, monthly_charge_offset));
    get_bytes(image, reserved1_offset, record.reserved1);
    get_bytes(image, stop_date_offset, record.stop_date);
    record.fingerprint = static_cast<std::uint16_t>(image[fingerprint_offset] |
                                                    (image[fingerprint_offset + 1] << 8));
    get_bytes(image, reserved2_offset, record.reserved2);
    return record;
}

bool has_valid_fingerprint(const CustomerRecord& record) {
    return record.fingerprint == customer_fingerprint;
}

CustomerRecord cleared_customer() {
    CustomerRecord record;
    for (const TextField& field : text_fields) {
        record.*field.member = std::string(field.width, ' ');
    }
    // Without this a new record would fail has_valid_fingerprint once it was stored and read back.
    record.fingerprint = customer_fingerprint;
    return record;
}

void trim_customer_fields(CustomerRecord& record) {
    for (const TextField& field : text_fields) {
        if (!field.trimmed) continue;
        std::string& text = record.*field.member;
        // Cut to what the field stores first, so the stored text cannot end in a blank.
        text = std::string(stored_text(text, field.width));
        trim_trailing_blanks(text);
    }
}

// Only a blank starts a new word, and all other letters are lowered: "SMITH john" becomes "Smith
// John", but "O'BRIEN" becomes "O'brien".
std::string capitalise_words(std::string_view text) {
    std::string result(text);
    char previous = ' ';
    for (char& c : result) {
        c = previous == ' ' ? ascii_upper(c) : ascii_lower(c);
        previous = c;
    }
    return result;
}

void normalise_customer_names(CustomerRecord& record) {
    record.sort_name = capitalise_words(record.sort_name);
    record.maintainer = capitalise_words(record.maintainer);
}

std::string_view stop_date_text(const CustomerRecord& record) {
    return stored_text(std::string_view(record.stop_date.data(), record.stop_date.size()),
                       stop_date_width);
}

}  // namespace varn

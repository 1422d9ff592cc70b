#pragma once
// The customer record: one 512-byte record of CUSTOMER.DAT. A customer's number is the
// position of its record in the file and is not stored in it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace varn {

inline constexpr std::size_t customer_record_size = 512;
inline constexpr std::uint16_t customer_fingerprint = 0x1234;

// Widths of the text fields in characters; each field holds width + 1 bytes, room for its NUL.
inline constexpr std::size_t name_width = 40;
inline constexpr std::size_t sort_name_width = 30;
inline constexpr std::size_t active_width = 1;
inline constexpr std::size_t street1_width = 35;
inline constexpr std::size_t street2_width = 30;
inline constexpr std::size_t city_width = 20;
inline constexpr std::size_t state_width = 16;
inline constexpr std::size_t zip_width = 10;
inline constexpr std::size_t country_width = 18;
inline constexpr std::size_t comment_width = 40;
inline constexpr std::size_t maintainer_width = 15;
inline constexpr std::size_t telephone_width = 22;
inline constexpr std::size_t stop_date_width = 8;

using CustomerImage = std::array<std::uint8_t, customer_record_size>;

// Texts hold what the field stores: a longer text is cut to the field's width when encoded.
struct CustomerRecord {
    std::string name;
    std::string sort_name;  // "last name then first name", capitalised word by word
    std::string active;     // "Y" billed every month, "N" inactive; any character is kept
    std::string street1;
    std::string street2;
    std::string city;
    std::string state;
    std::string zip;
    std::string country;  // only when it differs from the business's own
    std::string comment1;
    std::string comment2;
    std::string comment3;
    std::string comment4;
    std::string maintainer;  // capitalised like sort_name
    std::string telephone;
    std::int32_t monthly_charge = 0;  // cents
    // Nothing here enters or changes these bytes; a rewrite stores them as they were read.
    std::array<std::uint8_t, 9> reserved1{};
    std::array<char, stop_date_width + 1> stop_date{};
    std::uint16_t fingerprint = 0;
    std::array<std::uint8_t, 76> reserved2{};

    bool operator==(const CustomerRecord&) const = default;
};

// The part of a text that a field of this width stores: up to its first NUL, at most width
// characters.
std::string_view stored_text(std::string_view text, std::size_t width);

CustomerImage encode_customer(const CustomerRecord& record);
// Reads every field inside its own bytes: a text without NUL is taken as its full width.
CustomerRecord decode_customer(const CustomerImage& image);
// The same into record, reusing the room of its texts, so that reading a file record by record
// allocates next to nothing.
void decode_customer(const CustomerImage& image, CustomerRecord& record);

bool has_valid_fingerprint(const CustomerRecord& record);

// The start of every new customer: each text field blanks over its whole width, the fingerprint
// set, the rest zero.
CustomerRecord cleared_customer();

// Strips the trailing blanks of every text field but active and stop_date, as every write
// needs; a field of blanks only becomes empty.
void trim_customer_fields(CustomerRecord& record);

// Every letter lower case, then upper case for the first character and each character right
// after a blank: "o'brien mary" gives "O'brien Mary". Letters are the ASCII ones.
std::string capitalise_words(std::string_view text);
// What the customer form does to sort_name and maintainer when it is left.
void normalise_customer_names(CustomerRecord& record);

// The stop date as a text: up to its NUL, at most stop_date_width characters.
std::string_view stop_date_text(const CustomerRecord& record);

}  // namespace varn

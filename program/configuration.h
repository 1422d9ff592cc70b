#pragma once
// The configuration record of $CMIZER.DAT: one record of 300 bytes, no header, that adapts the
// program to one business and one installation, and the texts derived from it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/page_head.h"

namespace varn {

struct App;

constexpr std::size_t configuration_record_size = 300;

// In the current directory.
inline constexpr std::string_view configuration_file_name = "$CMIZER.DAT";

// Byte layout: offset, bytes (text fields hold at most bytes - 1 characters and a NUL).
struct ConfigurationRecord {
    std::string business_name;       //   0, 41: report heading line 1
    std::string business_street1;    //  41, 36
    std::string business_street2;    //  77, 31: may be empty
    std::string business_city;       // 108, 21
    std::string business_state;      // 129, 17
    std::string business_zip;        // 146, 11
    std::string business_telephone;  // 157, 23
    std::string service_message;     // 180, 36: "Pool Service Fee"
    float sales_tax_rate = 0;        // 216,  4: a fraction (0.06 for 6 percent), little-endian
    std::string due_day;             // 220,  3: day of the month, as typed ("15")
    std::string diskette_drive;      // 223,  2: "A" or "B", either case
    std::string before_after;        // 225,  2: "B" bills before the service, "A" after
    std::string program_path;        // 227, 36: ends with "\" ("C:\VARNBILL\")
    std::string data_path;           // 263, 36: ends with "\" ("C:\$$DATA\")
    std::uint8_t reserved = 0;       // 299,  1: not interpreted, carried as it is

    bool operator==(const ConfigurationRecord&) const = default;
};

using ConfigurationBytes = std::array<std::uint8_t, configuration_record_size>;

// Every text is written NUL-terminated inside its field, with zeros after the NUL; a text too
// long for its field keeps only what fits before the NUL.
ConfigurationBytes encode_configuration(const ConfigurationRecord& record);

// Reads as far as the bytes go (a short file leaves the rest of the record empty) and never
// beyond 300. A text without NUL inside its field is taken as the whole field.
ConfigurationRecord decode_configuration(std::span<const std::uint8_t> bytes);

struct ConfigurationTexts {
    std::string city_line;                 // "Springfield, IL  62701"
    ReportHeading heading;                 // report heading lines 1 to 5
    std::string customer_file_name;        // data_path + "CUSTOMER.DAT"
    std::string index_file_name;           // data_path + "CUSTINDX.DAT"
    std::string invoice_number_file_name;  // data_path + "INVOCNUM.DAT"
    // program_path with its last "\" made a blank (a root keeps it: "C:\ "), for "cd %s";
    // data_directory the same from data_path, for "md %s".
    std::string program_directory;
    std::string data_directory;
};

// When the five heading sources are all shorter than 40 characters, each heading line is
// centred for double-width printing and starts with SO; otherwise all five are plain copies.
ConfigurationTexts build_configuration_texts(const ConfigurationRecord& record);

// Results of read_configuration.
constexpr int configuration_read = 0;
constexpr int configuration_unreadable = 15;   // E1002 shown; the record stays as it was
constexpr int configuration_unavailable = 20;  // E1001 shown; the program must end

// Reads $CMIZER.DAT into app.configuration, creating the file empty when it is missing (an
// existing file is never cut). A short file is read as far as it goes: the rest of the record
// keeps what it held.
int read_configuration(App& app);

}  // namespace varn

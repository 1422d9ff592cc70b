/*
 * Turns the configuration record into a byte image of fixed layout and back, and builds the texts
 * derived from the record. One table of offsets and sizes steers the text fields in both
 * directions, while the tax rate and the reserved byte are handled beside it. The derived texts
 * are separate copies and must be built again when the record changes.
 */
#include "shell/configuration.h"

#include <algorithm>
#include <bit>

#include "common/printer_codes.h"
#include "common/text.h"

namespace varn {

namespace {

struct TextField {
    std::string ConfigurationRecord::*member;
    std::size_t offset;
    std::size_t bytes;
};

// The fields lie end to end, with four bytes at 216 for the rate between service_message (180 +
// 36) and due_day (220), and the reserved byte at 263 + 36 = 299. Changing a size or offset makes
// images already stored read wrongly.
constexpr TextField text_fields[] = {
    {&ConfigurationRecord::business_name, 0, 41},
    {&ConfigurationRecord::business_street1, 41, 36},
    {&ConfigurationRecord::business_street2, 77, 31},
    {&ConfigurationRecord::business_city, 108, 21},
    {&ConfigurationRecord::business_state, 129, 17},
    {&ConfigurationRecord::business_zip, 146, 11},
    {&ConfigurationRecord::business_telephone, 157, 23},
    {&ConfigurationRecord::service_message, 180, 36},
    {&ConfigurationRecord::due_day, 220, 3},
    {&ConfigurationRecord::diskette_drive, 223, 2},
    {&ConfigurationRecord::before_after, 225, 2},
    {&ConfigurationRecord::program_path, 227, 36},
    {&ConfigurationRecord::data_path, 263, 36},
};
constexpr std::size_t rate_offset = 216;
constexpr std::size_t reserved_offset = 299;

// Heading lines shorter than this are centred for double-width printing.
constexpr std::size_t centred_limit = 40;

// s right-justified in L / 2 + 21 characters, its first blank replaced by SO.
std::string centred_line(const std::string& source) {
    // A 31-character line is set in 31 / 2 + 21 = 36 columns, so five blanks lead it. Up to 39
    // characters at least one blank remains, so SO never replaces a letter.
    std::string line = right_justify(static_cast<int>(source.size() / 2 + 21), source);
    line[0] = printer_code::so;
    return line;
}

std::string directory_text(std::string path) {
    const std::size_t last = path.rfind('\\');
    if (last != std::string::npos) path[last] = ' ';
    return path;
}

}  // namespace

ConfigurationBytes encode_configuration(const ConfigurationRecord& record) {
    ConfigurationBytes bytes{};
    for (const TextField& field : text_fields) {
        const std::string& text = record.*field.member;
        // At most bytes - 1 characters are copied into the zeroed image, so a closing zero remains
        // and a longer text is cut.
        std::copy_n(text.begin(), std::min(text.size(), field.bytes - 1),
                    bytes.begin() + static_cast<std::ptrdiff_t>(field.offset));
    }
    const auto rate = std::bit_cast<std::uint32_t>(record.sales_tax_rate);
    for (std::size_t i = 0; i < 4; ++i) {
        // Lowest byte first, whatever the machine's own order: 0.5 is 0x3F000000 and is stored as
        // 00 00 00 3F.
        bytes[rate_offset + i] = static_cast<std::uint8_t>(rate >> (8 * i));
    }
    bytes[reserved_offset] = record.reserved;
    return bytes;
}

ConfigurationRecord decode_configuration(std::span<const std::uint8_t> bytes) {
    ConfigurationBytes image{};
    // A short image is filled up with zeros, so its missing fields read as empty texts and a zero
    // rate; bytes past the image size are ignored.
    std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());

    ConfigurationRecord record;
    for (const TextField& field : text_fields) {
        const auto begin = image.begin() + static_cast<std::ptrdiff_t>(field.offset);
        const auto end = begin + static_cast<std::ptrdiff_t>(field.bytes);
        record.*field.member = std::string(begin, std::find(begin, end, 0));
    }
    std::uint32_t rate = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        rate |= std::uint32_t{image[rate_offset + i]} << (8 * i);
    }
    record.sales_tax_rate = std::bit_cast<float>(rate);
    record.reserved = image[reserved_offset];
    return record;
}

ConfigurationTexts build_configuration_texts(const ConfigurationRecord& record) {
    ConfigurationTexts texts;
    texts.city_line =
        record.business_city + ", " + record.business_state + "  " + record.business_zip;

    const std::string* sources[] = {&record.business_name, &record.business_street1,
                                    &record.business_street2, &texts.city_line,
                                    &record.business_telephone};
    // All or none: a single line of 40 characters or more leaves the whole heading uncentred.
    const bool centred =
        std::all_of(std::begin(sources), std::end(sources),
                    [](const std::string* s) { return s->size() < centred_limit; });
    for (std::size_t i = 0; i < texts.heading.size(); ++i) {
        const std::string& source = *sources[i];
        const bool empty_street2 = i == 2 && source.empty();
        if (!empty_street2) texts.heading[i] = centred ? centred_line(source) : source;
    }

    // Joined as they are, so data_path must already end with its separator, as closed_path()
    // leaves it.
    texts.customer_file_name = record.data_path + "CUSTOMER.DAT";
    texts.index_file_name = record.data_path + "CUSTINDX.DAT";
    texts.invoice_number_file_name = record.data_path + "INVOCNUM.DAT";
    texts.program_directory = directory_text(record.program_path);
    texts.data_directory = directory_text(record.data_path);
    return texts;
}

}  // namespace varn

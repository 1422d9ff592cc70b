#include "program/configuration.h"

#include <algorithm>
#include <memory>

#include "common/printer_codes.h"
#include "common/record_layout.h"
#include "common/text.h"
#include "program/app.h"
#include "program/failure.h"

namespace varn {

namespace {

// Texts hold one character fewer than their bytes: the last is for the NUL.
constexpr RecordField<ConfigurationRecord> configuration_fields[] = {
    {0, &ConfigurationRecord::business_name, 40},
    {41, &ConfigurationRecord::business_street1, 35},
    {77, &ConfigurationRecord::business_street2, 30},
    {108, &ConfigurationRecord::business_city, 20},
    {129, &ConfigurationRecord::business_state, 16},
    {146, &ConfigurationRecord::business_zip, 10},
    {157, &ConfigurationRecord::business_telephone, 22},
    {180, &ConfigurationRecord::service_message, 35},
    {216, &ConfigurationRecord::sales_tax_rate},
    {220, &ConfigurationRecord::due_day, 2},
    {223, &ConfigurationRecord::diskette_drive, 1},
    {225, &ConfigurationRecord::before_after, 1},
    {227, &ConfigurationRecord::program_path, 35},
    {263, &ConfigurationRecord::data_path, 35},
    {299, &ConfigurationRecord::reserved},
};

// Heading lines shorter than this are centred for double-width printing.
constexpr std::size_t centred_limit = 40;

// s right-justified in L / 2 + 21 characters, its first blank replaced by SO.
std::string centred_line(const std::string& source) {
    std::string line = right_justify(static_cast<int>(source.size() / 2 + 21), source);
    line[0] = printer_code::so;
    return line;
}

// Reads until count bytes or the end of the file; -1 when a read fails.
long read_fully(File& file, std::uint8_t* buffer, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const long got = file.read(buffer + done, count - done);
        if (got < 0) return -1;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long>(done);
}

// The last "\" becomes a blank, except that a root ("\" or "C:\") keeps it and gains the
// blank: "cd C: " would show drive C's current directory instead of going to its root.
std::string directory_text(std::string path) {
    const std::size_t last = path.rfind('\\');
    if (last == std::string::npos) return path;
    const bool root = last + 1 == path.size() && (last == 0 || (last == 2 && path[1] == ':'));
    if (root) return path + ' ';
    path[last] = ' ';
    return path;
}

}  // namespace

ConfigurationBytes encode_configuration(const ConfigurationRecord& record) {
    ConfigurationBytes bytes{};
    encode_fields(bytes, record, configuration_fields);
    return bytes;
}

ConfigurationRecord decode_configuration(std::span<const std::uint8_t> bytes) {
    // A short record reads as if the missing bytes were zeros.
    ConfigurationBytes image{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());
    ConfigurationRecord record;
    decode_fields(image, record, configuration_fields, UnendedText::whole_field);
    return record;
}

ConfigurationTexts build_configuration_texts(const ConfigurationRecord& record) {
    ConfigurationTexts texts;
    texts.city_line =
        record.business_city + ", " + record.business_state + "  " + record.business_zip;

    const std::string* sources[] = {&record.business_name, &record.business_street1,
                                    &record.business_street2, &texts.city_line,
                                    &record.business_telephone};
    const bool centred =
        std::all_of(std::begin(sources), std::end(sources),
                    [](const std::string* s) { return s->size() < centred_limit; });
    for (std::size_t i = 0; i < texts.heading.size(); ++i) {
        const std::string& source = *sources[i];
        const bool empty_street2 = i == 2 && source.empty();
        if (!empty_street2) texts.heading[i] = centred ? centred_line(source) : source;
    }

    texts.customer_file_name = record.data_path + "CUSTOMER.DAT";
    texts.index_file_name = record.data_path + "CUSTINDX.DAT";
    texts.invoice_number_file_name = record.data_path + "INVOCNUM.DAT";
    texts.program_directory = directory_text(record.program_path);
    texts.data_directory = directory_text(record.data_path);
    return texts;
}

int read_configuration(App& app) {
    const std::string name(configuration_file_name);
    std::unique_ptr<File> file = app.files.open(name, OpenMode::read_write);
    // Created only when missing: a file that exists but would not open keeps its record.
    if (!file) file = app.files.open(name, OpenMode::write_keep);
    if (!file) {
        show_message(app.popups, Message::e1001);
        return configuration_unavailable;
    }
    // Bytes the file does not have keep what the record held.
    ConfigurationBytes image = encode_configuration(app.configuration);
    const long got = read_fully(*file, image.data(), image.size());
    file->close();
    if (got < 0) {
        show_message(app.popups, Message::e1002);
        return configuration_unreadable;
    }
    app.configuration = decode_configuration(image);
    return configuration_read;
}

}  // namespace varn

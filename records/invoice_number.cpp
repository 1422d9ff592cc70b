#include "records/invoice_number.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "common/record_layout.h"

namespace varn {
namespace {

constexpr std::size_t number_text_width = 10;

constexpr RecordField<InvoiceNumberRecord> invoice_number_fields[] = {
    {0, &InvoiceNumberRecord::number_text, number_text_width},
    {11, &InvoiceNumberRecord::spare},
};

// Reads up to the record's size; a shorter file leaves the rest zero. False on a failure.
bool read_record(File& file, InvoiceNumberImage& image) {
    std::size_t got = 0;
    while (got < image.size()) {
        const long n = file.read(image.data() + got, image.size() - got);
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes the record at the start of the open file; false when a step fails.
bool write_record(File& file, std::int32_t number) {
    const InvoiceNumberImage image = encode_invoice_number(invoice_number_record(number));
    return file.seek(0, Whence::start) == 0 &&
           file.write(image.data(), image.size()) == static_cast<long>(image.size()) &&
           file.flush() == 0;
}

}  // namespace

InvoiceNumberImage encode_invoice_number(const InvoiceNumberRecord& record) {
    InvoiceNumberImage image{};
    encode_fields(image, record, invoice_number_fields);
    return image;
}

InvoiceNumberRecord decode_invoice_number(const InvoiceNumberImage& image) {
    InvoiceNumberRecord record;
    decode_fields(image, record, invoice_number_fields);
    return record;
}

InvoiceNumberRecord invoice_number_record(std::int32_t number) {
    char text[16];
    std::snprintf(text, sizeof text, " %09ld", static_cast<long>(number));
    return {.number_text = text};
}

std::int32_t invoice_number_of(const InvoiceNumberRecord& record) {
    const long number = std::strtol(record.number_text.c_str(), nullptr, 10);
    return static_cast<std::int32_t>(number);
}

std::int32_t following_invoice_number(std::int32_t last) {
    return last >= last_invoice_number ? first_invoice_number : last + 1;
}

InvoiceNumber next_invoice_number(FileServices& files, const std::string& file_name) {
    std::unique_ptr<File> file = files.open(file_name, OpenMode::read_write);
    InvoiceNumber next;
    bool made = false;
    if (file == nullptr) {
        if (files.status() == FileStatus::not_found) file = files.open(file_name, OpenMode::create);
        made = true;
    } else {
        InvoiceNumberImage image{};
        // A file that cannot be read says nothing of the last number: it is left as it is.
        if (!read_record(*file, image)) {
            file->close();
            return {.status = InvoiceNumberStatus::not_kept};
        }
        next.number = following_invoice_number(invoice_number_of(decode_invoice_number(image)));
    }
    bool kept = file != nullptr && write_record(*file, next.number);
    if (file != nullptr && file->close() != 0) kept = false;
    // A file made here lasts only once its folder holds its name on the disk.
    if (kept && made) kept = files.sync_directory(file_name) == 0;
    if (!kept) next.status = InvoiceNumberStatus::not_kept;
    return next;
}

}  // namespace varn

/*
 * Converts customer records between their 512-byte image and a struct of texts and numbers, and
 * prepares the texts for storing. One table of offsets and widths drives encoding, decoding,
 * clearing and trimming, so a text field changed there changes in all four. The bytes no form
 * edits go through a second list and are copied unaltered. Encoding stores the fingerprint it
 * finds in the record, so whoever writes must set it first.
 */
#include "records/customer_record.h"

#include <algorithm>

#include "common/record_layout.h"
#include "common/text.h"

namespace varn {
namespace {

// The fields in file order; the bytes between and after them stay zero.
constexpr RecordField<CustomerRecord> customer_fields[] = {
    {0, &CustomerRecord::name, name_width},
    {41, &CustomerRecord::sort_name, sort_name_width},
    {72, &CustomerRecord::active, active_width},
    {74, &CustomerRecord::street1, street1_width},
    {110, &CustomerRecord::street2, street2_width},
    {141, &CustomerRecord::city, city_width},
    {162, &CustomerRecord::state, state_width},
    {179, &CustomerRecord::zip, zip_width},
    {190, &CustomerRecord::country, country_width},
    {209, &CustomerRecord::comment1, comment_width},
    {250, &CustomerRecord::comment2, comment_width},
    {291, &CustomerRecord::comment3, comment_width},
    {332, &CustomerRecord::comment4, comment_width},
    {373, &CustomerRecord::maintainer, maintainer_width},
    {389, &CustomerRecord::telephone, telephone_width},
    {412, &CustomerRecord::monthly_charge},
    {434, &CustomerRecord::fingerprint},
};

// The bytes carried as they are, each given to visit with its offset and member.
template <typename Visit>
void for_raw_fields(Visit visit) {
    // These fill the holes the table leaves: 416 + 9 = 425, 425 + 9 = 434, where the fingerprint
    // starts, and 436 + 76 = 512, the end of the record.
    visit(416, &CustomerRecord::reserved1);
    visit(425, &CustomerRecord::stop_date);
    visit(436, &CustomerRecord::reserved2);
}

}  // namespace

std::string_view stored_text(std::string_view text, std::size_t width) {
    // Without a NUL, find gives npos, the largest size, so the width wins; substr then stops at
    // the end of a shorter text.
    return text.substr(0, std::min(text.find('\0'), width));
}

CustomerImage encode_customer(const CustomerRecord& record) {
    CustomerImage image{};
    encode_fields(image, record, customer_fields);
    for_raw_fields(
        [&](std::size_t offset, auto member) { put_raw(image, offset, record.*member); });
    return image;
}

CustomerRecord decode_customer(const CustomerImage& image) {
    CustomerRecord record;
    decode_customer(image, record);
    return record;
}

void decode_customer(const CustomerImage& image, CustomerRecord& record) {
    decode_fields(image, record, customer_fields);
    for_raw_fields(
        [&](std::size_t offset, auto member) { get_raw(image, offset, record.*member); });
}

bool has_valid_fingerprint(const CustomerRecord& record) {
    return record.fingerprint == customer_fingerprint;
}

CustomerRecord cleared_customer() {
    CustomerRecord record;
    for (const RecordField<CustomerRecord>& field : customer_fields) {
        // The numeric fields have no text member and are passed over. stop_date is not in the
        // table, so it stays zero.
        if (field.text()) record.*field.text() = std::string(field.width, ' ');
    }
    record.fingerprint = customer_fingerprint;
    return record;
}

void trim_customer_fields(CustomerRecord& record) {
    for (const RecordField<CustomerRecord>& field : customer_fields) {
        // active is stored as typed, a blank included.
        if (!field.text() || field.text() == &CustomerRecord::active) continue;
        // A zip of "12345", five blanks and "x" is cut to 10 characters and then trimmed to
        // "12345"; trimmed first, it would keep its blanks, as the "x" is only lost in the cut.
        std::string& text = record.*field.text();
        // Cut to what the field stores first, so the stored text cannot end in a blank.
        text = std::string(stored_text(text, field.width));
        trim_trailing_blanks(text);
    }
}

std::string capitalise_words(std::string_view text) {
    std::string result(text);
    // Starting from a blank makes the first character count as the start of a word.
    char previous = ' ';
    for (char& c : result) {
        // Only a blank starts a word, so "MARY-ANN" becomes "Mary-ann".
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
    // The view points into record and is good only while record lives and its stop_date is
    // unchanged.
    return stored_text(std::string_view(record.stop_date.data(), record.stop_date.size()),
                       stop_date_width);
}

}  // namespace varn

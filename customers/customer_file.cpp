#include "customers/customer_file.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "shell/app.h"
#include "shell/failure.h"

namespace varn {
namespace {

constexpr long record_size = static_cast<long>(customer_record_size);

long record_offset(std::int32_t number) {
    return static_cast<long>(number) * record_size;
}

// Makes the data directory. The commands' results tell nothing: the next opening does.
// The program keeps working in the folder it was started in, which holds $CMIZER.DAT and
// INDXSRTD, whatever folder the program path names: the drive and directories current before
// are current again afterwards.
void recover_directories(App& app) {
    const ConfigurationTexts& texts = app.configuration_texts;
    const DosNames before = app.names;
    app.commands.run("C:");
    app.commands.run("cd\\");
    app.commands.run("md " + texts.data_directory);
    app.commands.run("cd " + texts.program_directory);
    app.names = before;
}

// One try, then the directory recovery and a second one.
std::unique_ptr<File> open_with_recovery(App& app, OpenMode mode) {
    const std::string& name = app.configuration_texts.customer_file_name;
    std::unique_ptr<File> file = app.files.open(name, mode);
    if (file) return file;
    recover_directories(app);
    return app.files.open(name, mode);
}

// Closes a handle left open, opens anew and takes the last customer number from the size.
int open_customers(App& app, OpenMode mode, std::string_view failure) {
    close_customer_file(app);
    app.customers.file = open_with_recovery(app, mode);
    if (!app.customers.file || recompute_last_customer_number(app) != 0) {
        close_customer_file(app);
        report_failure(app.popups, failure);
        return -1;
    }
    return 0;
}

// Writes the record in memory at the file's position, then makes it reach the disk.
bool write_record(App& app) {
    CustomerState& customers = app.customers;
    customers.record.fingerprint = customer_fingerprint;
    const CustomerImage image = encode_customer(customers.record);
    return customers.file->write(image.data(), image.size()) == record_size &&
           customers.file->flush() == 0;
}

int update_failed(App& app) {
    report_failure(app.popups, messages::e1007);
    return -1;
}

}  // namespace

int open_customer_file(App& app) {
    return open_customers(app, OpenMode::write_keep, messages::e1005);
}

int read_customer(App& app) {
    CustomerState& customers = app.customers;
    if (!customers.file || customers.current_number < 0) return customer_not_read;
    const long offset = record_offset(customers.current_number);
    if (customers.file->seek(offset, Whence::start) != offset) return customer_not_read;
    CustomerImage image;
    if (customers.file->read(image.data(), image.size()) != record_size) return customer_not_read;
    customers.record = decode_customer(image);
    if (!has_valid_fingerprint(customers.record)) {
        report_failure(app.popups, messages::e1011);
        return customer_not_read;
    }
    return 0;
}

int rewrite_customer(App& app) {
    CustomerState& customers = app.customers;
    if (!customers.file || customers.current_number < 0) return update_failed(app);
    // Only a record that is there is rewritten: writing past the end would leave a gap of
    // records without fingerprint.
    const long offset = record_offset(customers.current_number);
    const long size = customers.file->size();
    if (size < 0 || offset + record_size > size) return update_failed(app);
    if (customers.file->seek(offset, Whence::start) != offset) return update_failed(app);
    if (!write_record(app)) return update_failed(app);
    return 0;
}

int open_customer_file_for_adding(App& app) {
    // The number the first new customer gets must be where its record lands, even when the
    // file changed since the last opening (a restore from backup).
    return open_customers(app, OpenMode::append, messages::e1015);
}

int append_customer(App& app) {
    CustomerState& customers = app.customers;
    if (!customers.file) return update_failed(app);
    const long size = customers.file->size();
    if (size < 0) return update_failed(app);
    const long whole = size - size % record_size;
    if (whole != size && customers.file->truncate(whole) != 0) return update_failed(app);
    if (!write_record(app)) {
        // A record reported as not stored must not be there, nor half of it.
        customers.file->truncate(whole);
        return update_failed(app);
    }
    return 0;
}

int recompute_last_customer_number(App& app) {
    CustomerState& customers = app.customers;
    const long size = customers.file ? customers.file->size() : -1;
    if (size < 0) return -1;
    const long records =
        std::min<long>(size / record_size, std::numeric_limits<std::int32_t>::max());
    customers.last_number = static_cast<std::int32_t>(records - 1);
    return 0;
}

void close_customer_file(App& app) {
    if (!app.customers.file) return;
    app.customers.file->close();
    app.customers.file.reset();
}

bool is_valid_customer_number(const App& app, std::int32_t number) {
    return number >= 0 && number <= app.customers.last_number;
}

}  // namespace varn

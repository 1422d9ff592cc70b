#include "customers/customer_access.h"

#include "program/app.h"
#include "program/failure.h"

namespace varn {
namespace {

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

// One try, then the directory recovery and a second one; the last customer number follows
// the file.
int open_customers(App& app, CustomerAccess access, Message failure) {
    CustomerState& customers = app.customers;
    const std::string& name = app.configuration_texts.customer_file_name;
    CustomerFileStatus status = customers.file.open(name, access);
    if (status == CustomerFileStatus::cannot_open) {
        recover_directories(app);
        status = customers.file.open(name, access);
    }
    if (status != CustomerFileStatus::ok) {
        show_message(app.popups, failure);
        return -1;
    }
    customers.last_number = customers.file.last_number();
    return 0;
}

int update_failed(App& app) {
    show_message(app.popups, Message::e1007);
    return -1;
}

}  // namespace

int open_customer_file(App& app) {
    return open_customers(app, CustomerAccess::update, Message::e1005);
}

int read_customer(App& app) {
    CustomerState& customers = app.customers;
    const CustomerFileStatus status =
        customers.file.read(customers.current_number, customers.record);
    if (status == CustomerFileStatus::ok) return 0;
    if (status == CustomerFileStatus::wrong_fingerprint) show_message(app.popups, Message::e1011);
    return customer_not_read;
}

int rewrite_customer(App& app) {
    CustomerState& customers = app.customers;
    if (customers.file.rewrite(customers.current_number, customers.record) !=
        CustomerFileStatus::ok) {
        return update_failed(app);
    }
    return 0;
}

int open_customer_file_for_adding(App& app) {
    // The number the first new customer gets must be where its record lands, even when the
    // file changed since the last opening (a restore from backup).
    return open_customers(app, CustomerAccess::adding, Message::e1015);
}

int append_customer(App& app) {
    CustomerState& customers = app.customers;
    if (customers.file.append(customers.record) != CustomerFileStatus::ok) {
        return update_failed(app);
    }
    customers.last_number = customers.file.last_number();
    return 0;
}

int recompute_last_customer_number(App& app) {
    CustomerState& customers = app.customers;
    if (customers.file.recompute_last_number() != CustomerFileStatus::ok) return -1;
    customers.last_number = customers.file.last_number();
    return 0;
}

void close_customer_file(App& app) {
    app.customers.file.close();
}

bool is_valid_customer_number(const App& app, std::int32_t number) {
    return number >= 0 && number <= app.customers.last_number;
}

}  // namespace varn

#pragma once
// CUSTOMER.DAT over the customer state of the program context: each action turns the file's
// status into its numbered message.
//
//   open_customer_file(app);
//   app.customers.current_number = 7;
//   if (read_customer(app) == 0) { ... }
//   close_customer_file(app);
#include <cstdint>

namespace varn {

struct App;

// read_customer's result when the record was not read.
inline constexpr int customer_not_read = 20;

// Opens CUSTOMER.DAT for reading and writing, creating it when missing (after the directory
// recovery when the first try fails), and recomputes the last customer number. 0, or -1 after
// E1005 with the file closed.
int open_customer_file(App& app);

// Reads the current customer into the record in memory: 0, or customer_not_read. A number
// outside the file gives no message; a wrong fingerprint gives E1011 and leaves the bytes read
// in memory.
int read_customer(App& app);

// Writes the record in memory, its fingerprint set, over the current customer's record, which
// must lie inside the file. 0, or -1 after E1007.
int rewrite_customer(App& app);

// Opens CUSTOMER.DAT so that every write goes to its end, creating it when missing, and
// recomputes the last customer number. 0, or -1 after E1015.
int open_customer_file_for_adding(App& app);

// Writes the record in memory, its fingerprint set, as a new record at the end of the file.
// 0, or -1 after E1007.
int append_customer(App& app);

// The last customer number from the size of the open file. 0, or -1 when the size cannot be
// had (the number is then left as it was).
int recompute_last_customer_number(App& app);

void close_customer_file(App& app);

// 0 <= number <= the last customer number.
bool is_valid_customer_number(const App& app, std::int32_t number);

}  // namespace varn

#pragma once
// The program-wide customer state: one copy for the whole run, in the program context. Every
// action that works on customers goes through it.
#include <cstdint>

#include "records/customer_file.h"
#include "records/customer_record.h"

namespace varn {

struct CustomerState {
    // The record last read, or being edited or added.
    CustomerRecord record{};
    // The customer in hand; read_customer and rewrite_customer act on it.
    std::int32_t current_number = 0;
    // The highest customer number in CUSTOMER.DAT as the last opening, append or recount
    // found it, -1 for an empty file; the selection checks numbers against it.
    std::int32_t last_number = -1;
    // CUSTOMER.DAT; every opening closes it first.
    CustomerFile file;
};

}  // namespace varn

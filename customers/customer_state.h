#pragma once
// The program-wide customer state: one copy for the whole run, in the program context. Every
// action that works on customers goes through it.
#include <cstdint>
#include <memory>

#include "customers/customer_record.h"
#include "platform/file_services.h"

namespace varn {

struct CustomerState {
    // The record last read, or being edited or added.
    CustomerRecord record{};
    // The customer in hand; read_customer and rewrite_customer act on it.
    std::int32_t current_number = 0;
    // The highest customer number in CUSTOMER.DAT, -1 for an empty file.
    std::int32_t last_number = -1;
    // The one handle on CUSTOMER.DAT; open while set. Every opening closes it first.
    std::unique_ptr<File> file{};
};

// The one handle on CUSTINDX.DAT; open while set, and closed again by every opening.
struct IndexState {
    std::unique_ptr<File> file{};
};

}  // namespace varn

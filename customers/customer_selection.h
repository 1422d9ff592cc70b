#pragma once
// How every action asks for one customer: a number typed, or a first letter and a pick from
// the sort names that begin with it, or a quit.
#include <cstdint>

namespace varn {

struct App;

// The selection form until it gives a number not above the last customer number, a pick from
// the list, or a quit (-1).
std::int32_t ask_customer_number(App& app);

// The asked number becomes the current customer number. 0 when it is a valid customer, -1
// otherwise (a quit, or a pick from an index older than the customer file).
int choose_customer(App& app);

}  // namespace varn

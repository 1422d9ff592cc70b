/*
 * Shows a popup list of three rows and turns the row picked into a CustomerChoice.
 */
#include "reports/customer_choice.h"

#include <array>
#include <string_view>

namespace varn {
namespace {

constexpr std::string_view choice_title = "Select one of the following!";
constexpr std::array<std::string_view, 3> choices = {
    "All customers",
    "Only Active Customers",
    "Only Inactive Customers",
};
constexpr PopupPlacement choice_place{.width = 50, .attr = 7, .frame = FrameStyle::list};

}  // namespace

CustomerChoice choose_customers(Popups& popups) {
    switch (popups.pick_list(choice_title, choices, choice_place)) {
        // Rows count from 1 in the order of choices, so reordering that array means changing these
        // cases too.
        case 2:
            return CustomerChoice::active_only;
        case 3:
            return CustomerChoice::inactive_only;
        default:
            return CustomerChoice::all;
    }
}

}  // namespace varn

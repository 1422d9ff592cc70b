/*
 * Keeps pages in a ring where equal ends mean empty, so a push that fills it moves bottom_ past
 * the oldest.
 */
#include "screen/help_history.h"

namespace varn {

void HelpHistory::push(int page) {
    pages_[static_cast<std::size_t>(top_)] = page;
    top_ = (top_ + 1) % slots;
    if (top_ == bottom_) bottom_ = (bottom_ + 1) % slots;
}

std::optional<int> HelpHistory::pop() {
    if (empty()) return std::nullopt;
    top_ = (top_ + slots - 1) % slots;
    return pages_[static_cast<std::size_t>(top_)];
}

}  // namespace varn

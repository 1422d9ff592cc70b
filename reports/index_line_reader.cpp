#include "reports/index_line_reader.h"

#include <cstring>

namespace varn {

const std::uint8_t* IndexLineReader::next() {
    while (!ended_ && filled_ - used_ < kIndexLineSize) {
        // A read may end inside a line: the part already there moves to the front.
        const std::size_t kept = filled_ - used_;
        std::memmove(block_.data(), block_.data() + used_, kept);
        used_ = 0;
        filled_ = kept;
        const long got = file_.read(block_.data() + filled_, block_.size() - filled_);
        if (got <= 0) {
            ended_ = true;
        } else {
            filled_ += static_cast<std::size_t>(got);
        }
    }
    if (filled_ - used_ < kIndexLineSize) return nullptr;
    const std::uint8_t* line = block_.data() + used_;
    used_ += kIndexLineSize;
    return line;
}

}  // namespace varn

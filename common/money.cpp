#include "common/money.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>

#include "common/text.h"

namespace varn {

namespace {

// strtol's reading: leading white space, an optional sign, then digits up to the first other
// character; clamped to the 32-bit range as a 32-bit strtol clamps.
std::int32_t read_decimal(std::string_view text) {
    std::size_t at = text.find_first_not_of(" \t\n\v\f\r");
    if (at == std::string_view::npos) return 0;
    const bool negative = text[at] == '-';
    if (text[at] == '-' || text[at] == '+') ++at;
    const std::int64_t limit = negative ? -std::int64_t{std::numeric_limits<std::int32_t>::min()}
                                        : std::int64_t{std::numeric_limits<std::int32_t>::max()};
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = std::min(value * 10 + (text[at] - '0'), limit);
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace

std::string money_text(std::int32_t cents) {
    const std::int64_t amount = cents < 0 ? -std::int64_t{cents} : std::int64_t{cents};
    const std::int64_t dollars = amount / 100;
    const int hundredths = static_cast<int>(amount % 100);
    // Every bill and report line prints several of these: digits put by hand, not by printf.
    char text[32] = {'$'};
    char* end = text + 1;
    if (amount == 0 || dollars != 0) end = std::to_chars(end, std::end(text), dollars).ptr;
    *end++ = '.';
    *end++ = static_cast<char>('0' + hundredths / 10);
    *end++ = static_cast<char>('0' + hundredths % 10);
    const std::string_view digits(text, static_cast<std::size_t>(end - text));
    if (cents < 0) return right_justify(12, std::string(digits) + " CR");
    return right_justify(9, digits);
}

std::int32_t money_text_to_cents(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::string copy(text.substr(0, text.find(' ')));
    const std::size_t dollar = copy.find('$');
    if (dollar != std::string::npos) copy[dollar] = '0';
    const std::size_t point = copy.find('.');
    if (point == std::string::npos) {
        copy += "00";
    } else {
        copy = copy.substr(0, point) + copy.substr(point + 1, 2);
    }
    return read_decimal(copy);
}

}  // namespace varn

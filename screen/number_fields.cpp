#include "screen/number_fields.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace varn {

namespace {

constexpr char overflow_mark = '*';

bool is_digit(int c) {
    return c >= '0' && c <= '9';
}

// The number of a run of digits; none when it has more digits than a 64-bit number holds.
std::optional<long long> digits_value(std::string digits, bool negative) {
    if (digits.empty()) return std::nullopt;
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    if (digits.size() > 18) return std::nullopt;
    long long value = std::stoll(digits);
    return negative ? -value : value;
}

// A bound of a range: only digits and "-" count; none at all means no bound.
std::optional<long long> parse_bound(std::string_view text) {
    bool negative = false;
    std::string digits;
    for (char c : text) {
        if (c == '-' && digits.empty())
            negative = true;
        else if (is_digit(c))
            digits += c;
    }
    if (digits.empty()) return std::nullopt;
    std::optional<long long> value = digits_value(digits, negative);
    if (value) return value;
    return negative ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
}

std::string group_thousands(const std::string& digits) {
    std::string grouped;
    int count = static_cast<int>(digits.size());
    for (int i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

// Digits without leading zeros, as money: units and two decimals at least.
std::string money_text(std::string digits, bool negative, bool grouped) {
    digits.erase(0, digits.find_first_not_of('0'));
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    std::string units = digits.substr(0, digits.size() - 2);
    std::string text =
        (grouped ? group_thousands(units) : units) + "." + digits.substr(units.size());
    return negative ? "-" + text : text;
}

std::string right_justified(const std::string& text, int positions) {
    if (static_cast<int>(text.size()) > positions) return {};
    return std::string(positions - text.size(), ' ') + text;
}

}  // namespace

bool in_ranges(std::string_view check, long long value) {
    bool any_range = false;
    std::size_t pos = 0;
    for (;;) {
        std::size_t open = check.find('(', pos);
        if (open == std::string_view::npos) break;
        std::size_t comma = check.find(',', open);
        std::size_t close = comma == std::string_view::npos ? comma : check.find(')', comma);
        if (close == std::string_view::npos) break;
        any_range = true;
        std::optional<long long> low = parse_bound(check.substr(open + 1, comma - open - 1));
        std::optional<long long> high = parse_bound(check.substr(comma + 1, close - comma - 1));
        if ((!low || value >= *low) && (!high || value <= *high)) return true;
        pos = close + 1;
    }
    return !any_range;
}

std::string number_text(long long value, NumberStyle style, int positions) {
    if (style == NumberStyle::whole) return right_justified(std::to_string(value), positions);
    std::string digits = std::to_string(value < 0 ? -value : value);
    return right_justified(money_text(digits, value < 0, style == NumberStyle::grouped_money),
                           positions);
}

std::optional<long long> number_value(std::string_view text) {
    bool negative = false;
    std::string digits;
    for (char c : text) {
        if (c == '-' && digits.empty() && !negative)
            negative = true;
        else if (is_digit(c))
            digits += c;
        else if (c != ' ' && c != '.' && c != ',')
            return std::nullopt;
    }
    return digits_value(digits, negative);
}

CalculatorField::CalculatorField(FieldDefinition definition, NumberStyle style)
    : Field(std::move(definition)), style_(style) {}

// A value the field cannot show whole is shown as a row of marks and kept as it is.
std::string CalculatorField::load() const {
    std::string text =
        number_text(**std::get_if<std::int32_t*>(&binding().target), style_, positions());
    return text.empty() ? std::string(positions(), overflow_mark) : text;
}

void CalculatorField::store(const std::string& text) {
    std::optional<long long> value = number_value(text);
    if (value && *value >= std::numeric_limits<std::int32_t>::min() &&
        *value <= std::numeric_limits<std::int32_t>::max())
        **std::get_if<std::int32_t*>(&binding().target) = static_cast<std::int32_t>(*value);
}

void CalculatorField::enter(TextScreen& screen) {
    (void)screen;
    cursor_ = positions() - 1;
}

// The cursor stands on the last position, so Ctrl+K, which clears from the cursor to the end,
// clears the whole number as Ctrl+U and the space bar do.
void CalculatorField::handle_key(int key, TextScreen& screen) {
    (void)screen;
    const bool clears = key == key::space || key == key::ctrl_k || key == key::ctrl_u;
    const bool edits = is_digit(key) || key == key::backspace || key == '-' || clears;
    if (!edits) return;
    if (text_.find(overflow_mark) != std::string::npos) start_editing();
    if (is_digit(key))
        type_digit(static_cast<char>(key));
    else if (key == key::backspace)
        backspace();
    else if (clears)
        start_editing();
    else
        switch_sign();
}

bool CalculatorField::full() const {
    return text_.size() >= 2 && text_[1] != ' ' && text_[1] != '-';
}

void CalculatorField::type_digit(char digit) {
    if (full()) return;
    int n = positions();
    bool lone_zero =
        std::count_if(text_.begin(), text_.end(), is_digit) == 1 && text_[n - 1] == '0';
    if (style_ == NumberStyle::whole && lone_zero) {
        text_[n - 1] = digit;
        return;
    }
    std::string before = text_;
    text_.erase(0, 1);
    text_ += digit;
    if (style_ == NumberStyle::whole) return;
    normalise();
    if (text_.empty()) text_ = before;  // a sign and a new comma would not fit
}

void CalculatorField::backspace() {
    int n = positions();
    text_.erase(n - 1, 1);
    text_.insert(text_.begin(), ' ');
    if (std::none_of(text_.begin(), text_.end(), is_digit)) text_[n - 1] = '0';
    if (style_ != NumberStyle::whole) normalise();
}

void CalculatorField::switch_sign() {
    std::size_t minus = text_.find('-');
    if (minus != std::string::npos) {
        text_[minus] = ' ';
        return;
    }
    std::size_t first = text_.find_first_of("0123456789");
    if (first == std::string::npos) {
        if (text_.size() < 2) return;
        text_[text_.size() - 1] = '0';
        first = text_.size() - 1;
    }
    if (first > 0) text_[first - 1] = '-';
}

// Point and commas taken out, digits kept right-justified, point put back two places from the
// right; empty when the result does not fit.
void CalculatorField::normalise() {
    std::string digits;
    for (char c : text_)
        if (is_digit(c)) digits += c;
    bool negative = text_.find('-') != std::string::npos;
    text_ = right_justified(money_text(digits, negative, style_ == NumberStyle::grouped_money),
                            positions());
}

// The field cleared to a single 0 (0.00 for money).
void CalculatorField::start_editing() {
    text_ = std::string(positions() - 1, ' ') + "0";
    if (style_ != NumberStyle::whole) normalise();
    if (text_.empty()) text_ = std::string(positions() - 1, ' ') + "0";
}

bool CalculatorField::accept() {
    if (text_.find(overflow_mark) != std::string::npos) return true;
    std::optional<long long> value = number_value(text_);
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max() || !in_ranges(check(), *value))
        return false;
    **std::get_if<std::int32_t*>(&binding().target) = static_cast<std::int32_t>(*value);
    paint_from_variable();
    return true;
}

// Editing a value shown as marks starts from an empty field, as the calculator kinds start
// from 0, so that no mark is ever read back as part of a number.
void DecimalField::handle_key(int key, TextScreen& screen) {
    bool edits = takes(key) || key == key::backspace || key == key::del || key == key::ctrl_k ||
                 key == key::ctrl_u;
    if (edits && text_.find(overflow_mark) != std::string::npos) {
        text_.clear();
        cursor_ = 0;
    }
    LineEditField::handle_key(key, screen);
}

bool DecimalField::takes(int key) const {
    return is_digit(key) || key == '-' || key == '.';
}

std::string DecimalField::load() const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f",
                  static_cast<double>(**std::get_if<float*>(&binding().target)));
    std::string text = buffer;
    text.erase(0, text.find_first_not_of(' '));
    // Cutting the decimals is how the field shows a rate; a value whose whole part does not
    // fit is shown as marks, which never read back as a number.
    std::size_t point = text.find('.');
    if (point != std::string::npos && point >= static_cast<std::size_t>(positions()))
        return std::string(positions(), overflow_mark);
    text.resize(positions(), ' ');
    return text;
}

void DecimalField::store(const std::string& text) {
    char* end = nullptr;
    float value = std::strtof(text.c_str(), &end);
    if (end != text.c_str()) **std::get_if<float*>(&binding().target) = value;
}

}  // namespace varn

#pragma once
// The number field kinds: whole-number, money and grouped money (calculator entry with an
// exit check against the check string), and decimal (line editing of digits, "-" and ".").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screen/text_fields.h"

namespace varn {

// True when value lies in one of the check string's "(min,max)" ranges, or when it has none.
bool in_ranges(std::string_view check, long long value);

enum class NumberStyle { whole, money, grouped_money };

// The value as the field shows it, right-justified in positions; empty when it does not fit.
std::string number_text(long long value, NumberStyle style, int positions);
// The number a value text holds (blanks, point and commas skipped), if it holds one.
std::optional<long long> number_value(std::string_view text);

class CalculatorField : public Field {
  public:
    CalculatorField(FieldDefinition definition, NumberStyle style);
    void enter(TextScreen& screen) override;
    void handle_key(int key, TextScreen& screen) override;
    bool accept() override;
    std::string_view refusal() const override { return "Number out of range"; }

  protected:
    std::string load() const override;
    void store(const std::string& text) override;

  private:
    bool full() const;
    void type_digit(char digit);
    void backspace();
    void switch_sign();
    void normalise();
    void start_editing();

    NumberStyle style_;
};

class DecimalField : public LineEditField {
  public:
    using LineEditField::LineEditField;
    void handle_key(int key, TextScreen& screen) override;

  protected:
    bool takes(int key) const override;
    std::string load() const override;
    void store(const std::string& text) override;
};

}  // namespace varn

#pragma once
// The form description language: reads one form string with its arguments and hands the
// literal text and the fields it describes to a FormSink.
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "screen/field.h"

namespace varn {

// One argument of a form string: a number or text for a printf conversion, a description or
// check string for a field, or a field binding. Arguments are taken in the order their
// conversions and codes occur.
class FormArg {
  public:
    template <std::integral T>
    FormArg(T number) : value_(static_cast<long long>(number)) {}
    template <std::floating_point T>
    FormArg(T number) : value_(static_cast<double>(number)) {}
    FormArg(const char* text) : value_(std::string_view(text ? text : "")) {}
    FormArg(const std::string& text) : value_(std::string_view(text)) {}
    FormArg(std::string_view text) : value_(text) {}
    FormArg(FieldBinding binding) : value_(binding) {}

    const long long* number() const { return std::get_if<long long>(&value_); }
    const double* real() const { return std::get_if<double>(&value_); }
    const std::string_view* text() const { return std::get_if<std::string_view>(&value_); }
    const FieldBinding* binding() const { return std::get_if<FieldBinding>(&value_); }

  private:
    std::variant<long long, double, std::string_view, FieldBinding> value_;
};

// What a form string writes: literal cells and fields, row and column from the top-left of
// the form's field area.
class FormSink {
  public:
    virtual ~FormSink() = default;
    virtual void put_literal(int row, int column, std::uint8_t ch, std::uint8_t attr) = 0;
    virtual void add_field(FieldDefinition definition) = 0;
};

// Position and text attribute carry on from one form string of a form to the next.
struct FormPen {
    int row = 0;
    int column = 0;
    std::uint8_t attr = 7;
};

// What reading a form string found; the numbers are those the fatal error message shows.
enum class FormError {
    ok = 0,
    unknown_code = 1,     // "@" followed by a character that starts no code
    missing_bracket = 2,  // @p, @c or @f without "["
    repeat_without_comma = 3,
    repeat_too_long = 4,   // more than 126 characters
    picture_too_long = 5,  // more than 80 characters
    unknown_conversion = 6,
    missing_argument = 7,
    wrong_argument = 8,  // an argument of the wrong type for its conversion or code
    unclosed_bracket = 9,
    bad_number = 10,       // a position that is not a number
    field_too_small = 11,  // a variable without room for the field's data positions
    extra_arguments = 12,
};

// Reads a form string; returns FormError::ok or the error.
FormError read_form_string(std::string_view form_string, std::span<const FormArg> args,
                           FormPen& pen, FormSink& sink);

// "Screen kit: Error Number %d in form string %d."
std::string form_error_message(FormError error, int form_string);

}  // namespace varn

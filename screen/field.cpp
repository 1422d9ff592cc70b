/*
 * Builds form fields from their definitions and carries text between a field and the variable
 * bound to it. The binders pair a kind with a pointer to the caller's variable (a label has none),
 * binding_fits() tests that pair against a number of data positions, and make_field() picks the
 * class for the kind. After that, paint_from_variable() and write_back() work through that class's
 * load() and store(), with text_ in between. Only the pointer is kept, so the variable must
 * outlive the field.
 */
#include "screen/field.h"

#include <algorithm>

#include "screen/number_fields.h"
#include "screen/text_fields.h"

namespace varn {

namespace bind {

FieldBinding text(char* buffer, std::size_t capacity) {
    // A null buffer gets capacity 0, which binding_fits() always refuses, since even 0 positions
    // need room for the NUL.
    return {FieldKind::text, TextBuffer{buffer, buffer ? capacity : 0}};
}
FieldBinding text(std::string& value) {
    return {FieldKind::text, &value};
}
FieldBinding date(std::string& value) {
    return {FieldKind::date, &value};
}
FieldBinding letter(char& value) {
    return {FieldKind::letter, &value};
}
FieldBinding whole(std::int32_t& value) {
    return {FieldKind::whole, &value};
}
FieldBinding money(std::int32_t& cents) {
    return {FieldKind::money, &cents};
}
FieldBinding grouped_money(std::int32_t& cents) {
    return {FieldKind::grouped_money, &cents};
}
FieldBinding decimal(float& value) {
    return {FieldKind::decimal, &value};
}
FieldBinding label(int value) {
    return {FieldKind::label, std::monostate{}, value};
}

}  // namespace bind

namespace {

// get_if yields null when the variant holds another type, so each test covers both a wrong type
// and a null pointer. The default case serves the three kinds kept in an int32.
bool target_matches(const FieldBinding& binding) {
    const auto& target = binding.target;
    switch (binding.kind) {
        case FieldKind::label:
            return true;
        case FieldKind::text:
        case FieldKind::date:
            if (auto* value = std::get_if<std::string*>(&target)) return *value != nullptr;
            return std::holds_alternative<TextBuffer>(target);
        case FieldKind::letter:
            return std::get_if<char*>(&target) && *std::get_if<char*>(&target);
        case FieldKind::decimal:
            return std::get_if<float*>(&target) && *std::get_if<float*>(&target);
        default:
            return std::get_if<std::int32_t*>(&target) && *std::get_if<std::int32_t*>(&target);
    }
}

}  // namespace

bool binding_fits(const FieldBinding& binding, int positions) {
    if (!target_matches(binding)) return false;
    switch (binding.kind) {
        case FieldKind::label:
            return true;
        case FieldKind::text:
        case FieldKind::date:
            // 8 positions need an array of 9. A std::string grows as needed and has no such limit.
            if (auto* buffer = std::get_if<TextBuffer>(&binding.target))
                return buffer->capacity >= static_cast<std::size_t>(positions) + 1;
            return true;
        case FieldKind::letter:
            return positions == 1;
        default:
            return positions >= 1;
    }
}

Field::Field(FieldDefinition definition) : definition_(std::move(definition)) {}

std::string Field::shown() const {
    std::string picture = definition_.layout.picture;
    const std::vector<int>& columns = definition_.layout.data_columns;
    // Picture "##/##" with columns 0, 1, 3, 4 and text "123" shows "12/3 ". Text beyond the last
    // column is not shown.
    for (std::size_t i = 0; i < columns.size(); ++i)
        picture[columns[i]] = i < text_.size() ? text_[i] : ' ';
    return picture;
}

int Field::cursor_column() const {
    const std::vector<int>& columns = definition_.layout.data_columns;
    // Without columns the upper bound of the clamp would be -1, below its lower one. A cursor past
    // the last position is shown on the last column.
    if (columns.empty()) return 0;
    return columns[std::clamp(cursor_, 0, static_cast<int>(columns.size()) - 1)];
}

void Field::paint_from_variable() {
    // load() is virtual and belongs to the derived class, so the constructor cannot call it; text_
    // stays empty until this runs.
    text_ = load();
}

void Field::write_back() {
    store(text_);
}

std::unique_ptr<Field> make_field(FieldDefinition definition) {
    switch (definition.binding.kind) {
        case FieldKind::text:
            return std::make_unique<TextField>(std::move(definition));
        case FieldKind::date:
            return std::make_unique<DateField>(std::move(definition));
        case FieldKind::letter:
            return std::make_unique<LetterField>(std::move(definition));
        case FieldKind::whole:
            // The whole and both money kinds share one class and differ only in the style passed.
            return std::make_unique<CalculatorField>(std::move(definition), NumberStyle::whole);
        case FieldKind::money:
            return std::make_unique<CalculatorField>(std::move(definition), NumberStyle::money);
        case FieldKind::grouped_money:
            return std::make_unique<CalculatorField>(std::move(definition),
                                                     NumberStyle::grouped_money);
        case FieldKind::decimal:
            return std::make_unique<DecimalField>(std::move(definition));
        case FieldKind::label:
            // Leaves the switch for the return below it, which also gives the function a result
            // after the last case.
            break;
    }
    return std::make_unique<LabelField>(std::move(definition));
}

}  // namespace varn

// A form string of any bytes with arguments of every kind: the first two bytes choose the
// kinds of five arguments (three bits each, the last bit text fields bound to a string
// rather than a buffer), the rest is the form string.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/form_language.h"

namespace {

class CheckedSink : public varn::FormSink {
  public:
    void put_literal(int, int, std::uint8_t, std::uint8_t) override {}
    void add_field(varn::FieldDefinition definition) override {
        for (const int column : definition.layout.data_columns) {
            if (column < 0 || column >= static_cast<int>(definition.layout.picture.size()))
                std::abort();
        }
    }
};

struct Variables {
    char text[81] = "Sample";
    std::string line = "Line";
    char letter = 'Y';
    std::int32_t whole = 12;
    std::int32_t cents = -1234;
    float decimal = 0.06f;
};

varn::FormArg argument(int kind, bool string_texts, Variables& v) {
    switch (kind) {
        case 0:
            return 42;
        case 1:
            return 3.25;
        case 2:
            return "##########";
        case 3:
            return string_texts ? varn::bind::text(v.line) : varn::bind::text(v.text);
        case 4:
            return varn::bind::letter(v.letter);
        case 5:
            return varn::bind::whole(v.whole);
        case 6:
            return varn::bind::money(v.cents);
        default:
            return varn::bind::decimal(v.decimal);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const unsigned kinds = data[0] | (data[1] << 8);
    Variables variables;
    std::vector<varn::FormArg> args;
    for (int i = 0; i < 5; ++i)
        args.push_back(argument(static_cast<int>((kinds >> (3 * i)) & 7), kinds >> 15, variables));
    const std::string_view form(reinterpret_cast<const char*>(data + 2), size - 2);
    varn::FormPen pen;
    CheckedSink sink;
    varn::read_form_string(form, args, pen, sink);
    return 0;
}

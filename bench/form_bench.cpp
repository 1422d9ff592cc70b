// One key handled in a 30-field form, with the repaint of what it changes on the screen.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "screen/form.h"

namespace {

using namespace varn;

struct ThirtyFields {
    ThirtyFields() : screen(keys), form(screen) {
        for (int i = 0; i < 10; ++i) {
            form.add("@p[%d,0]@c[\a]Field %d:", {i, i});
            form.add("@p[%d,10]@fd[@[30,#]]", {i, bind::text(texts[i]), "A text field"});
            form.add("@p[%d,42]@fd2[@[9,#]]",
                     {i, bind::grouped_money(amounts[i]), "An amount", "(0,999999)"});
            form.add("@p[%d,53]@fd2[@[7,#]]", {i, bind::whole(numbers[i]), "A number", "(0,)"});
        }
        form.window().set_frame(FrameStyle::form);
        form.window().place(2, 2);
        form.show();
        form.move_to(0);
    }

    ScriptedKeys keys;
    TextScreen screen;
    Form form;
    std::array<std::string, 10> texts{};
    std::array<std::int32_t, 10> amounts{};
    std::array<std::int32_t, 10> numbers{};
};

// Two keys in turn in one field, so that the form stays as it was: typing and Backspace, or
// Down and Up (the exit check, the prompt line and two fields repainted).
void alternate_keys(benchmark::State& state, int field, int first, int second) {
    ThirtyFields f;
    f.form.move_to(field);
    bool odd = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.form.handle_key(odd ? second : first));
        odd = !odd;
    }
}
BENCHMARK_CAPTURE(alternate_keys, text_field, 0, 'x', key::backspace);
BENCHMARK_CAPTURE(alternate_keys, grouped_money_field, 1, '7', key::backspace);
BENCHMARK_CAPTURE(alternate_keys, move_between_fields, 0, key::down, key::up);

// A key and the cells the terminal then sends: what changed since the last image it showed.
void BM_KeyAndChangedCells(benchmark::State& state) {
    ThirtyFields f;
    ScreenImage shown = f.screen.image();
    bool down = true;
    for (auto _ : state) {
        f.form.handle_key(down ? key::down : key::up);
        benchmark::DoNotOptimize(changed_runs(&shown, f.screen.image()));
        shown = f.screen.image();
        down = !down;
    }
}
BENCHMARK(BM_KeyAndChangedCells);

}  // namespace

BENCHMARK_MAIN();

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

void BM_TypeIntoTextField(benchmark::State& state) {
    ThirtyFields f;
    bool typing = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.form.handle_key(typing ? 'x' : key::backspace));
        typing = !typing;
    }
}
BENCHMARK(BM_TypeIntoTextField);

void BM_TypeIntoGroupedMoneyField(benchmark::State& state) {
    ThirtyFields f;
    f.form.move_to(1);
    bool typing = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.form.handle_key(typing ? '7' : key::backspace));
        typing = !typing;
    }
}
BENCHMARK(BM_TypeIntoGroupedMoneyField);

// Down and Up: the exit check, the prompt line and two fields repainted.
void BM_MoveBetweenFields(benchmark::State& state) {
    ThirtyFields f;
    bool down = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.form.handle_key(down ? key::down : key::up));
        down = !down;
    }
}
BENCHMARK(BM_MoveBetweenFields);

}  // namespace

BENCHMARK_MAIN();

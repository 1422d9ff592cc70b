#include "screen/backdrop.h"

#include "screen/form.h"

namespace varn {

namespace {

void set_translation_table(TextScreen& screen, const Backdrop& backdrop) {
    const auto table = screen.monochrome() ? backdrop.monochrome_table : backdrop.colour_table;
    for (auto [requested, written] : table) screen.set_translation(requested, written);
}

void add_backdrop(Form& form, const Backdrop& backdrop) {
    form.add("@c[1]@[%d, ]", {screen_columns});  // "1" is attribute 0x31
    const int title_column = screen_columns / 2 - static_cast<int>(backdrop.title.size()) / 2;
    form.add("@p[%d]%s.@c[\x13]\n", {title_column, backdrop.title});
    for (int row = 1; row < screen_rows; ++row) form.add("@[%d,\xB0]\n", {screen_columns});
    // The legend starts at row 20, column 30; each further line goes below the one before.
    for (std::size_t i = 0; i < backdrop.legend.size(); ++i)
        form.add(i == 0 ? "@p[ 20,30]@c[\a]%s\n" : "@p[30]@c[\a]%s\n", {backdrop.legend[i]});
}

}  // namespace

void draw_backdrop(TextScreen& screen, const Backdrop& backdrop) {
    screen.fill(0, 0, screen_rows, screen_columns, ' ', 7);
    set_translation_table(screen, backdrop);

    Form form(screen);
    add_backdrop(form, backdrop);
    form.window().set_frame(FrameStyle::none);
    form.window().place(0, 0);
    form.show();
    // The drawing stays on the screen when the form goes.
    form.window().discard();
}

}  // namespace varn

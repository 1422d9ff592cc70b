#pragma once
// One row of fields in a form frame at the screen's top-left, opened with its first field
// current, for tests that drive fields key by key.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "screen/form.h"

namespace varn::testing {

class FieldFixture : public ::testing::Test {
  protected:
    FieldFixture() : screen(keys), form(screen) {}

    void open(std::string_view form_string, std::initializer_list<FormArg> args) {
        form.add(form_string, args);
        form.window().set_frame(FrameStyle::form);
        form.window().place(0, 0);
        form.window().set_size(1, 40);
        form.show();
        ASSERT_TRUE(form.move_to(0));
    }

    std::string prompt_line() const { return screen.row_text(3).substr(1, 40); }

    ScriptedKeys keys;
    TextScreen screen;
    Form form;
};

}  // namespace varn::testing

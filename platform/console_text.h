#pragma once
// A command's text on its way to the console: bytes become lines at LF (a CR before it is
// dropped), and through MORE the text pauses with "-- More --" after every screenful.
#include <string>
#include <string_view>

#include "platform/console.h"

namespace varn {

class ConsoleText {
  public:
    ConsoleText(Console& console, bool paged);
    void write(std::string_view bytes);  // lines are shown as their LF arrives
    void line(std::string_view text);    // one whole line, such as a message
    void finish();                       // shows a last line that has no LF

  private:
    void show(std::string_view text);

    Console& console_;
    bool paged_;
    std::string partial_;
    int rows_used_ = 0;
    bool stopped_ = false;  // Ctrl+C at "-- More --" drops the rest
};

}  // namespace varn

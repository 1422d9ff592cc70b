#pragma once
// Where command output goes: lines at the cursor, scrolling, over whatever is shown, as DOS
// output did. The text screen implements it; tests capture it.
#include <string>
#include <string_view>

namespace varn {

class Console {
  public:
    virtual ~Console() = default;
    virtual void write_line(std::string_view line) = 0;  // one line, then the cursor goes down
    // A question waiting for a key: the cursor stays after it, so a prompt on the last row
    // scrolls nothing away; the next line starts below it.
    virtual void write_prompt(std::string_view text) { write_line(text); }
    virtual void clear() = 0;    // CLS
    virtual int wait_key() = 0;  // for "-- More --"
    virtual int rows() const { return 25; }
    // An outside program gets the real terminal while it runs; the screen is repainted after.
    virtual void release_terminal() {}
    virtual void take_back_terminal() {}
};

}  // namespace varn

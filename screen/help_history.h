#pragma once
// The pages left by following help links, for Backspace: a ring of 22 slots that holds the
// 21 latest pages; the oldest is forgotten when a 22nd comes.
#include <array>
#include <optional>

namespace varn {

class HelpHistory {
  public:
    static constexpr int slots = 22;

    void clear() { bottom_ = top_ = 0; }
    bool empty() const { return top_ == bottom_; }
    // Stores the page being left.
    void push(int page);
    // The page stored last, taken out; nothing when the history is empty.
    std::optional<int> pop();

  private:
    std::array<int, slots> pages_{};
    int bottom_ = 0;
    int top_ = 0;
};

}  // namespace varn

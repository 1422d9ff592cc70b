#pragma once
// Where keys come from: the terminal in the program, a script in tests. Key values are those of
// platform/key_codes.h.
#include <deque>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/key_codes.h"

namespace varn {

class KeySource {
  public:
    virtual ~KeySource() = default;
    virtual int next_key() = 0;  // waits for a key
    // A key typed while the program works, or none; never waits.
    virtual std::optional<int> key_if_typed() { return std::nullopt; }
};

// Thrown when a test's script has no key left: a screen that waits for more keys than the test
// gave fails at once instead of hanging.
class ScriptedKeysExhausted : public std::runtime_error {
  public:
    ScriptedKeysExhausted() : std::runtime_error("scripted keys ran out") {}
};

class ScriptedKeys : public KeySource {
  public:
    ScriptedKeys() = default;
    ScriptedKeys(std::initializer_list<int> keys) : keys_(keys) {}

    void press(int key) { keys_.push_back(key); }
    void press(std::initializer_list<int> keys);
    void type(std::string_view text);  // one key per character
    int next_key() override;
    std::size_t remaining() const { return keys_.size(); }

    // A key typed while the program works: the (polls + 1)-th look for one finds it, the
    // looks before it find none.
    void press_while_busy(int key, std::size_t polls = 0);
    std::optional<int> key_if_typed() override;

  private:
    std::deque<int> keys_;
    std::deque<std::optional<int>> busy_keys_;
};

}  // namespace varn

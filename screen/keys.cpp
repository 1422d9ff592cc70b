/*
 * Plays keys back from two separate queues: one for waits, which throws when it runs dry, and one
 * for looks during work, which then finds none.
 */
#include "screen/keys.h"

namespace varn {

void ScriptedKeys::press(std::initializer_list<int> keys) {
    keys_.insert(keys_.end(), keys.begin(), keys.end());
}

void ScriptedKeys::type(std::string_view text) {
    // Through unsigned char, so that bytes above 127 do not become negative keys.
    for (char c : text) keys_.push_back(static_cast<unsigned char>(c));
}

int ScriptedKeys::next_key() {
    if (keys_.empty()) throw ScriptedKeysExhausted();
    int key = keys_.front();
    keys_.pop_front();
    return key;
}

void ScriptedKeys::press_while_busy(int key, std::size_t polls) {
    busy_keys_.insert(busy_keys_.end(), polls, std::nullopt);
    busy_keys_.push_back(key);
}

std::optional<int> ScriptedKeys::key_if_typed() {
    if (busy_keys_.empty()) return std::nullopt;
    const std::optional<int> key = busy_keys_.front();
    busy_keys_.pop_front();
    return key;
}

}  // namespace varn

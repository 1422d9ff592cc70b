#include "screen/keys.h"

namespace varn {

void ScriptedKeys::press(std::initializer_list<int> keys) {
    keys_.insert(keys_.end(), keys.begin(), keys.end());
}

void ScriptedKeys::type(std::string_view text) {
    for (char c : text) keys_.push_back(static_cast<unsigned char>(c));
}

int ScriptedKeys::next_key() {
    if (keys_.empty()) throw ScriptedKeysExhausted();
    int key = keys_.front();
    keys_.pop_front();
    return key;
}

}  // namespace varn

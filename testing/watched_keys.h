#pragma once
// Scripted keys that take a picture of the screen each time a key is asked for, so a test sees
// what was shown while the program waited.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "screen/keys.h"
#include "screen/text_screen.h"

namespace varn::testing {

class WatchedKeys : public ScriptedKeys {
  public:
    void watch(const TextScreen& screen) { screen_ = &screen; }
    int next_key() override {
        if (screen_ != nullptr) shots.push_back(screen_->image());
        if (before_key) before_key();
        return ScriptedKeys::next_key();
    }

    // Every screen seen as its row texts, and whether any of them held the text.
    const std::vector<std::vector<std::string>>& seen() const {
        for (std::size_t n = seen_.size(); n < shots.size(); ++n)
            seen_.push_back(rows_of(shots[n]));
        return seen_;
    }
    bool saw(const std::string& text) const {
        for (const auto& rows : seen()) {
            for (const std::string& row : rows) {
                if (row.find(text) != std::string::npos) return true;
            }
        }
        return false;
    }

    std::vector<ScreenImage> shots;  // the screen as it was when each key was asked for
    // Runs each time a key is asked for, so that a test can note what else stood then.
    std::function<void()> before_key;

  private:
    static std::vector<std::string> rows_of(const ScreenImage& image) {
        std::vector<std::string> rows;
        for (int r = 0; r < screen_rows; ++r) {
            std::string row(screen_columns, ' ');
            for (int c = 0; c < screen_columns; ++c) {
                row[c] = static_cast<char>(image.chars[r * screen_columns + c]);
            }
            rows.push_back(row);
        }
        return rows;
    }

    const TextScreen* screen_ = nullptr;
    mutable std::vector<std::vector<std::string>> seen_;  // rows of shots, made when first asked
};

}  // namespace varn::testing

#pragma once
// A program context for tests: a temporary folder as drive C: (A: and B: inside it), a fixed
// date, the headless screen with scripted keys, a capturing printer, and the command
// interpreter behind a recorder of every command line. Files go through FaultyFileServices,
// which fails nothing until told to.
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/command_interpreter.h"
#include "platform/dos_names.h"
#include "platform/faulty_file_services.h"
#include "platform/file_services.h"
#include "platform/printer.h"
#include "screen/keys.h"
#include "screen/popups.h"
#include "screen/text_screen.h"
#include "shell/app.h"
#include "tests/temp_folder.h"

namespace varn::testing {

// Scripted keys that keep the screen as it stood each time a key was asked for, so a test can
// see the windows a run went through.
class WatchedKeys : public ScriptedKeys {
  public:
    void watch(const TextScreen& screen) { screen_ = &screen; }
    int next_key() override {
        if (screen_ != nullptr) seen_.push_back(screen_->row_texts());
        return ScriptedKeys::next_key();
    }
    // Every screen seen, and whether any of them held the text.
    const std::vector<std::vector<std::string>>& seen() const { return seen_; }
    bool saw(const std::string& text) const {
        for (const auto& rows : seen_) {
            for (const std::string& row : rows) {
                if (row.find(text) != std::string::npos) return true;
            }
        }
        return false;
    }

  private:
    const TextScreen* screen_ = nullptr;
    std::vector<std::vector<std::string>> seen_;
};

// Keys that replace what field `index` (from 0) of the customizer's form holds by `text`,
// starting from wherever the cursor is.
inline void replace_business_field(ScriptedKeys& keys, int index, const std::string& text) {
    for (int i = 0; i < 14; ++i) keys.press(key::up);
    for (int i = 0; i < index; ++i) keys.press(key::down);
    for (int i = 0; i < 40; ++i) keys.press(key::del);
    keys.type(text);
}

struct TestApp {
    explicit TestApp(Date date = {1993, 3, 15}) : clock(date) { keys.watch(screen); }

    TempFolder folder;
    DosNames names{folder.path(), {{'C', folder.path()}, {'A', folder / "A"}, {'B', folder / "B"}}};
    std::unique_ptr<FileServices> host_files = make_host_file_services(names);
    FaultyFileServices files{*host_files};
    FixedClock clock;
    WatchedKeys keys;
    TextScreen screen{keys};
    Popups popups{screen};
    CapturePrinter printer;
    CommandInterpreter interpreter{files, screen, printer, folder.path()};
    RecordingCommandRunner commands{&interpreter};
    App app{.names = names,
            .files = files,
            .commands = commands,
            .printer = printer,
            .clock = clock,
            .screen = screen,
            .popups = popups};
};

}  // namespace varn::testing

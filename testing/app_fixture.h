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
#include "platform/file_services.h"
#include "platform/printer.h"
#include "program/app.h"
#include "program/services.h"
#include "screen/keys.h"
#include "screen/popups.h"
#include "screen/text_screen.h"
#include "testing/faulty_file_services.h"
#include "testing/temp_folder.h"
#include "testing/watched_keys.h"

namespace varn::testing {

// Keys that replace what field `index` (from 0) of the customizer's form holds by `text`,
// starting from wherever the cursor is.
inline void replace_business_field(ScriptedKeys& keys, int index, const std::string& text) {
    for (int i = 0; i < 14; ++i) keys.press(key::up);
    for (int i = 0; i < index; ++i) keys.press(key::down);
    for (int i = 0; i < 40; ++i) keys.press(key::del);
    keys.type(text);
}

// Drive C: is the folder, A: and B: folders inside it.
inline DosNames folder_drives(const std::string& folder) {
    return {folder, {{'C', folder}, {'A', folder + "/A"}, {'B', folder + "/B"}}};
}

struct TestApp {
    explicit TestApp(Date date = {1993, 3, 15}) : clock(date) { keys.watch(screen); }

    TempFolder folder;
    DosNames names = folder_drives(folder.path());
    std::unique_ptr<FileServices> host_files = make_host_file_services(names);
    FaultyFileServices files{*host_files};
    FixedClock clock;
    WatchedKeys keys;
    CapturePrinter printer;
    ContextServices context{
        {.names = names, .files = files, .printer = printer, .clock = clock}, keys, folder.path()};
    TextScreen& screen = context.screen;
    Popups& popups = context.popups;
    CommandInterpreter& interpreter = context.interpreter;
    RecordingCommandRunner commands{&interpreter};
    App app{context.services(printer, commands)};
};

}  // namespace varn::testing

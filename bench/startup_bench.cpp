// From the start of a run to the main menu on the screen: every start-up step (the shipped
// MAIN.HLP opened and loaded) and the menu tree built and painted, over host files in a
// temporary folder holding the sample business. The run stops where the main menu waits for
// its first key.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dos_names.h"
#include "platform/file_services.h"
#include "platform/printer.h"
#include "platform/program_runner.h"
#include "program/app.h"
#include "program/services.h"
#include "program/single_instance.h"
#include "screen/keys.h"
#include "screen/text_screen.h"
#include "shell/startup.h"
#include "testing/sample_business.h"
#include "testing/temp_folder.h"

namespace {

using namespace varn;

// The shipped help file lies beside the programs, one folder above the benchmarks.
std::string shipped_help_folder() {
    return std::filesystem::path(running_program_folder()).parent_path().string();
}

// The first key the run asks for ends it, noting whether the main menu was on the screen.
class FirstKey : public KeySource {
  public:
    struct Asked {};
    const TextScreen* screen = nullptr;
    bool menu_shown = false;
    int next_key() override {
        menu_shown = screen->row_text(3).find("MAIN MENU (PF1 HELP).") != std::string::npos;
        throw Asked{};
    }
};

void BM_StartToMainMenu(benchmark::State& state) {
    const testing::TempFolder folder;
    testing::write_sample_business(folder.path());
    const std::vector<std::string> help_folders = {shipped_help_folder()};
    DosNames names(folder.path(), {{'C', folder.path()}});
    const auto files = make_host_file_services(names);
    const FixedClock clock({1993, 3, 15});
    CapturePrinter printer;
    for (auto _ : state) {
        FirstKey keys;
        ContextServices context(
            {.names = names, .files = *files, .printer = printer, .clock = clock}, keys,
            folder.path());
        keys.screen = &context.screen;
        App app{context.services()};
        try {
            RunLocks locks(folder.path());
            run_billing_program(app, help_folders, locks);
        } catch (const FirstKey::Asked&) {
        }
        if (!keys.menu_shown) {
            state.SkipWithError("the run did not reach the main menu");
            break;
        }
    }
}
BENCHMARK(BM_StartToMainMenu)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

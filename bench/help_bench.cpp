// Loading a help file of 500 pages (about 3 MB) and reading its last page, which makes the
// loader's lazy location of page markers read the whole file; and the same with the last page
// shown in the help window until Esc.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos_names.h"
#include "platform/file_services.h"
#include "screen/help_file.h"
#include "screen/help_viewer.h"
#include "screen/keys.h"
#include "screen/text_screen.h"

namespace {

constexpr int pages = 500;
constexpr int lines_per_page = 60;

// Chapters 1 to 6 with paragraphs 0 to 9, spread over the pages; the last page closes it.
std::string help_file_bytes() {
    std::string bytes = "VARNBILL help texts\r\n%%\r\n";
    for (int chapter = 1; chapter <= 6; ++chapter) {
        for (int paragraph = 0; paragraph <= 9; ++paragraph) {
            const int page = 1 + ((chapter - 1) * 10 + paragraph) * (pages - 1) / 59;
            bytes += std::to_string(chapter) + "," + std::to_string(paragraph) + ":" +
                     std::to_string(page) + "\r\n";
        }
    }
    bytes += "%%\r\n";
    const std::string line = std::string(80, 'x') + " @1[Main menu] text\r\n";  // 97 + CR LF
    for (int page = 1; page <= pages; ++page) {
        bytes += "." + std::to_string(page) + "\r\nHelp page " + std::to_string(page) + "\r\n";
        for (int n = 0; n < lines_per_page; ++n) bytes += line;
    }
    return bytes;
}

// The help file in a temporary folder that stands for drive C.
struct HelpFolder {
    HelpFolder() { std::ofstream(folder + "/MAIN.HLP", std::ios::binary) << bytes; }
    ~HelpFolder() { std::filesystem::remove_all(folder); }

    static std::string make_folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "varn-help-XXXXXX").string();
        return ::mkdtemp(pattern.data());
    }

    const std::string folder = make_folder();
    const std::string bytes = help_file_bytes();
    varn::DosNames names{folder, {{'C', folder}}};
    std::unique_ptr<varn::FileServices> files = varn::make_host_file_services(names);
};

void load_and_read_last_page(benchmark::State& state) {
    HelpFolder help_folder;
    for (auto _ : state) {
        varn::HelpFile help;
        if (help.load(help_folder.files->open("main.hlp", varn::OpenMode::read)) !=
                varn::HelpFile::LoadResult::ok ||
            !help.read_page(pages)) {
            state.SkipWithError("the help file did not load");
            break;
        }
        benchmark::DoNotOptimize(help.text().data());
    }
    state.counters["file_bytes"] = static_cast<double>(help_folder.bytes.size());
}
BENCHMARK(load_and_read_last_page)->Unit(benchmark::kMillisecond);

// Chapter 6, paragraph 9 leads to the last page.
void load_and_show_last_page(benchmark::State& state) {
    HelpFolder help_folder;
    for (auto _ : state) {
        varn::HelpFile help;
        varn::ScriptedKeys keys{varn::key::esc};
        varn::TextScreen screen(keys);
        varn::HelpViewer viewer(screen, help);
        if (help.load(help_folder.files->open("main.hlp", varn::OpenMode::read)) !=
                varn::HelpFile::LoadResult::ok ||
            viewer.show_help(6, 9) != 1 || help.current_page() != pages) {
            state.SkipWithError("the last page was not shown");
            break;
        }
        benchmark::DoNotOptimize(screen.image().chars.data());
    }
}
BENCHMARK(load_and_show_last_page)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

#pragma once
// The program context of a benchmark: the test context's folder, drives, clock and sample
// business, but the real file services straight over the folder, keys that keep no pictures
// and the command interpreter itself. The folder is removed at the end.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/command_interpreter.h"
#include "platform/dos_names.h"
#include "platform/file_services.h"
#include "platform/printer.h"
#include "program/app.h"
#include "program/configuration.h"
#include "program/services.h"
#include "screen/keys.h"
#include "screen/popups.h"
#include "screen/text_screen.h"
#include "testing/app_fixture.h"
#include "testing/sample_business.h"
#include "testing/temp_folder.h"

namespace varn::bench {

// Inside VARN_BENCH_FOLDER when set (a tmpfs, say, where syncs and new files cost little),
// else the system's temporary folder.
inline std::filesystem::path bench_folder_base() {
    const char* chosen = std::getenv("VARN_BENCH_FOLDER");
    return chosen != nullptr ? std::filesystem::path(chosen)
                             : std::filesystem::temp_directory_path();
}

inline void write_bench_file(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
}

// Counts the bytes and the form feeds it is sent, keeping none of them.
class CountingPrinter : public Printer {
  public:
    void write(std::string_view bytes) override {
        bytes_ += bytes.size();
        // memchr, not std::count: counting must cost about what handing the bytes on costs,
        // and a byte-by-byte count would weigh on the reports and their floors alike.
        for (std::size_t at = bytes.find('\f'); at != std::string_view::npos;
             at = bytes.find('\f', at + 1)) {
            ++form_feeds_;
        }
    }
    void end_job() override {}
    void reset() { bytes_ = form_feeds_ = 0; }
    std::size_t bytes() const { return bytes_; }
    long form_feeds() const { return form_feeds_; }

  private:
    std::size_t bytes_ = 0;
    long form_feeds_ = 0;
};

// A figure of /proc/self/status in KiB ("VmRSS", "VmHWM"), none when it cannot be read.
inline std::optional<double> memory_status_kib(std::string_view field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':') {
            return std::strtod(line.c_str() + field.size() + 1, nullptr);
        }
    }
    return std::nullopt;
}

// The peak resident size of one benchmark's timed runs alone, not of the fixture made before
// them nor of the benchmarks run earlier: made right before the runs, it hands the heap's free
// pages back and sets the process's peak back to what it holds now; report() gives the peak
// since (peak_rss_MiB) and how far it rose above the resident size at the start (rss_rise_MiB).
class RunPeak {
  public:
    RunPeak() {
        ::malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        start_kib_ = memory_status_kib("VmRSS");
        const std::optional<double> peak = memory_status_kib("VmHWM");
        // Where the peak cannot be set back it stays the process's, which is no run's figure.
        if (!start_kib_ || !peak || *peak > *start_kib_ + reset_slack_kib) start_kib_.reset();
    }

    void report(benchmark::State& state) const {
        const std::optional<double> peak = memory_status_kib("VmHWM");
        if (!start_kib_ || !peak) {
            std::cerr << "peak resident size not measured: /proc/self/clear_refs not usable\n";
            return;
        }
        state.counters["peak_rss_MiB"] = *peak / 1024.0;
        state.counters["rss_rise_MiB"] = (*peak - *start_kib_) / 1024.0;
    }

  private:
    static constexpr double reset_slack_kib = 256;  // what reading the status may touch
    std::optional<double> start_kib_;
};

struct BenchApp {
    BenchApp() {
        std::filesystem::create_directory(data_folder);
        app.configuration = testing::sample_business();
        app.configuration_texts = build_configuration_texts(app.configuration);
    }

    testing::TempFolder made{bench_folder_base()};
    const std::string& folder = made.path();
    std::string data_folder = folder + "/$$DATA";
    DosNames names = testing::folder_drives(folder);
    std::unique_ptr<FileServices> files = make_host_file_services(names);
    FixedClock clock{{1993, 3, 15}};
    ScriptedKeys keys;
    CapturePrinter printer;
    ContextServices context{
        {.names = names, .files = *files, .printer = printer, .clock = clock}, keys, folder};
    TextScreen& screen = context.screen;
    Popups& popups = context.popups;
    CommandInterpreter& commands = context.interpreter;
    App app{context.services()};
};

}  // namespace varn::bench

#pragma once
// The program context of a benchmark: a new folder as drive C:, the real file services and
// command interpreter over it, a fixed date, the headless screen and a capturing printer, the
// data path C:\$$DATA\ made. The folder is removed at the end.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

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
#include "records/account_entry.h"
#include "records/customer_record.h"
#include "screen/keys.h"
#include "screen/popups.h"
#include "screen/text_screen.h"

namespace varn::bench {

// Inside VARN_BENCH_FOLDER when set (a tmpfs, say, where syncs and new files cost little),
// else the system's temporary folder.
inline std::string make_bench_folder() {
    const char* chosen = std::getenv("VARN_BENCH_FOLDER");
    const std::filesystem::path base =
        chosen != nullptr ? std::filesystem::path(chosen) : std::filesystem::temp_directory_path();
    std::string pattern = (base / "varn-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data());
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

// The customer the benchmark folders are filled with: active, 45.00 a month.
inline CustomerRecord sample_customer() {
    CustomerRecord record = cleared_customer();
    record.name = "Smith Pool Care";
    record.active = "Y";
    record.street1 = "12 Elm Street";
    record.city = "Springfield";
    record.state = "IL";
    record.zip = "62704";
    record.monthly_charge = 4500;
    trim_customer_fields(record);
    return record;
}

struct BenchApp {
    BenchApp() {
        std::filesystem::create_directory(data_folder);
        app.configuration.data_path = "C:\\$$DATA\\";
        app.configuration.program_path = "C:\\";
        app.configuration_texts = build_configuration_texts(app.configuration);
    }
    ~BenchApp() { std::filesystem::remove_all(folder); }
    BenchApp(const BenchApp&) = delete;
    BenchApp& operator=(const BenchApp&) = delete;

    std::string folder = make_bench_folder();
    std::string data_folder = folder + "/$$DATA";
    DosNames names{folder, {{'C', folder}, {'A', folder + "/A"}}};  // A: for the backups
    std::unique_ptr<FileServices> files = make_host_file_services(names);
    FixedClock clock{{1993, 3, 15}};
    ScriptedKeys keys;
    TextScreen screen{keys};
    Popups popups{screen};
    CapturePrinter printer;
    CommandInterpreter commands{*files, screen, printer, folder};
    App app{.names = names,
            .files = *files,
            .commands = commands,
            .printer = printer,
            .clock = clock,
            .screen = screen,
            .popups = popups};
};

}  // namespace varn::bench

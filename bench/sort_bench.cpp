// SORT of a customer index of 100,000 lines through the command interpreter, against the
// system's sort of the same file (LC_ALL=C, whole lines), both timed by the wall clock; and
// SORT of an index four times the memory SORT holds, in runs and a merge, with the peak
// resident size of the process.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "platform/command_interpreter.h"
#include "platform/console.h"
#include "platform/dos_names.h"
#include "platform/dos_sort.h"
#include "platform/file_services.h"
#include "platform/printer.h"
#include "platform/program_runner.h"

namespace {

namespace fs = std::filesystem;

constexpr int index_lines = 100000;

// Discards output and answers each key request at once with a blank, so no command can block the
// run waiting for a key.
class QuietConsole : public varn::Console {
  public:
    void write_line(std::string_view) override {}
    void clear() override {}
    int wait_key() override { return ' '; }
};

// 76-byte index lines: number, NUL, sort name, active flag, stop-date slot, telephone, CR LF.
std::string make_index(int count, unsigned seed = 1993) {
    static const char* const first[] = {"Adams",  "Baker", "Smith", "Smit",  "Jones",  "Miller",
                                        "Garcia", "Brown", "Young", "Lopez", "Nguyen", "Clark"};
    // The standard fixes this generator's sequence and only % reduces it, so a seed gives the same
    // index everywhere.
    std::mt19937 random(seed);
    std::string text;
    text.reserve(static_cast<std::size_t>(count) * 76);
    for (int number = 0; number < count; ++number) {
        // 74 blanks and the CR LF make 76 bytes. Each replace below puts in as many characters as
        // it takes out, so later offsets stay put.
        std::string line(74, ' ');
        const std::string digits = std::to_string(number);
        // Right-justified to end at offset 8: number 123 fills offsets 6 to 8, before the NUL at
        // 9.
        line.replace(9 - digits.size(), digits.size(), digits);
        line[9] = '\0';
        std::string name = first[random() % 12];
        name += ' ';
        for (int i = 0, length = 2 + static_cast<int>(random() % 8); i < length; ++i) {
            name += static_cast<char>((i == 0 ? 'A' : 'a') + random() % 26);
        }
        // The longest name has 6 + 1 + 9 = 16 characters and with its NUL ends at offset 26, short
        // of the flag at 44.
        line.replace(10, name.size() + 1, name + '\0');
        line.replace(44, 2, std::string{random() % 5 == 0 ? 'N' : 'Y', '\0'});
        // The length is given because the bare literal would end at its NUL and put in one byte
        // for two.
        line.replace(49, 2, std::string(" \0", 2));
        const std::string telephone = "555-" + std::to_string(1000 + random() % 9000);
        line.replace(58, telephone.size() + 1, telephone + '\0');
        text += line + "\r\n";
    }
    return text;
}

struct Fixture {
    Fixture() {
        std::string pattern = (fs::temp_directory_path() / "varn-sort-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        // The temporary stream is closed at the end of this statement, before a sort opens the
        // file.
        std::ofstream(folder + "/CUSTINDX.DAT", std::ios::binary) << make_index(index_lines);
    }
    ~Fixture() { fs::remove_all(folder); }
    std::string folder;
};

// Built at the first call and kept until the program exits, when the folder is deleted. The
// library may call a benchmark function several times to settle its iteration count; the index is
// still made once.
Fixture& fixture() {
    static Fixture shared;
    return shared;
}

void interpreter_sort(benchmark::State& state) {
    varn::DosNames names(fixture().folder, {{'C', fixture().folder}});
    auto files = varn::make_host_file_services(names);
    QuietConsole console;
    varn::CapturePrinter printer;
    varn::CommandInterpreter commands(*files, console, printer, fixture().folder);
    for (auto _ : state) {
        if (!commands.run("SORT /+10 <CUSTINDX.DAT >INDXSRTD").ok()) state.SkipWithError("SORT");
    }
    // Sorting moves lines but keeps their bytes, so the output must again be 7,600,000 bytes long.
    // The order is not checked.
    if (fs::file_size(fixture().folder + "/INDXSRTD") != 76u * index_lines) {
        state.SkipWithError("INDXSRTD has the wrong size");
    }
}

void system_sort(benchmark::State& state) {
    const std::string sort = fs::exists("/usr/bin/sort") ? "/usr/bin/sort" : "/bin/sort";
    const std::string in = fixture().folder + "/CUSTINDX.DAT";
    const std::string out = fixture().folder + "/sorted.txt";
    for (auto _ : state) {
        if (!varn::run_program(sort, {"-o", out, in}, fixture().folder).ok()) {
            state.SkipWithError("sort");
        }
    }
}

// Written 100,000 lines at a time, so the bench itself never holds the whole index.
void large_sort(benchmark::State& state) {
    const std::size_t size = 4 * varn::SortLimits{}.memory;
    const Fixture& files_here = fixture();
    {
        std::ofstream out(files_here.folder + "/LARGE.DAT", std::ios::binary);
        // Each block has its own seed, so the blocks differ. The file ends with the first whole
        // block that reaches the size. A failed stream gives -1 from tellp, the largest value as
        // size_t, which also ends the loop.
        for (unsigned block = 0; static_cast<std::size_t>(out.tellp()) < size; ++block)
            out << make_index(index_lines, block);
    }
    const auto input_size = fs::file_size(files_here.folder + "/LARGE.DAT");
    varn::DosNames names(files_here.folder, {{'C', files_here.folder}});
    auto files = varn::make_host_file_services(names);
    QuietConsole console;
    varn::CapturePrinter printer;
    varn::CommandInterpreter commands(*files, console, printer, files_here.folder);
    for (auto _ : state) {
        if (!commands.run("SORT /+10 <LARGE.DAT >LARGESRT").ok()) state.SkipWithError("SORT");
    }
    if (fs::file_size(files_here.folder + "/LARGESRT") != input_size)
        state.SkipWithError("LARGESRT has the wrong size");
    // The peak covers the process since its start, so benchmarks run earlier count too. Linux
    // gives it in KiB, hence the division by 1024.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["input_MiB"] = static_cast<double>(input_size) / (1 << 20);
    state.counters["peak_RSS_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024;
    fs::remove(files_here.folder + "/LARGE.DAT");
    fs::remove(files_here.folder + "/LARGESRT");
}

// Real time is used because the system's sort is a process of its own, whose CPU time this one's
// would not show.
BENCHMARK(interpreter_sort)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(system_sort)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(large_sort)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Shows the runs and keeps each one's wall-clock time for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Aggregates such as a mean are passed over. The function name carries no suffix for
            // minimum or real time, so it matches the key main looks up; the time is per
            // iteration, in the benchmark's unit, milliseconds.
            if (run.run_type == Run::RT_Iteration) {
                milliseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> milliseconds;
};

}  // namespace

int main(int argc, char** argv) {
    ::setenv("LC_ALL", "C", 1);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double ours = reporter.milliseconds["interpreter_sort"];
    const double theirs = reporter.milliseconds["system_sort"];
    // A benchmark left out by a filter reads as 0 here, and then no ratio is printed.
    if (ours > 0 && theirs > 0) {
        std::printf(
            "SORT /+10 through the interpreter: %.1f ms; LC_ALL=C sort: %.1f ms; ratio %.2f\n",
            ours, theirs, ours / theirs);
    }
    return 0;
}

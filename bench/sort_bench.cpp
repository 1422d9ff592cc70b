// SORT /+10 through the command interpreter beside the system's sort of the same file with the
// same key (LC_ALL=C sort -s -f -k1.10: stable, letters folded to upper case, from column 10 to
// the end of the line), both started and timed by the wall clock alike: an index of 100,000
// lines, and one four times the memory SORT holds, which SORT sorts in runs and a merge and the
// system's sort with as much memory (-S 32M), its temporary files in the same folder. The peak
// resident size of the process is reported after the large sort; the outputs must agree.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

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

// CUSTINDX.DAT of 100,000 lines, and LARGE.DAT of four times SORT's memory, written 100,000
// lines at a time so that the bench itself never holds it whole.
struct Fixture {
    Fixture() {
        std::string pattern = (fs::temp_directory_path() / "varn-sort-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        std::ofstream(folder + "/CUSTINDX.DAT", std::ios::binary) << make_index(index_lines);
        std::ofstream large(folder + "/LARGE.DAT", std::ios::binary);
        const std::size_t size = 4 * varn::SortLimits{}.memory;
        for (unsigned block = 0; static_cast<std::size_t>(large.tellp()) < size; ++block)
            large << make_index(index_lines, block);
    }
    ~Fixture() { fs::remove_all(folder); }
    std::string path(const std::string& leaf) const { return folder + "/" + leaf; }
    std::string folder;
};

// Built at the first call and kept until the program exits, when the folder is deleted. The
// library may call a benchmark function several times to settle its iteration count; the index is
// still made once.
Fixture& fixture() {
    static Fixture shared;
    return shared;
}

void interpreter_sort(benchmark::State& state, const std::string& input,
                      const std::string& output) {
    const Fixture& f = fixture();
    varn::DosNames names(f.folder, {{'C', f.folder}});
    auto files = varn::make_host_file_services(names);
    QuietConsole console;
    varn::CapturePrinter printer;
    varn::CommandInterpreter commands(*files, console, printer, f.folder);
    for (auto _ : state) {
        if (!commands.run("SORT /+10 <" + input + " >" + output).ok()) state.SkipWithError("SORT");
    }
    if (fs::file_size(f.path(output)) != fs::file_size(f.path(input)))
        state.SkipWithError("the output has the wrong size");
}

// The flags that give the system's sort the order of SORT /+10.
std::vector<std::string> same_key(const std::string& output) {
    return {"-s", "-f", "-k1.10", "-o", fixture().path(output)};
}

void system_sort(benchmark::State& state, std::vector<std::string> arguments) {
    const std::string sort = fs::exists("/usr/bin/sort") ? "/usr/bin/sort" : "/bin/sort";
    for (auto _ : state) {
        if (!varn::run_program(sort, arguments, fixture().folder).ok()) state.SkipWithError("sort");
    }
}

void index_sort(benchmark::State& state) {
    interpreter_sort(state, "CUSTINDX.DAT", "INDXSRTD");
}
void index_system_sort(benchmark::State& state) {
    std::vector<std::string> arguments = same_key("sorted.txt");
    arguments.push_back(fixture().path("CUSTINDX.DAT"));
    system_sort(state, arguments);
}

void large_sort(benchmark::State& state) {
    interpreter_sort(state, "LARGE.DAT", "LARGESRT");
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["input_MiB"] =
        static_cast<double>(fs::file_size(fixture().path("LARGE.DAT"))) / (1 << 20);
    state.counters["peak_RSS_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
void large_system_sort(benchmark::State& state) {
    std::vector<std::string> arguments = same_key("largesrt.txt");
    arguments.insert(arguments.end(), {"-S", "32M", "-T", fixture().folder});
    arguments.push_back(fixture().path("LARGE.DAT"));
    system_sort(state, arguments);
}

BENCHMARK(index_sort)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(index_system_sort)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(large_sort)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(large_system_sort)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Shows the runs and keeps each one's wall-clock time for the ratios.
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

bool same_bytes(const std::string& a, const std::string& b) {
    std::ifstream x(a, std::ios::binary);
    std::ifstream y(b, std::ios::binary);
    return std::equal(std::istreambuf_iterator<char>(x), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(y), std::istreambuf_iterator<char>());
}

void print_ratio(const std::map<std::string, double>& milliseconds, const std::string& ours,
                 const std::string& theirs, const char* what) {
    if (!milliseconds.contains(ours) || !milliseconds.contains(theirs)) return;
    std::printf("%s: SORT /+10 %.1f ms, LC_ALL=C sort %.1f ms, ratio %.2f\n", what,
                milliseconds.at(ours), milliseconds.at(theirs),
                milliseconds.at(ours) / milliseconds.at(theirs));
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("LC_ALL", "C", 1);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    print_ratio(reporter.milliseconds, "index_sort", "index_system_sort",
                "100,000 lines (sort -s -f -k1.10)");
    print_ratio(reporter.milliseconds, "large_sort", "large_system_sort",
                "large input (sort -s -f -k1.10 -S 32M)");
    for (const auto& [ours, theirs] :
         {std::pair{"INDXSRTD", "sorted.txt"}, std::pair{"LARGESRT", "largesrt.txt"}}) {
        const std::string a = fixture().path(ours);
        const std::string b = fixture().path(theirs);
        if (fs::exists(a) && fs::exists(b) && !same_bytes(a, b)) {
            std::printf("%s and the system's %s differ\n", ours, theirs);
            return 1;
        }
    }
    return 0;
}

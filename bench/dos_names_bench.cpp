// Finding names without regard to case in a data folder of 200,000 files (the current account
// and history files of 100,000 customers), once the folder has been read: a name that exists as
// written, one that exists in another case, one that does not exist, and the month end's steps
// for one customer, which make and remove a file in the folder and look up a missing one; and a
// missing name after every change from outside, which has the folder read again.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "bench/bench_app.h"
#include "platform/dos_names.h"
#include "platform/file_services.h"

namespace {

using namespace varn;

constexpr int customer_count = 100000;

std::string digits(int customer) {
    char text[7];
    std::snprintf(text, sizeof text, "%06d", customer);
    return text;
}

struct Fixture : bench::BenchApp {
    Fixture() {
        for (int n = 0; n < customer_count; ++n) {
            std::ofstream(data_folder + "/" + digits(n) + ".CUR");
            std::ofstream(data_folder + "/93" + digits(n) + ".HIS");
        }
        std::ofstream(data_folder + "/indxsrtd");
        changed_from_outside(1000);
    }

    // The folder's time moved as a change from outside moves it.
    void changed_from_outside(time_t seconds) const {
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ::utimensat(AT_FDCWD, data_folder.c_str(), times, 0);
    }
};

Fixture& fixture() {
    static Fixture shared;
    return shared;
}

void look_up(benchmark::State& state, const std::string& dos_name, const std::string& host_name) {
    const DosNames& names = fixture().names;
    const std::string expected = fixture().data_folder + "/" + host_name;
    names.host_path(dos_name);  // the folder read, when the name needs it
    for (auto _ : state) {
        if (names.host_path(dos_name) != expected) state.SkipWithError("wrong path");
    }
}

void existing_name(benchmark::State& state) {
    look_up(state, "C:\\$$DATA\\054321.CUR", "054321.CUR");
}

void name_in_another_case(benchmark::State& state) {
    look_up(state, "C:\\$$DATA\\INDXSRTD", "indxsrtd");
}

void missing_name(benchmark::State& state) {
    look_up(state, "C:\\$$DATA\\100042.CUR", "100042.CUR");
}

void month_end_steps(benchmark::State& state) {
    FileServices& files = *fixture().files;
    const std::string made = "C:\\$$DATA\\93month.end";
    for (auto _ : state) {
        if (files.open(made, OpenMode::create) == nullptr || files.remove(made) != 0 ||
            files.exists("C:\\$$DATA\\100042.CUR")) {
            state.SkipWithError("month end step");
        }
    }
}

void missing_name_after_outside_change(benchmark::State& state) {
    const DosNames& names = fixture().names;
    time_t seconds = 2000;
    for (auto _ : state) {
        fixture().changed_from_outside(++seconds);
        names.host_path("C:\\$$DATA\\100042.CUR");
    }
}

BENCHMARK(existing_name)->Unit(benchmark::kMicrosecond);
BENCHMARK(name_in_another_case)->Unit(benchmark::kMicrosecond);
BENCHMARK(missing_name)->Unit(benchmark::kMicrosecond);
BENCHMARK(month_end_steps)->Unit(benchmark::kMicrosecond);
BENCHMARK(missing_name_after_outside_change)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

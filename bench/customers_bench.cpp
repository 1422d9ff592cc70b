// The customer file at 100,000 customers: the index rebuild with its sort, adding one customer
// (append, index line, sort of the whole index) and the names of one letter from INDXSRTD.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/bench_app.h"
#include "customers/customer_access.h"
#include "customers/index_build.h"
#include "customers/index_update.h"
#include "records/customer_file.h"
#include "records/customer_index.h"
#include "records/customer_record.h"

namespace {

namespace fs = std::filesystem;

constexpr int customer_count = 100000;

varn::CustomerRecord make_customer(std::mt19937& random) {
    static const char* const last[] = {"Adams",  "Baker",  "Smith",   "Smit",  "Jones",
                                       "Miller", "Garcia", "Brown",   "Young", "Lopez",
                                       "Nguyen", "Clark",  "Sanders", "Smyth", "Walker"};
    varn::CustomerRecord record;
    std::string first(1, static_cast<char>('A' + random() % 26));
    for (int i = 0, length = 2 + static_cast<int>(random() % 6); i < length; ++i) {
        first += static_cast<char>('a' + random() % 26);
    }
    record.sort_name = std::string(last[random() % std::size(last)]) + " " + first;
    record.name = first + " " + record.sort_name;
    record.active = std::string(1, random() % 5 == 0 ? 'N' : 'Y');
    record.street1 = std::to_string(1 + random() % 999) + " Elm Street";
    record.city = "Springfield";
    record.state = "IL";
    record.zip = "62701";
    record.telephone = "555-" + std::to_string(1000 + random() % 9000);
    record.monthly_charge = static_cast<std::int32_t>(2000 + random() % 8000);
    record.fingerprint = varn::customer_fingerprint;
    return record;
}

// A folder with 100,000 customers in C:\$$DATA\CUSTOMER.DAT, and the program context over it.
struct Fixture : varn::bench::BenchApp {
    Fixture() {
        std::ofstream out(data_folder + "/CUSTOMER.DAT", std::ios::binary);
        std::mt19937 random(1993);
        for (int n = 0; n < customer_count; ++n) {
            const varn::CustomerImage image = varn::encode_customer(make_customer(random));
            out.write(reinterpret_cast<const char*>(image.data()), image.size());
        }
    }
};

Fixture& fixture() {
    static Fixture shared;
    return shared;
}

void build_index(benchmark::State& state) {
    varn::App& app = fixture().app;
    for (auto _ : state) varn::build_customer_index(app);
    if (fs::file_size(fixture().folder + "/INDXSRTD") < 76u * customer_count) {
        state.SkipWithError("INDXSRTD is short");
    }
}

void add_one_customer(benchmark::State& state) {
    varn::App& app = fixture().app;
    std::mt19937 random(2024);
    for (auto _ : state) {
        if (varn::open_customer_file_for_adding(app) != 0) state.SkipWithError("open");
        app.customers.current_number = app.customers.last_number + 1;
        app.customers.record = make_customer(random);
        if (varn::append_customer(app) != 0) state.SkipWithError("append");
        varn::close_customer_file(app);
        if (varn::write_index_line(app) != 0) state.SkipWithError("index line");
    }
}

void names_by_letter(benchmark::State& state) {
    varn::NameLists lists;
    const char letter = static_cast<char>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(varn::collect_names_by_letter(*fixture().files, letter, lists));
    }
    state.counters["names"] = static_cast<double>(lists.count);
}

// The rebuild first, so that the other two find INDXSRTD.
BENCHMARK(build_index)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(add_one_customer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
// 'A' is near the start of INDXSRTD and fills its 200 names early; 'W' is read to near the end,
// and 'Q' matches nothing, so the whole file is read.
BENCHMARK(names_by_letter)
    ->Arg('A')
    ->Arg('W')
    ->Arg('Q')
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

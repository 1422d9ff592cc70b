// 1,000 bills of about 2 KB each, as the printer receives them, drawn into one PDF document.
//
// And jobs printed to the default printer, the folder PRINT, which keeps each job's bytes and
// draws its PDF: 1 MB and 5 MB of form feeds (a page each), 10 MB and 40 MB of short lines,
// 2,000 and 20,000 bills. The bytes reach the printer as the program hands them on, in the
// blocks of a gathering printer, and are made as they go, so that the benchmark holds no job of
// its own. Each run's peak resident size is reported: a job four or ten times as long shows
// whether memory grows with it. Form feeds still grow it by about 50 bytes a page: cairo keeps
// the place of each page and object in the PDF, for its cross-reference table, until the end.
// The folder is made in VARN_BENCH_FOLDER when set; 5 MB of form feeds make a PDF of 2.5 GB.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_app.h"
#include "common/printer_codes.h"
#include "platform/printer.h"
#include "platform/printer_stream.h"
#include "platform/printout.h"
#include "testing/temp_folder.h"

namespace {

using namespace varn;
namespace fs = std::filesystem;

// All bills are joined into one stream before timing starts; each timed pass interprets that whole
// stream and builds the PDF from it, so composing the text is not measured.
constexpr int bill_count = 1000;

// Only the customer line and the invoice number vary with number: 0 gives invoice 10001 and 999
// gives 11000, both padded to six places.
std::string one_bill(int number) {
    char line[128];
    std::string bill(printer_code::report_vertical_tab_stops);
    bill += printer_code::report_horizontal_tab_stops;
    bill += "\v\016             Acme Pool Care\r\n\016            123 Main Street\r\n";
    bill += "\016         Springfield, IL  62701\r\n\016             (217) 555-0100\r\n";
    std::snprintf(line, sizeof line, "\v\tTO:\tDATE: 03/15/93\r\n\t\tCustomer %d\r\n", number);
    bill += line;
    bill += "\t\t42 Elm Street\r\n\t\tSpringfield IL  62704\tCUSTOMER NUMBER: 1234\r\n";
    bill += "\v<" + std::string(77, '=') + ">\r\n";
    std::snprintf(line, sizeof line, "\nPAGE NO: 1\t\tINVOICE: %6d\r\n", 10001 + number);
    bill += line;
    // These stops replace the report ones for the entry table, which is why every bill begins by
    // sending the report stops again.
    bill += printer_code::horizontal_tab_stops<10, 46, 56, 68>;
    bill += "\n DATE\tDESCRIPTION\tCHARGES\t  CREDITS\tBALANCE DUE\r\n";
    bill += "\n\tPrevious Balance\t\t\t   $10.00\r\n";
    // The entry number doubles as the day, so 26 entries run from 03/01/93 to 03/26/93.
    for (int entry = 1; entry <= 26; ++entry) {
        std::snprintf(line, sizeof line, "03/%02d/93 Chemicals and service call\t%9s\t\t%9s\r\n",
                      entry, "$12.50", "$22.50");
        bill += line;
    }
    // The form feed ends the page, so the next bill in the stream starts on a new one.
    bill += "\n\tThe total payment of    $310.00 is DUE on April 15, 1993\r\n\f";
    return bill;
}

void BM_ThousandBillsToPdf(benchmark::State& state) {
    std::string stream;
    for (int number = 0; number < bill_count; ++number) stream += one_bill(number);
    // Declared outside the loop because each pass destroys its own document.
    std::size_t pdf_size = 0;
    for (auto _ : state) {
        const std::string pdf = pdf_document(interpret_printer_stream(stream));
        pdf_size = pdf.size();
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["stream_bytes"] = static_cast<double>(stream.size());
    state.counters["pdf_bytes"] = static_cast<double>(pdf_size);
}
BENCHMARK(BM_ThousandBillsToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr long megabyte = 1000 * 1000;

void repeated(Printer& printer, const std::string& pattern, long bytes) {
    for (long written = 0; written < bytes; written += static_cast<long>(pattern.size())) {
        printer.write(pattern);
    }
}

void form_feeds(Printer& printer, long megabytes) {
    repeated(printer, "\f", megabytes * megabyte);
}

void short_lines(Printer& printer, long megabytes) {
    repeated(printer, "Line of a report\r\n", megabytes * megabyte);
}

void bills(Printer& printer, long count) {
    for (int number = 0; number < count; ++number) printer.write(one_bill(number));
}

void print_folder_job(benchmark::State& state, void (*write_job)(Printer&, long)) {
    ::unsetenv("VARN_PRINTER");
    std::uintmax_t job_bytes = 0;
    std::uintmax_t pdf_bytes = 0;
    const bench::RunPeak peak;
    for (auto _ : state) {
        testing::TempFolder start(bench::bench_folder_base());
        const std::unique_ptr<Printer> printer = make_printer_from_environment(start.path());
        GatheringPrinter gathered(*printer);
        write_job(gathered, state.range(0));
        gathered.end_job();
        if (!printer->ok()) state.SkipWithError("not printed");
        job_bytes = fs::file_size(start / "PRINT/job-000001.prn");
        pdf_bytes = fs::file_size(start / "PRINT/job-000001.pdf");
    }
    state.counters["job_MB"] = static_cast<double>(job_bytes) / megabyte;
    state.counters["pdf_MB"] = static_cast<double>(pdf_bytes) / megabyte;
    peak.report(state);
}

BENCHMARK_CAPTURE(print_folder_job, form_feeds_MB, form_feeds)
    ->Arg(1)
    ->Arg(5)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(print_folder_job, short_lines_MB, short_lines)
    ->Arg(10)
    ->Arg(40)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(print_folder_job, bills, bills)
    ->Arg(2000)
    ->Arg(20000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

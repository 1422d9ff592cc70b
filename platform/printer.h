#pragma once
// The standard printer device. One print job is one action's printout: it opens at its first
// byte and closes when the action calls end_job(). Bytes pass unchanged.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace varn {

class Printer {
  public:
    virtual ~Printer() = default;
    virtual void write(std::string_view bytes) = 0;
    virtual void end_job() = 0;
    // False once a write could not be delivered (the job goes on; nothing is retried).
    virtual bool ok() const { return true; }
};

// VARN_PRINTER: a file or device path (appended), a folder (an existing one, or a path ending
// in "/"; one new file per job, job-000001.prn, job-000002.prn, ... after the highest number
// there, never overwriting a file), a path ending in ".pdf" (each job drawn as the printer
// would print it into a new PDF beside it: bills.pdf stands for bills-000001.pdf, ...), or
// "|command" (each job piped to the program, started with the words of command as its argument
// vector, never through a shell; its output is discarded and a job counts as delivered when it
// ends with status 0). A relative path is taken from start_folder. The default is the folder
// PRINT inside start_folder, made at the first job, where each job is kept twice: its bytes
// (job-000001.prn) and drawn (job-000001.pdf). A PDF is drawn page by page as the bytes come,
// into a temporary beside it (NAME-PID-N.part), and takes its name only once it is whole.
std::unique_ptr<Printer> make_printer_from_environment(const std::string& start_folder);

// Gathers the writes of a printout made of many small pieces and passes them on to the printer
// in blocks; what is left goes on at end_job() and when it is destroyed.
class GatheringPrinter : public Printer {
  public:
    explicit GatheringPrinter(Printer& printer) : printer_(printer) {}
    GatheringPrinter(const GatheringPrinter&) = delete;
    GatheringPrinter& operator=(const GatheringPrinter&) = delete;
    ~GatheringPrinter() override { pass_on(); }

    void write(std::string_view bytes) override;
    void end_job() override;
    bool ok() const override { return printer_.ok(); }  // of the bytes passed on so far

    static constexpr std::size_t block_size = 16 * 1024;

  private:
    void pass_on();

    Printer& printer_;
    std::string gathered_;
};

// Keeps every job's bytes, for tests.
class CapturePrinter : public Printer {
  public:
    void write(std::string_view bytes) override;
    void end_job() override;
    // Finished jobs, then the one in progress when it has bytes.
    std::vector<std::string> jobs() const;
    std::string all_bytes() const;

  private:
    std::vector<std::string> done_;
    std::string current_;
    bool open_ = false;
};

}  // namespace varn

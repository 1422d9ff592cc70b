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

// VARN_PRINTER: a file or device path (appended), a folder (one new file per job), or
// "|command" (each job piped to the command, run without a shell). The default is the folder
// PRINT inside start_folder.
std::unique_ptr<Printer> make_printer_from_environment(const std::string& start_folder);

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

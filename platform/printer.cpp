#include "platform/printer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/dos_names.h"
#include "platform/printout.h"

namespace varn {
namespace {

// Writes every byte. A reader that has gone away must not end the program with SIGPIPE, so
// the signal is held back during the write and a pending one is taken away afterwards.
bool write_all(int fd, std::string_view bytes) {
    sigset_t pipe_signal;
    sigset_t before;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
    bool written = true;
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            written = false;
            break;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    if (!written && errno == EPIPE) {
        const timespec no_wait{};
        sigtimedwait(&pipe_signal, nullptr, &no_wait);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return written;
}

// A printer whose jobs go to a file descriptor: opened at a job's first byte, finished at
// end_job(). A job that cannot be opened or written is dropped and ok() turns false. Each
// printer ends a job still open in its own destructor, where finish_job is still its own.
class JobPrinter : public Printer {
  public:
    void write(std::string_view bytes) override {
        if (bytes.empty() || job_failed_) return;
        if (fd_ < 0) fd_ = open_job();
        if (fd_ < 0 || !write_all(fd_, bytes)) fail_job();
    }

    void end_job() override {
        if (fd_ >= 0 && !finish_job(fd_)) ok_ = false;
        fd_ = -1;
        job_failed_ = false;
    }

    bool ok() const override { return ok_; }

  protected:
    // True while a job that could not be delivered whole is finished.
    bool job_failed() const { return job_failed_; }

  private:
    virtual int open_job() = 0;
    virtual bool finish_job(int fd) { return ::close(fd) == 0; }

    void fail_job() {
        job_failed_ = true;
        if (fd_ >= 0) finish_job(fd_);
        fd_ = -1;
        ok_ = false;
    }

    int fd_ = -1;
    bool job_failed_ = false;
    bool ok_ = true;
};

// Every job appended to one file or device.
class FilePrinter : public JobPrinter {
  public:
    explicit FilePrinter(std::string path) : path_(std::move(path)) {}
    ~FilePrinter() override { end_job(); }

  private:
    int open_job() override {
        return ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    }

    std::string path_;
};

// Files named prefix, six digits, suffix in one folder ("job-000012.prn"): each new one takes
// the number after the highest there under any of the suffixes, and none is ever overwritten.
class NumberedFiles {
  public:
    NumberedFiles(std::string folder, std::string prefix, std::vector<std::string> suffixes)
        : folder_(std::move(folder)), prefix_(std::move(prefix)), suffixes_(std::move(suffixes)) {}

    const std::string& folder() const { return folder_; }
    const std::string& prefix() const { return prefix_; }

    // The new file, opened for writing under the first suffix, and its number; -1 on failure.
    int create_next(long& number) const {
        for (number = highest() + 1;; ++number) {
            const int fd = create(number, suffixes_.front());
            if (fd >= 0 || errno != EEXIST) return fd;
        }
    }

    int create(long number, const std::string& suffix) const {
        return ::open(path(number, suffix).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    }

    // A finished PDF under the next number, never over a file there.
    bool name_next(PdfFile& pdf) const {
        for (long number = highest() + 1;; ++number) {
            if (pdf.name(path(number, suffixes_.front()), false)) return true;
            if (errno != EEXIST) return false;
        }
    }

    std::string path(long number, const std::string& suffix) const {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%06ld", number);
        return folder_ + "/" + prefix_ + digits + suffix;
    }

  private:
    long highest() const {
        long highest = 0;
        DIR* dir = ::opendir(folder_.c_str());
        if (dir == nullptr) return highest;
        while (const dirent* entry = ::readdir(dir)) {
            const long number = number_of(entry->d_name);
            if (number > highest) highest = number;
        }
        ::closedir(dir);
        return highest;
    }

    // The number in a name of these files, or 0.
    long number_of(const std::string& name) const {
        for (const std::string& suffix : suffixes_) {
            if (name.size() <= prefix_.size() + suffix.size() || !name.starts_with(prefix_) ||
                !name.ends_with(suffix)) {
                continue;
            }
            const std::string digits =
                name.substr(prefix_.size(), name.size() - prefix_.size() - suffix.size());
            if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) {
                return 0;
            }
            return std::stol(digits);
        }
        return 0;
    }

    std::string folder_;
    std::string prefix_;
    std::vector<std::string> suffixes_;
};

constexpr const char* raw_suffix = ".prn";
constexpr const char* pdf_suffix = ".pdf";

// One new file per job in a folder, made at the first job. With PDFs, every job is also kept
// drawn, as job-000001.pdf beside its job-000001.prn, the PDF drawn as the bytes come.
class FolderPrinter : public JobPrinter {
  public:
    FolderPrinter(std::string folder, bool with_pdfs)
        : files_(std::move(folder), "job-", {raw_suffix, pdf_suffix}), with_pdfs_(with_pdfs) {}
    ~FolderPrinter() override { end_job(); }

    void write(std::string_view bytes) override {
        JobPrinter::write(bytes);
        if (pdf_) pdf_->feed(bytes);
    }

    // A PDF that can no longer be whole shows at once, not only at the job's end.
    bool ok() const override { return JobPrinter::ok() && !(pdf_ && pdf_->failed()); }

  private:
    int open_job() override {
        ::mkdir(files_.folder().c_str(), 0777);
        const int fd = files_.create_next(number_);
        if (fd >= 0 && with_pdfs_)
            pdf_ = std::make_unique<PdfFile>(files_.folder(), files_.prefix());
        return fd;
    }

    bool finish_job(int fd) override {
        const std::unique_ptr<PdfFile> pdf = std::move(pdf_);
        if (::close(fd) != 0) return false;
        if (!pdf || job_failed()) return true;
        return pdf->finish() && pdf->name(files_.path(number_, pdf_suffix), false);
    }

    NumberedFiles files_;
    bool with_pdfs_;
    long number_ = 0;
    std::unique_ptr<PdfFile> pdf_;  // of the job in progress
};

// Each job drawn, as its bytes come, into a new PDF beside the named one: bills.pdf stands for
// bills-000001.pdf, bills-000002.pdf, ..., the number taken when the job ends.
class PdfPrinter : public Printer {
  public:
    explicit PdfPrinter(const std::filesystem::path& path)
        : files_(path.parent_path().empty() ? "." : path.parent_path().string(),
                 path.stem().string() + "-", {path.extension().string()}) {}
    ~PdfPrinter() override { end_job(); }

    void write(std::string_view bytes) override {
        if (bytes.empty()) return;
        if (!pdf_) pdf_ = std::make_unique<PdfFile>(files_.folder(), files_.prefix());
        pdf_->feed(bytes);
    }

    void end_job() override {
        const std::unique_ptr<PdfFile> pdf = std::move(pdf_);
        if (pdf && !(pdf->finish() && files_.name_next(*pdf))) ok_ = false;
    }

    bool ok() const override { return ok_ && !(pdf_ && pdf_->failed()); }

  private:
    NumberedFiles files_;
    std::unique_ptr<PdfFile> pdf_;  // of the job in progress
    bool ok_ = true;
};

std::vector<std::string> split_at_blanks(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// Each job piped to a program started with an argument vector, never through a shell. Its
// output is discarded so it cannot scribble over the screen; it must end with status 0.
class CommandPrinter : public JobPrinter {
  public:
    explicit CommandPrinter(const std::string& command) : words_(split_at_blanks(command)) {}
    ~CommandPrinter() override { end_job(); }

  private:
    int open_job() override {
        if (words_.empty()) return -1;
        std::vector<char*> argv;
        for (std::string& word : words_) argv.push_back(word.data());
        argv.push_back(nullptr);
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return -1;
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        pid_ = null < 0 ? -1 : ::fork();
        if (pid_ == 0) {
            ::dup2(ends[0], STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::close_range(3, ~0U, 0);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(ends[0]);
        if (null >= 0) ::close(null);
        if (pid_ < 0) {
            ::close(ends[1]);
            return -1;
        }
        return ends[1];
    }

    bool finish_job(int fd) override {
        ::close(fd);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0) {
            if (errno != EINTR) return false;
        }
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    std::vector<std::string> words_;
    pid_t pid_ = -1;
};

bool is_directory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::unique_ptr<Printer> make_printer_from_environment(const std::string& start_folder) {
    const char* setting = std::getenv("VARN_PRINTER");
    const std::string value = setting == nullptr ? "" : setting;
    if (value.empty()) return std::make_unique<FolderPrinter>(start_folder + "/PRINT", true);
    if (value[0] == '|') return std::make_unique<CommandPrinter>(value.substr(1));
    const std::string path = value[0] == '/' ? value : start_folder + "/" + value;
    if (path.back() == '/' || is_directory(path))
        return std::make_unique<FolderPrinter>(path, false);
    if (same_text(std::filesystem::path(path).extension().string(), pdf_suffix))
        return std::make_unique<PdfPrinter>(path);
    return std::make_unique<FilePrinter>(path);
}

void GatheringPrinter::write(std::string_view bytes) {
    gathered_.append(bytes);
    if (gathered_.size() >= block_size) pass_on();
}

void GatheringPrinter::end_job() {
    pass_on();
    printer_.end_job();
}

void GatheringPrinter::pass_on() {
    if (gathered_.empty()) return;
    printer_.write(gathered_);
    gathered_.clear();
}

void CapturePrinter::write(std::string_view bytes) {
    if (bytes.empty()) return;
    current_.append(bytes);
    open_ = true;
}

void CapturePrinter::end_job() {
    if (open_) done_.push_back(current_);
    current_.clear();
    open_ = false;
}

std::vector<std::string> CapturePrinter::jobs() const {
    std::vector<std::string> all = done_;
    if (open_) all.push_back(current_);
    return all;
}

std::string CapturePrinter::all_bytes() const {
    std::string bytes;
    for (const std::string& job : jobs()) bytes += job;
    return bytes;
}

}  // namespace varn

// SORT of an input of any size: pieces sorted in memory into runs, runs merged.
#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/dos_names.h"
#include "platform/dos_sort.h"

namespace varn {
namespace {

constexpr std::size_t read_piece = std::size_t{1} << 20;

std::string run_name(const std::string& work_name, std::size_t number) {
    return work_name + ".$" + std::to_string(number);
}

// Lies beside the runs from before the first is made until the last is removed, so that only a
// sort stopped on the way costs the next one a listing of the folder.
std::string marker_name(const std::string& work_name) {
    return run_name(work_name, 0);
}

// Whether a folder entry is a run of work_name, or its marker: its name, ".$" and digits.
bool is_run_of(const std::string& entry, const std::string& work_leaf) {
    if (entry.size() <= work_leaf.size() + 2 ||
        !same_text(entry.substr(0, work_leaf.size()), work_leaf))
        return false;
    const std::string_view rest = std::string_view(entry).substr(work_leaf.size());
    return rest.starts_with(".$") &&
           std::all_of(rest.begin() + 2, rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The marker goes last, and stays when a run could not be removed, so a later sort tries again.
void remove_stale_runs(FileServices& files, const std::string& work_name) {
    const std::string marker = marker_name(work_name);
    if (!files.exists(marker)) return;
    const auto [folder, leaf] = split_folder(work_name);
    bool removed = true;
    for (const DirectoryEntry& entry : files.list(work_name + ".$*")) {
        if (entry.is_directory || !is_run_of(entry.name, leaf) ||
            same_text(folder + entry.name, marker))
            continue;
        removed = files.remove(folder + entry.name) == 0 && removed;
    }
    if (removed) files.remove(marker);
}

// The runs of one sort, removed when it ends however it ends; the marker with them when they
// all are.
class Runs {
  public:
    Runs(FileServices& files, std::string work_name)
        : files_(files), work_name_(std::move(work_name)) {}
    ~Runs() {
        for (const std::string& name : made_) remove(name);
        if (marked_ && !left_behind_) files_.remove(marker_name(work_name_));
    }
    Runs(const Runs&) = delete;
    Runs& operator=(const Runs&) = delete;

    // A new run to write; nullptr when it cannot be made.
    std::unique_ptr<File> make(std::string& name) {
        if (!marked_) {
            const std::unique_ptr<File> marker =
                files_.open(marker_name(work_name_), OpenMode::create);
            if (marker == nullptr || marker->close() != 0) return nullptr;
            marked_ = true;
        }
        name = run_name(work_name_, numbered_++);
        made_.push_back(name);
        return files_.open(name, OpenMode::create);
    }
    void drop(const std::string& name) {
        remove(name);
        std::erase(made_, name);
    }

  private:
    void remove(const std::string& name) { left_behind_ |= files_.remove(name) != 0; }

    FileServices& files_;
    std::string work_name_;
    bool marked_ = false;
    bool left_behind_ = false;  // a run that could not be removed
    std::size_t numbered_ = 1;
    std::vector<std::string> made_;  // those not yet dropped
};

// Writes a run through a buffer; false at the end when any write failed.
class RunWriter {
  public:
    explicit RunWriter(std::unique_ptr<File> file)
        : file_(std::move(file)), writes_(file_.get(), read_piece) {}

    void write(std::string_view bytes) { writes_.write(bytes); }
    bool finish() { return writes_.flush() && file_->close() == 0; }

  private:
    std::unique_ptr<File> file_;
    GatheredWrites writes_;
};

// Reads the lines of a run, each with its line end, as a run has them all.
class RunReader {
  public:
    RunReader(std::unique_ptr<File> file, std::size_t buffer_size)
        : file_(std::move(file)), buffer_size_(buffer_size) {}

    // The next line, valid until the next call; false at the end of the run or on a failure.
    bool next(std::string_view& line) {
        for (;;) {
            const std::size_t lf = buffer_.find('\n', start_);
            if (lf != std::string::npos) {
                line = std::string_view(buffer_).substr(start_, lf + 1 - start_);
                start_ = lf + 1;
                return true;
            }
            if (!fill()) return false;
        }
    }
    bool failed() const { return failed_; }

  private:
    bool fill() {
        if (file_ == nullptr) {
            failed_ = true;
            return false;
        }
        buffer_.erase(0, start_);
        start_ = 0;
        const std::size_t used = buffer_.size();
        buffer_.resize(used + std::max(buffer_size_, used));
        const long got = file_->read(buffer_.data() + used, buffer_.size() - used);
        buffer_.resize(used + static_cast<std::size_t>(std::max(got, 0L)));
        if (got < 0) failed_ = true;
        return got > 0;
    }

    std::unique_ptr<File> file_;
    std::size_t buffer_size_;
    std::string buffer_;
    std::size_t start_ = 0;
    bool failed_ = false;
};

// Merges the runs into out; of equal keys the earlier run's line comes first, so the merge
// keeps the input order. false when a run could not be read.
bool merge(FileServices& files, const std::vector<std::string>& names, std::size_t column,
           std::size_t buffer_size, const std::function<void(std::string_view)>& out) {
    std::vector<RunReader> readers;
    std::vector<std::string_view> heads(names.size());
    std::vector<std::size_t> live;
    for (std::size_t i = 0; i < names.size(); ++i) {
        readers.emplace_back(files.open(names[i], OpenMode::read), buffer_size);
        if (readers[i].next(heads[i])) live.push_back(i);
    }
    while (!live.empty()) {
        std::size_t first = 0;
        for (std::size_t at = 1; at < live.size(); ++at) {
            if (compare_sort_keys(sort_key(heads[live[at]], column),
                                  sort_key(heads[live[first]], column)) < 0)
                first = at;
        }
        const std::size_t run = live[first];
        out(heads[run]);
        if (!readers[run].next(heads[run])) live.erase(live.begin() + static_cast<long>(first));
    }
    return std::none_of(readers.begin(), readers.end(),
                        [](const RunReader& reader) { return reader.failed(); });
}

using SortText = std::vector<char>;

std::string_view view(const SortText& text) {
    return {text.data(), text.size()};
}

// Reads on until text holds `memory` bytes or the input ends; false on a read failure. A read
// stays within what the text has reserved while there is room, so that the read that finds the
// end of the input does not make the text grow; a read that gives less than it asked for has
// found the end.
bool fill(File& input, SortText& text, std::size_t memory, bool& at_end) {
    while (!at_end && text.size() < memory) {
        const std::size_t used = text.size();
        const std::size_t room = text.capacity() > used ? text.capacity() - used : read_piece;
        const std::size_t asked = std::min({read_piece, memory - used, room});
        text.resize(used + asked);
        const long got = input.read(text.data() + used, asked);
        text.resize(used + static_cast<std::size_t>(std::max(got, 0L)));
        if (got < 0) return false;
        at_end = static_cast<std::size_t>(got) < asked;
    }
    return true;
}

}  // namespace

SortResult sort_file(FileServices& files, File& input, std::size_t column,
                     const std::string& work_name, const SortLimits& limits,
                     const std::function<void(std::string_view)>& out) {
    remove_stale_runs(files, work_name);
    const std::size_t memory = std::min(limits.memory, longest_sort_text);
    const long size = input.size();
    if (size < 0 || input.seek(0, Whence::start) != 0) return SortResult::unreadable;
    SortText text;
    text.reserve(std::min(memory, static_cast<std::size_t>(size) + 1));
    bool at_end = false;
    if (!fill(input, text, memory, at_end)) return SortResult::unreadable;
    LineStarts starts;
    std::size_t length = find_sortable_lines(view(text), at_end, memory, starts);
    if (at_end && length == text.size()) {
        sort_lines(view(text), starts, column, out);
        return SortResult::sorted;
    }

    Runs runs(files, work_name);
    std::vector<std::string> names;
    while (!text.empty()) {
        if (length == 0) return SortResult::no_memory;
        RunWriter writer(runs.make(names.emplace_back()));
        sort_lines(view(text).substr(0, length), starts, column,
                   [&writer](std::string_view piece) { writer.write(piece); });
        if (!writer.finish()) return SortResult::no_disk_space;
        text.erase(text.begin(), text.begin() + static_cast<long>(length));
        if (!fill(input, text, memory, at_end)) return SortResult::unreadable;
        length = find_sortable_lines(view(text), at_end, memory, starts);
    }
    text = SortText();
    starts = LineStarts();

    const std::size_t fan_in = std::max<std::size_t>(limits.runs_merged, 2);
    const std::size_t buffer_size = std::max<std::size_t>(memory / (2 * fan_in), 1);
    while (names.size() > fan_in) {
        std::vector<std::string> merged;
        for (std::size_t first = 0; first < names.size(); first += fan_in) {
            const std::vector<std::string> group(
                names.begin() + static_cast<long>(first),
                names.begin() + static_cast<long>(std::min(first + fan_in, names.size())));
            RunWriter writer(runs.make(merged.emplace_back()));
            const bool read = merge(files, group, column, buffer_size,
                                    [&writer](std::string_view line) { writer.write(line); });
            const bool written = writer.finish();
            if (!read) return SortResult::unreadable;
            if (!written) return SortResult::no_disk_space;
            for (const std::string& name : group) runs.drop(name);
        }
        names.swap(merged);
    }
    return merge(files, names, column, buffer_size, out) ? SortResult::sorted
                                                         : SortResult::unreadable;
}

}  // namespace varn

/*
 * Serves lines out of one chunk of the file, which fill replaces when it is used up; a line may
 * span several chunks. chunk_start_ + next_ is the offset of the next byte at all times, and seek
 * and fill both keep it so.
 */
#include "screen/line_reader.h"

#include <algorithm>

namespace varn {
namespace {

constexpr std::size_t chunk_size = 64 * 1024;

}  // namespace

// At least one byte per line, since with a limit of 0 read_line would report the end at once.
LineReader::LineReader(std::unique_ptr<File> file, std::size_t buffer_size)
    : file_(std::move(file)),
      longest_line_(buffer_size > 1 ? buffer_size - 1 : 1),
      chunk_(chunk_size) {}

bool LineReader::read_line(std::string& line) {
    line.clear();
    while (line.size() < longest_line_) {
        if (next_ == chunk_length_ && !fill()) break;
        const std::size_t room = std::min(longest_line_ - line.size(), chunk_length_ - next_);
        const auto begin = chunk_.begin() + static_cast<std::ptrdiff_t>(next_);
        const auto stop = std::find(begin, begin + static_cast<std::ptrdiff_t>(room), '\n');
        const bool ends = stop != begin + static_cast<std::ptrdiff_t>(room);
        const auto end = ends ? stop + 1 : stop;
        line.append(begin, end);
        next_ += static_cast<std::size_t>(end - begin);
        if (ends) break;
    }
    return !line.empty();
}

bool LineReader::seek(long offset) {
    // Pages are read again and again close together; stay in the chunk when the offset is in it.
    if (chunk_length_ > 0 && offset >= chunk_start_ &&
        offset <= chunk_start_ + static_cast<long>(chunk_length_)) {
        // An offset just past the chunk is accepted too; the next read then fills from there.
        next_ = static_cast<std::size_t>(offset - chunk_start_);
        return true;
    }
    if (offset < 0 || file_->seek(offset, Whence::start) != offset) return false;
    chunk_start_ = offset;
    chunk_length_ = 0;
    next_ = 0;
    return true;
}

bool LineReader::fill() {
    const long got = file_->read(chunk_.data(), chunk_.size());
    // Moved on by the old length before that is replaced, so position() does not change.
    chunk_start_ += static_cast<long>(chunk_length_);
    chunk_length_ = got > 0 ? static_cast<std::size_t>(got) : 0;
    next_ = 0;
    return chunk_length_ > 0;
}

}  // namespace varn

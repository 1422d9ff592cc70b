/*
 * Keeps the bytes and one position, which reading, writing and seeking share as they would on a
 * disk file. The position may lie past the end: a read there gives nothing, and a write fills the
 * gap with zeros.
 */
#pragma once
// A file held in memory, for the readers that take an open file.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/file_services.h"

namespace varn {

class MemoryFile : public File {
  public:
    explicit MemoryFile(std::string bytes) : bytes_(std::move(bytes)) {}

    long read(void* buffer, std::size_t count) override {
        // Clamping the position first keeps the subtraction below from wrapping. With 10 bytes,
        // the position at 8 and a count of 5, 2 bytes are copied and the position becomes 10.
        const std::size_t from = std::min(position_, bytes_.size());
        const std::size_t taken = std::min(count, bytes_.size() - from);
        std::memcpy(buffer, bytes_.data() + from, taken);
        position_ = from + taken;
        return static_cast<long>(taken);
    }
    long write(const void* buffer, std::size_t count) override {
        if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
        std::memcpy(bytes_.data() + position_, buffer, count);
        position_ += count;
        return static_cast<long>(count);
    }
    long seek(long offset, Whence whence) override {
        const long base = whence == Whence::start     ? 0
                          : whence == Whence::current ? static_cast<long>(position_)
                                                      : static_cast<long>(bytes_.size());
        // A target before the first byte is refused and the position stays; one past the end is
        // accepted.
        if (offset < -base) return -1;
        position_ = static_cast<std::size_t>(base + offset);
        return static_cast<long>(position_);
    }
    // Moves the position to the end, so a reader seeks back before it reads.
    long size() override { return seek(0, Whence::end); }
    int truncate(long length) override {
        bytes_.resize(static_cast<std::size_t>(length));
        return 0;
    }
    int flush() override { return 0; }
    int close() override { return 0; }
    FileStatus status() const override { return FileStatus::ok; }

  private:
    std::string bytes_;
    std::size_t position_ = 0;
};

}  // namespace varn

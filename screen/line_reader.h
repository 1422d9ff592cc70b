#pragma once
// Reads a binary file line by line as C's fgets does with a buffer of a given size: a line is
// the bytes up to and including the next LF, at most buffer_size - 1 of them; the rest of a
// longer line comes back as the next line. Bytes are kept as they are (CR, NUL and all).
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_services.h"

namespace varn {

class LineReader {
  public:
    LineReader(std::unique_ptr<File> file, std::size_t buffer_size);

    // false at the end of the file with nothing read; a read failure counts as the end.
    bool read_line(std::string& line);
    // The file offset of the next byte read_line takes.
    long position() const { return chunk_start_ + static_cast<long>(next_); }
    bool seek(long offset);  // false when the file cannot be positioned there

  private:
    bool fill();  // reads the next chunk; false at the end

    std::unique_ptr<File> file_;
    std::size_t longest_line_;
    std::vector<char> chunk_;
    long chunk_start_ = 0;          // file offset of chunk_[0]
    std::size_t chunk_length_ = 0;  // bytes of chunk_ holding file data
    std::size_t next_ = 0;          // index of the next byte to take
};

}  // namespace varn

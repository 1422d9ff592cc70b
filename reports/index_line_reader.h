#pragma once
// The whole 76-byte lines of an open index file (CUSTINDX.DAT, SORTOUT.DAT and the lists split
// from it), read in blocks. Reading ends at the end of the file, at a failed read, and before an
// incomplete last line.
#include <array>
#include <cstddef>
#include <cstdint>

#include "customers/index_line.h"
#include "platform/file_services.h"

namespace varn {

class IndexLineReader {
  public:
    explicit IndexLineReader(File& file) : file_(file) {}
    IndexLineReader(const IndexLineReader&) = delete;
    IndexLineReader& operator=(const IndexLineReader&) = delete;

    // The next whole line, valid until the next call; nullptr once reading has ended.
    const std::uint8_t* next();

  private:
    static constexpr std::size_t block_lines = 256;
    File& file_;
    std::array<std::uint8_t, block_lines * kIndexLineSize> block_{};
    std::size_t filled_ = 0;
    std::size_t used_ = 0;
    bool ended_ = false;
};

}  // namespace varn

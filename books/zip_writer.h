#pragma once
// A zip archive written as a stream, through the file services under a temporary name that
// finish() renames into place: each entry's deflated bytes go out as they come, its CRC-32 and
// sizes follow it in a data descriptor, and the central directory ends the archive. No ZIP64: an
// archive whose offsets or sizes pass 4 GiB is refused, not written wrong.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_services.h"

struct z_stream_s;

namespace varn {

// One entry's bytes deflated as they come, raw as the archive holds them.
class Deflater {
  public:
    Deflater();
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Deflates the bytes, the last of the entry when last; what came out is in out() until
    // take_out(). False once deflating failed.
    bool add(std::string_view bytes, bool last = false);
    std::string_view out() const { return {out_.data(), used_}; }
    void take_out() { used_ = 0; }

    std::uint32_t crc() const { return crc_; }
    std::uint64_t size() const { return size_; }

  private:
    std::unique_ptr<z_stream_s> stream_;
    std::string out_;
    std::size_t used_ = 0;
    std::uint32_t crc_ = 0;
    std::uint64_t size_ = 0;
    bool good_ = false;
};

class ZipWriter {
  public:
    ZipWriter(FileServices& files, std::string dos_name);
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // One entry at a time: begin, its deflated bytes in order, end with what was deflated.
    void begin(std::string_view name);
    void write(std::string_view deflated);
    void end(const Deflater& deflater);
    // The central directory after the last entry, and the archive renamed into place; false
    // when any step failed, and then nothing is left of it.
    bool finish();
    // Nothing is left of the archive.
    void abandon() { out_.reset(); }
    bool good() const { return good_ && out_ != nullptr && out_->good(); }

  private:
    struct Entry {
        std::string name;
        std::uint32_t crc = 0;
        std::uint64_t packed = 0;
        std::uint64_t size = 0;
        std::uint64_t offset = 0;
    };

    void put(std::string_view bytes);

    std::unique_ptr<FileReplacement> out_;
    std::vector<Entry> entries_;
    std::uint64_t offset_ = 0;
    bool good_ = true;
};

}  // namespace varn

/*
 * Turns bytes into raw deflate data and frames them as the entries of a zip archive. For each
 * entry the caller runs begin, write and end, and hands end the Deflater that made the bytes, for
 * their CRC and full size. put sends everything to the output and counts it in offset_, from which
 * each entry gets its place in the directory that finish writes. Failures are kept in good_, and
 * finish commits the file only when there were none.
 */
#include "books/zip_writer.h"

#include <zlib.h>

namespace varn {

namespace {

constexpr std::uint32_t local_signature = 0x04034b50;
constexpr std::uint32_t descriptor_signature = 0x08074b50;
constexpr std::uint32_t central_signature = 0x02014b50;
constexpr std::uint32_t end_signature = 0x06054b50;
constexpr std::uint16_t version = 20;  // 2.0: deflate and data descriptors
constexpr std::uint16_t sizes_after = 0x0008;
constexpr std::uint16_t deflated = 8;
constexpr std::uint16_t first_of_1980 = (1 << 5) | 1;  // the DOS date of 1 January 1980
constexpr std::uint64_t largest = 0xFFFFFFFF;

// Little-endian fields of a header.
struct Fields {
    Fields& u16(std::uint16_t value) {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>(value >> 8);
        return *this;
    }
    // Lowest byte first: 0x04034b50 goes out as 50 4b 03 04. Bits above the 32nd are dropped,
    // which is why end and finish check the ranges.
    Fields& u32(std::uint64_t value) {
        for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(value >> shift);
        return *this;
    }
    std::string bytes;
};

}  // namespace

Deflater::Deflater() : stream_(std::make_unique<z_stream_s>()) {
    // Negative window bits give raw deflate data, without the zlib header and checksum, as zip
    // entries need.
    good_ = deflateInit2(stream_.get(), Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8,
                         Z_DEFAULT_STRATEGY) == Z_OK;
}

Deflater::~Deflater() {
    if (good_) deflateEnd(stream_.get());
}

bool Deflater::add(std::string_view bytes, bool last) {
    if (!good_) return false;
    crc_ = static_cast<std::uint32_t>(
        crc32_z(crc_, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
    size_ += bytes.size();
    z_stream& stream = *stream_;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    const int flush = last ? Z_FINISH : Z_NO_FLUSH;
    for (;;) {
        const std::size_t room = deflateBound(&stream, stream.avail_in) + 64;
        if (out_.size() - used_ < room) out_.resize(used_ + room);
        stream.next_out = reinterpret_cast<Bytef*>(out_.data() + used_);
        stream.avail_out = static_cast<uInt>(out_.size() - used_);
        const int done = ::deflate(&stream, flush);
        used_ = out_.size() - stream.avail_out;
        // Without last it is enough that the input is consumed, though zlib may keep some for a
        // later call. With last the stream must reach its end; Z_OK before that sends the loop
        // round with more room.
        if (last ? done == Z_STREAM_END : stream.avail_in == 0) return true;
        if (done != Z_OK) break;
    }
    good_ = false;
    return false;
}

ZipWriter::ZipWriter(FileServices& files, std::string dos_name)
    : out_(std::make_unique<FileReplacement>(files, std::move(dos_name))) {}

void ZipWriter::begin(std::string_view name) {
    entries_.push_back({.name = std::string(name), .offset = offset_});
    Fields head;
    // The CRC and sizes are not known yet and stay zero here. The fixed fields take 30 bytes, so
    // with a name of 13 characters the data begins 43 bytes after the entry's offset.
    head.u32(local_signature).u16(version).u16(sizes_after).u16(deflated).u16(0);
    head.u16(first_of_1980).u32(0).u32(0).u32(0);
    head.u16(static_cast<std::uint16_t>(name.size())).u16(0);
    put(head.bytes);
    put(name);
}

void ZipWriter::write(std::string_view deflated) {
    put(deflated);
    entries_.back().packed += deflated.size();
}

void ZipWriter::end(const Deflater& deflater) {
    Entry& entry = entries_.back();
    entry.crc = deflater.crc();
    entry.size = deflater.size();
    if (entry.size > largest || entry.packed > largest) good_ = false;
    put(Fields().u32(descriptor_signature).u32(entry.crc).u32(entry.packed).u32(entry.size).bytes);
}

bool ZipWriter::finish() {
    const std::uint64_t directory = offset_;
    for (const Entry& entry : entries_) {
        Fields head;
        head.u32(central_signature).u16(version).u16(version).u16(sizes_after).u16(deflated);
        head.u16(0).u16(first_of_1980).u32(entry.crc).u32(entry.packed).u32(entry.size);
        head.u16(static_cast<std::uint16_t>(entry.name.size())).u16(0).u16(0).u16(0).u16(0);
        head.u32(0).u32(entry.offset);
        put(head.bytes);
        put(entry.name);
    }
    const std::uint64_t directory_size = offset_ - directory;
    // offset_ is now past the directory, so this one test covers the directory's start and the
    // offsets of all entries.
    if (offset_ > largest || entries_.size() > 0xFFFF) good_ = false;
    const auto count = static_cast<std::uint16_t>(entries_.size());
    Fields end;
    end.u32(end_signature).u16(0).u16(0).u16(count).u16(count);
    end.u32(directory_size).u32(directory).u16(0);
    put(end.bytes);
    const bool whole = good() && out_->commit() == 0;
    out_.reset();
    return whole;
}

void ZipWriter::put(std::string_view bytes) {
    if (out_ != nullptr) out_->write(bytes);
    offset_ += bytes.size();
}

}  // namespace varn

#pragma once
// A file read in order a piece ahead of its reader, by a second thread, so that the reader
// does not wait for its reads.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "platform/file_services.h"

namespace varn {

// A piece of a file read ahead: the bytes read, just after `room` bytes the reader may fill.
struct PieceRead {
    std::span<std::uint8_t> room;
    std::span<const std::uint8_t> bytes;
    bool failed = false;  // the file could not be read there at an offset
};

// Reads file from offset on in pieces of piece_size bytes, at offsets (File::read_at), on a
// thread of its own, one piece ahead of take, which is handed each piece in order on the calling
// thread and returns false to stop. The piece handed before stays as it was while take has the
// next one, so that take may carry bytes over from it into the room before that one. The last
// piece handed is empty at the end of the file, or failed; where no second thread can be had,
// the first one is failed.
void read_ahead(File& file, long offset, std::size_t piece_size, std::size_t room,
                const std::function<bool(const PieceRead&)>& take);

}  // namespace varn

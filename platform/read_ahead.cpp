#include "platform/read_ahead.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <memory>

#include "platform/work_team.h"

namespace varn {
namespace {

// The piece taken, the one before it and the one being read.
constexpr std::size_t slots = 3;
// What the count of pieces taken is set to when the taker stops.
constexpr std::size_t stopped = ~std::size_t{0};

}  // namespace

void read_ahead(File& file, long offset, std::size_t piece_size, std::size_t room,
                const std::function<bool(const PieceRead&)>& take) {
    WorkTeam team(2);
    if (team.size() < 2) {
        take({.room = {}, .bytes = {}, .failed = true});
        return;
    }
    const std::size_t slot_size = room + piece_size;
    const auto memory = std::make_unique_for_overwrite<std::uint8_t[]>(slots * slot_size);
    const auto slot = [&](std::size_t piece) { return memory.get() + piece % slots * slot_size; };
    std::array<long, slots> got{};
    std::atomic<std::size_t> read{0};   // pieces read
    std::atomic<std::size_t> taken{0};  // pieces whose slots may be read into again
    std::exception_ptr failure;
    const auto read_all = [&] {
        for (std::size_t piece = 0;; ++piece) {
            std::size_t free = taken.load(std::memory_order_acquire);
            while (free != stopped && piece >= free + slots) free = wait_for_change(taken, free);
            if (free == stopped) return;
            const long bytes = file.read_at(slot(piece) + room, piece_size, offset);
            got[piece % slots] = bytes;
            offset += std::max(bytes, 0L);
            read.store(piece + 1, std::memory_order_release);
            read.notify_one();
            if (bytes <= 0) return;
        }
    };
    const auto take_all = [&] {
        for (std::size_t piece = 0;; ++piece) {
            for (std::size_t done = read.load(std::memory_order_acquire); done <= piece;) {
                done = wait_for_change(read, done);
            }
            // The slot of the piece two before this one is free: only the last is kept.
            if (piece >= 2) {
                taken.store(piece - 1, std::memory_order_release);
                taken.notify_one();
            }
            const long bytes = got[piece % slots];
            const PieceRead handed{
                .room = {slot(piece), room},
                .bytes = {slot(piece) + room, static_cast<std::size_t>(std::max(bytes, 0L))},
                .failed = bytes < 0};
            bool more = false;
            try {
                more = take(handed) && bytes > 0;
            } catch (...) {
                failure = std::current_exception();
            }
            if (!more) {
                taken.store(stopped, std::memory_order_release);
                taken.notify_one();
                return;
            }
        }
    };
    team.run([&](std::size_t member) {
        if (member == 0) take_all();
        if (member == 1) read_all();
    });
    if (failure) std::rethrow_exception(failure);
}

}  // namespace varn

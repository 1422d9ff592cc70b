#include "platform/work_team.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace varn {
namespace {

// Beyond this many, waking the threads and the memory they share cost more than they gain.
// Each piece of work waits for its slowest member: on a shared machine, whose cores the team
// does not have to itself, eight were slower than four more often than not, and hardly faster
// when the cores were free.
constexpr std::size_t most_members = 4;
// How long a member waits awake for the next piece before it sleeps.
constexpr auto awake = std::chrono::milliseconds(2);
constexpr std::uint64_t ending = ~std::uint64_t{0};

std::size_t team_size(std::size_t wanted) {
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::max<std::size_t>(1, std::min({wanted, cores, most_members}));
}

// Waits until value is no longer `old`: awake for a while, then asleep.
template <typename T>
T wait_for_change(const std::atomic<T>& value, T old) {
    const auto until = std::chrono::steady_clock::now() + awake;
    for (int tries = 0;; ++tries) {
        const T now = value.load(std::memory_order_acquire);
        if (now != old) return now;
        if (tries % 64 == 0 && std::chrono::steady_clock::now() > until) break;
        std::this_thread::yield();
    }
    value.wait(old, std::memory_order_acquire);
    return value.load(std::memory_order_acquire);
}

}  // namespace

WorkTeam::WorkTeam(std::size_t wanted) {
    const std::size_t size = team_size(wanted);
    members_.reserve(size - 1);
    try {
        for (std::size_t member = 1; member < size; ++member) {
            members_.emplace_back(&WorkTeam::serve, this, member);
        }
    } catch (const std::system_error&) {
        // Too many threads in the system: the team does with those it has.
    }
}

WorkTeam::~WorkTeam() {
    piece_.store(ending, std::memory_order_release);
    piece_.notify_all();
}

void WorkTeam::run(const std::function<void(std::size_t)>& share) {
    share_ = &share;
    done_.store(0, std::memory_order_relaxed);
    piece_.fetch_add(1, std::memory_order_release);
    piece_.notify_all();
    share(0);
    for (std::size_t done = 0; done < members_.size();) {
        done = wait_for_change(done_, done);
    }
}

void WorkTeam::serve(std::size_t member) {
    for (std::uint64_t piece = 0;;) {
        piece = wait_for_change(piece_, piece);
        if (piece == ending) return;
        (*share_)(member);
        done_.fetch_add(1, std::memory_order_acq_rel);
        done_.notify_one();
    }
}

}  // namespace varn

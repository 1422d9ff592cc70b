#include "platform/work_team.h"

#include <algorithm>
#include <system_error>

namespace varn {
namespace {

// Beyond this many, waking the threads and the memory they share cost more than they gain: on
// a shared machine, whose cores the team does not have to itself, eight were slower than four
// more often than not, and hardly faster when the cores were free.
constexpr std::size_t most_members = 4;
constexpr std::uint64_t ending = ~std::uint64_t{0};
// The pieces are numbered in 31 bits, so that no claim is ever `ending`.
constexpr std::uint64_t last_piece = 0x7fffffff;

std::size_t team_size(std::size_t wanted) {
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::max<std::size_t>(1, std::min({wanted, cores, most_members}));
}

}  // namespace

WorkTeam::WorkTeam(std::size_t wanted) {
    const std::size_t size = team_size(wanted);
    members_.reserve(size - 1);
    try {
        for (std::size_t member = 1; member < size; ++member) {
            members_.emplace_back(&WorkTeam::serve, this);
        }
    } catch (const std::system_error&) {
        // Too many threads in the system: the team does with those it has.
    }
}

WorkTeam::~WorkTeam() {
    claim_.store(ending, std::memory_order_release);
    claim_.notify_all();
}

void WorkTeam::run(std::size_t parts, const std::function<void(std::size_t)>& share) {
    if (parts == 0) return;
    share_ = &share;
    done_.store(0, std::memory_order_relaxed);
    const std::uint64_t piece = ((claim_.load(std::memory_order_relaxed) >> 32) + 1) & last_piece;
    const std::uint64_t claim = piece << 32 | parts;
    claim_.store(claim, std::memory_order_release);
    claim_.notify_all();
    take_parts(claim);
    for (std::size_t done = done_.load(std::memory_order_acquire); done < parts;) {
        done = wait_for_change(done_, done);
    }
}

std::uint64_t WorkTeam::take_parts(std::uint64_t claim) {
    for (;;) {
        const std::size_t next = claim >> 16 & largest_run;
        const std::size_t parts = claim & largest_run;
        if (next >= parts) return claim;
        if (claim_.compare_exchange_weak(claim, claim + (std::uint64_t{1} << 16),
                                         std::memory_order_acq_rel, std::memory_order_acquire)) {
            (*share_)(next);
            if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == parts) done_.notify_one();
            claim = claim_.load(std::memory_order_acquire);
        }
    }
}

void WorkTeam::serve() {
    for (std::uint64_t seen = 0;;) {
        seen = wait_for_change(claim_, seen);
        if (seen == ending) return;
        seen = take_parts(seen);
        if (seen == ending) return;
    }
}

KeptTeam::KeptTeam(std::size_t wanted) {
    static std::mutex kept_in_use;
    if (wanted >= 2 && team_size(wanted) >= 2) {
        use_ = std::unique_lock(kept_in_use, std::try_to_lock);
        if (use_.owns_lock()) {
            static WorkTeam kept(most_members);
            team_ = &kept;
            return;
        }
    }
    team_ = &own_.emplace(1);
}

}  // namespace varn

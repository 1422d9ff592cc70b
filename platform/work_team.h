#pragma once
// Work shared out over the processor's cores.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace varn {

// A pause in a wait that spins. On x86 it is the instruction made for it, which also tells a
// virtual machine's host that the core spins, so that it can run a core of the same machine
// that it has taken away, perhaps the one being waited for.
inline void spin_pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// Waits until value is no longer `old`, and returns it: awake for a while, then asleep, as
// waking a sleeping thread costs more than many a short wait, and on a shared machine its core
// may be slow to come back.
template <typename T>
T wait_for_change(const std::atomic<T>& value, T old) {
    constexpr auto awake = std::chrono::milliseconds(2);
    const auto until = std::chrono::steady_clock::now() + awake;
    for (int tries = 0;; ++tries) {
        const T now = value.load(std::memory_order_acquire);
        if (now != old) return now;
        if (tries % 64 == 0 && std::chrono::steady_clock::now() > until) break;
        spin_pause();
    }
    value.wait(old, std::memory_order_acquire);
    return value.load(std::memory_order_acquire);
}

// A few threads kept for the parts of one piece of work after another. A part is taken by
// whichever member comes for it first, the caller among them: on a shared machine a member's
// core can come late or be taken away, and the others then do its parts. Between pieces the
// members wait awake for a while before they sleep, as waking a sleeping thread costs more than
// many a part.
class WorkTeam {
  public:
    // Up to `wanted` members, the caller among them, but no more than the processor runs at
    // once, nor than a few; fewer where threads cannot be started.
    explicit WorkTeam(std::size_t wanted);
    ~WorkTeam();
    WorkTeam(const WorkTeam&) = delete;
    WorkTeam& operator=(const WorkTeam&) = delete;

    std::size_t size() const { return members_.size() + 1; }

    // How many parts a piece of work is cut into: a few for each member, so that those that
    // come share out the parts of one that does not.
    std::size_t parts() const { return parts_per_member * size(); }

    // Part `part` of `count` things cut evenly into parts(): from the first to before the
    // second.
    std::pair<std::size_t, std::size_t> part(std::size_t count, std::size_t part) const {
        return {count * part / parts(), count * (part + 1) / parts()};
    }

    // Runs share(0) to share(parts - 1), each once and in that order of taking, on the caller
    // and the members that come, and returns when all are done. A member that comes when the
    // parts are taken does none. The shares must not throw; at most largest_run parts.
    void run(std::size_t parts, const std::function<void(std::size_t)>& share);
    void run(const std::function<void(std::size_t)>& share) { run(parts(), share); }

    static constexpr std::size_t parts_per_member = 4;
    static constexpr std::size_t largest_run = 0xffff;

  private:
    void serve();
    // Takes and runs parts of the piece that `claim` tells of while any are left; returns the
    // claim last seen, which has none left.
    std::uint64_t take_parts(std::uint64_t claim);

    const std::function<void(std::size_t)>* share_ = nullptr;
    // The piece (its number from bit 32 on), the next part to take (bits 16 to 31) and how many
    // it has (bits 0 to 15); ~0 ends the team.
    std::atomic<std::uint64_t> claim_{0};
    std::atomic<std::size_t> done_{0};   // parts of the piece done
    std::vector<std::jthread> members_;  // last, so that they end before what they use
};

// The team for a piece of work that wants `wanted` members: the one the process keeps, when two
// or more are wanted and no other work has it, else a team of one, which runs every part on the
// caller. Starting a team's threads anew for each piece costs a fraction of a millisecond, and
// ending them waits for each one's core, which on a shared machine can come late.
class KeptTeam {
  public:
    explicit KeptTeam(std::size_t wanted);
    KeptTeam(const KeptTeam&) = delete;
    KeptTeam& operator=(const KeptTeam&) = delete;

    WorkTeam& operator*() { return *team_; }

  private:
    std::unique_lock<std::mutex> use_;  // of the kept team, while it is this one's
    std::optional<WorkTeam> own_;
    WorkTeam* team_ = nullptr;
};

}  // namespace varn

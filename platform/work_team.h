#pragma once
// Work shared out over the processor's cores.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace varn {

// A few threads kept for the shares of one piece of work after another. Between pieces they
// wait awake for a while before they sleep, as waking a sleeping thread costs more than many
// a share.
class WorkTeam {
  public:
    // Up to `wanted` members, the caller among them, but no more than the processor runs at
    // once, nor than a few; fewer where threads cannot be started.
    explicit WorkTeam(std::size_t wanted);
    ~WorkTeam();
    WorkTeam(const WorkTeam&) = delete;
    WorkTeam& operator=(const WorkTeam&) = delete;

    std::size_t size() const { return members_.size() + 1; }

    // The member's part of `count` things shared out evenly: from the first to before the
    // second.
    std::pair<std::size_t, std::size_t> part(std::size_t count, std::size_t member) const {
        return {count * member / size(), count * (member + 1) / size()};
    }

    // Runs share(0) to share(size() - 1) at the same time, share 0 on the caller, and returns
    // when all are done. The shares must not throw.
    void run(const std::function<void(std::size_t)>& share);

  private:
    void serve(std::size_t member);

    const std::function<void(std::size_t)>* share_ = nullptr;
    std::atomic<std::uint64_t> piece_{0};  // how many pieces were given out; ~0 ends the team
    std::atomic<std::size_t> done_{0};     // members done with the piece
    std::vector<std::jthread> members_;    // last, so that they end before what they use
};

}  // namespace varn

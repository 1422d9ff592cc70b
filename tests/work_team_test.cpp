#include "platform/work_team.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace varn {
namespace {

bool wait_until(const std::atomic<bool>& flag) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!flag && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    return flag;
}

// Piece after piece, each part runs once and all have run when run() returns, whether the
// members waited awake for the piece or had gone to sleep, and however many parts it has.
TEST(WorkTeamTest, RunsEveryPartOncePerPiece) {
    for (const std::size_t wanted : {0, 1, 2, 5}) {
        WorkTeam team(wanted);
        SCOPED_TRACE(wanted);
        ASSERT_GE(team.size(), 1u);
        ASSERT_LE(team.size(), std::max<std::size_t>(wanted, 1));
        for (int piece = 0; piece < 40; ++piece) {
            if (piece % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const std::size_t parts = piece % 3 == 0 ? team.parts() : piece % 7 + 1;
            std::vector<std::atomic<int>> runs(parts);
            team.run(parts, [&](std::size_t part) { ++runs[part]; });
            for (std::size_t part = 0; part < parts; ++part) {
                EXPECT_EQ(runs[part], 1) << "piece " << piece << ", part " << part;
            }
        }
    }
}

// The parts run at the same time: one can wait for another.
TEST(WorkTeamTest, PartsRunAtTheSameTime) {
    WorkTeam team(2);
    if (team.size() < 2) GTEST_SKIP() << "one core";
    std::atomic<bool> second_ran{false};
    bool first_saw_it = false;
    team.run(2, [&](std::size_t part) {
        if (part == 1) second_ran = true;
        if (part == 0) first_saw_it = wait_until(second_ran);
    });
    EXPECT_TRUE(first_saw_it);
}

// A part that is held up holds up no other: the rest of the team takes them all.
TEST(WorkTeamTest, TheOthersTakeThePartsOfOneHeldUp) {
    WorkTeam team(2);
    if (team.size() < 2) GTEST_SKIP() << "one core";
    const std::size_t parts = team.parts();
    std::atomic<bool> held{false};
    std::atomic<std::size_t> others{0};
    std::atomic<bool> others_done{false};
    bool all_others_ran = false;
    team.run(parts, [&](std::size_t) {
        if (!held.exchange(true)) {
            all_others_ran = wait_until(others_done);
            return;
        }
        if (++others == parts - 1) others_done = true;
    });
    EXPECT_TRUE(all_others_ran);
}

}  // namespace
}  // namespace varn

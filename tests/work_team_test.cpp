#include "platform/work_team.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace varn {
namespace {

// Piece after piece, each share runs once, whether the members waited awake for it or had gone
// to sleep.
TEST(WorkTeamTest, RunsEveryShareOncePerPiece) {
    for (const std::size_t wanted : {0, 1, 2, 5}) {
        WorkTeam team(wanted);
        SCOPED_TRACE(wanted);
        ASSERT_GE(team.size(), 1u);
        ASSERT_LE(team.size(), std::max<std::size_t>(wanted, 1));
        std::vector<std::atomic<int>> runs(team.size());
        for (int piece = 0; piece < 40; ++piece) {
            if (piece % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            team.run([&](std::size_t member) { ++runs[member]; });
        }
        for (const std::atomic<int>& count : runs) EXPECT_EQ(count, 40);
    }
}

// The shares run at the same time: one can wait for another.
TEST(WorkTeamTest, SharesRunAtTheSameTime) {
    WorkTeam team(2);
    if (team.size() < 2) GTEST_SKIP() << "one core";
    std::atomic<bool> second_ran{false};
    bool first_saw_it = false;
    team.run([&](std::size_t member) {
        if (member == 1) second_ran = true;
        if (member != 0) return;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!second_ran && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        first_saw_it = second_ran;
    });
    EXPECT_TRUE(first_saw_it);
}

}  // namespace
}  // namespace varn

/*
 * Checks that FolderLock gives a folder to one holder at a time, within a process and between
 * processes. The constructor makes the attempt, state() tells how it went, and destroying the
 * object frees the folder, so the tests end a lock by scope or by reset().
 */
#include "program/single_instance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "testing/temp_folder.h"

namespace varn {
namespace {

using testing::TempFolder;

TEST(FolderLock, SecondCopyOnTheSameFolderIsRefusedWithoutTouchingIt) {
    TempFolder folder;
    auto first = std::make_unique<FolderLock>(folder.path());
    ASSERT_EQ(first->state(), FolderLock::State::held);

    const FolderLock second(folder.path());
    EXPECT_EQ(second.state(), FolderLock::State::busy);
    EXPECT_EQ(second.complaint(folder.path()),
              "VARNBILL is already running in " + folder.path() + ".");
    // Neither the held lock nor the refused one leaves a file in the folder.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

    first.reset();
    EXPECT_EQ(FolderLock(folder.path()).state(), FolderLock::State::held);
}

TEST(FolderLock, OtherFoldersAreFree) {
    TempFolder one, two;
    const FolderLock first(one.path());
    EXPECT_EQ(FolderLock(two.path()).state(), FolderLock::State::held);
    EXPECT_EQ(first.state(), FolderLock::State::held);
}

TEST(FolderLock, AnotherProcessIsRefusedWhileTheLockIsHeldAndFreeAfterItEnds) {
    TempFolder folder;
    const auto child_state = [&] {
        const pid_t child = ::fork();
        // The state travels back as the exit status. _exit runs no destructors, so the child does
        // not remove the TempFolder its parent still uses.
        if (child == 0) _exit(static_cast<int>(FolderLock(folder.path()).state()));
        int status = 0;
        ::waitpid(child, &status, 0);
        // Only eight bits of an exit status arrive, so State values must stay within 0 to 255.
        return static_cast<FolderLock::State>(WEXITSTATUS(status));
    };
    {
        const FolderLock held(folder.path());
        EXPECT_EQ(child_state(), FolderLock::State::busy);
    }
    EXPECT_EQ(child_state(), FolderLock::State::held);
}

TEST(FolderLock, MissingFolderIsAFailureThatSaysWhy) {
    TempFolder folder;
    const FolderLock lock(folder / "missing");
    EXPECT_EQ(lock.state(), FolderLock::State::failed);
    EXPECT_NE(lock.complaint(folder / "missing").find("No such file or directory"),
              std::string::npos);
}

}  // namespace
}  // namespace varn

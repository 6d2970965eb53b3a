// One game per data folder: a second lock on a held folder is refused and names the holder, and
// the folder is free again once the holder ends, even by SIGKILL.
#include "platform/data_folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "support/test_files.h"

using namespace regolith;

namespace {

TEST(DataFolderLockTest, ASecondHolderIsRefusedAndToldWhoHoldsTheFolder) {
    const auto folder = test_files::freshTestFolder();
    auto first = std::make_unique<DataFolderLock>(folder);
    ASSERT_TRUE(first->held());
    DataFolderLock second(folder);
    EXPECT_FALSE(second.held());
    // Both locks belong to this one process, so the refusal must also work between two objects of
    // a process, and the holder named is the test's own pid.
    EXPECT_EQ(second.holder(), "another game (process " + std::to_string(getpid()) + ")");
    first.reset();
    EXPECT_TRUE(DataFolderLock(folder).held());
    std::filesystem::remove_all(folder);
}

TEST(DataFolderLockTest, AHolderKilledLeavesTheFolderFree) {
    const auto folder = test_files::freshTestFolder();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataFolderLock lock(folder);
        const char held = lock.held() ? 'y' : 'n';
        [[maybe_unused]] auto wrote = write(ready[1], &held, 1);
        // Keeps the lock alive until SIGKILL, which ends the child without running the lock's
        // destructor.
        pause();
        _exit(0);
    }
    // With the parent's write end closed, read() returns 0 if the child dies before writing; left
    // open, it would block forever.
    close(ready[1]);
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    ASSERT_EQ(held, 'y');
    {
        DataFolderLock whileAlive(folder);
        EXPECT_FALSE(whileAlive.held());
        EXPECT_EQ(whileAlive.holder(), "another game (process " + std::to_string(child) + ")");
    }
    kill(child, SIGKILL);
    int status = 0;
    // kill() only sends the signal; waiting for the child makes sure it has ended before the
    // folder is tried again.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(DataFolderLock(folder).held());
    std::filesystem::remove_all(folder);
}

}  // namespace

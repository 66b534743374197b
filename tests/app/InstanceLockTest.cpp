// The lock that keeps a second game process off a data directory, taken in one process:
// the lock belongs to the open file, so two opens conflict as two processes would.
#include "app/InstanceLock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/TempDir.h"

namespace brickyard {
namespace {

namespace fs = std::filesystem;

TEST(InstanceLockTest, ASecondHolderIsKeptOutUntilTheFirstEnds) {
    test::TempDir dir;
    {
        const InstanceLock first(dir.Path());
        ASSERT_EQ(first.state(), InstanceLock::State::Held);
        const InstanceLock second(dir.Path());
        EXPECT_EQ(second.state(), InstanceLock::State::HeldElsewhere);
        EXPECT_EQ(second.holder(), static_cast<long>(::getpid()));
    }
    const InstanceLock next(dir.Path());
    EXPECT_EQ(next.state(), InstanceLock::State::Held);
}

// The lock file is private whatever the umask.
TEST(InstanceLockTest, TheLockFileIsCreatedPrivate) {
    test::TempDir dir;
    const mode_t previous = ::umask(0);
    {
        const InstanceLock lock(dir.Path());
        EXPECT_EQ(lock.state(), InstanceLock::State::Held);
    }
    ::umask(previous);
    EXPECT_EQ(fs::status(dir / InstanceLock::kFileName).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

// Something in the lock file's place leaves the lock unavailable (the game goes on
// without it) and nothing is followed or created elsewhere.
TEST(InstanceLockTest, SomethingInTheLockFilesPlaceLeavesItUnavailable) {
    struct Case {
        const char* name;
        void (*plant)(const fs::path& lock, const fs::path& elsewhere);
    };
    const Case cases[] = {
        {"a symbolic link", [](const fs::path& lock,
                               const fs::path& elsewhere) { fs::create_symlink(elsewhere, lock); }},
        {"a directory", [](const fs::path& lock, const fs::path&) { fs::create_directory(lock); }},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const fs::path elsewhere = dir / "elsewhere";
        c.plant(dir / InstanceLock::kFileName, elsewhere);
        const InstanceLock lock(dir.Path());
        EXPECT_EQ(lock.state(), InstanceLock::State::Unavailable) << c.name;
        EXPECT_NE(lock.reason().find(InstanceLock::kFileName), std::string::npos) << lock.reason();
        EXPECT_FALSE(fs::exists(elsewhere)) << c.name;
    }
}

// A directory this user may not write still locks through the file an earlier run left,
// and without one the lock is unavailable rather than the game refused.
TEST(InstanceLockTest, AnUnwritableDirectoryLocksThroughAnExistingFileOrGoesWithout) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes every directory";
    test::TempDir withFile;
    std::ofstream(withFile / InstanceLock::kFileName) << "";
    test::TempDir without;
    for (const auto* dir : {&withFile, &without})
        fs::permissions(dir->Path(), fs::perms::owner_read | fs::perms::owner_exec);
    {
        const InstanceLock first(withFile.Path());
        EXPECT_EQ(first.state(), InstanceLock::State::Held);
        EXPECT_EQ(InstanceLock(withFile.Path()).state(), InstanceLock::State::HeldElsewhere);
        EXPECT_EQ(InstanceLock(without.Path()).state(), InstanceLock::State::Unavailable);
    }
    for (const auto* dir : {&withFile, &without})
        fs::permissions(dir->Path(), fs::perms::owner_all);
}

}  // namespace
}  // namespace brickyard

// Where progress lives: created private, and refused when another user could reach it.
#include "app/DataDirectory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/TempDir.h"

namespace brickyard {
namespace {

namespace fs = std::filesystem;

// Masking with 07777 drops the file-type bits and keeps the permissions with setuid, setgid and
// sticky, so the result compares directly with 0700u. A failed stat records a failure and yields 0
// from the zeroed struct.
mode_t Mode(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Sets the umask for one scope.
class Umask {
public:
    // umask() returns the old mask as it sets the new one. The mask belongs to the whole process,
    // so it has to be put back.
    explicit Umask(mode_t mask) : previous_(::umask(mask)) {}
    ~Umask() { ::umask(previous_); }

private:
    mode_t previous_;
};

TEST(DataDirectoryTest, MissingFoldersAreCreatedPrivateUnderAnyUmaskAndOthersKeepTheirMode) {
    // 0000 shows that privacy does not come from the caller's mask. 0777 strips every bit from a
    // plainly created folder, so 0700 must hold in spite of it.
    for (const mode_t mask : {mode_t{0000}, mode_t{0022}, mode_t{0777}}) {
        test::TempDir dir;
        ::chmod(dir.Path().c_str(), 0755);
        const fs::path data = dir / "share" / "brickyard";
        {
            // The inner scope restores the mask before the checks and before the next round makes
            // its own TempDir.
            const Umask umask(mask);
            EXPECT_EQ(DataDirectory::Resolve(data.string()), data);
        }
        EXPECT_EQ(Mode(dir / "share"), 0700u) << "umask " << mask;
        EXPECT_EQ(Mode(data), 0700u) << "umask " << mask;
        EXPECT_EQ(Mode(dir.Path()), 0755u) << "an existing parent is left as it was";
        EXPECT_FALSE(DataDirectory::Refusal(data)) << "umask " << mask;
    }
}

TEST(DataDirectoryTest, TheDefaultFolderIsMadePrivateUnderXdgDataHome) {
    test::TempDir dir;
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied because the setenv below may invalidate the pointer from getenv. The pointer itself
    // is used later only to tell unset from set.
    const std::string kept = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
    fs::path resolved;
    {
        const Umask umask(0);
        resolved = DataDirectory::Resolve("");
    }
    // Restored before the checks. A variable that was absent is unset again, not left as an empty
    // string.
    previous ? ::setenv("XDG_DATA_HOME", kept.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(resolved, dir / "brickyard");
    EXPECT_EQ(Mode(resolved), 0700u);
}

TEST(DataDirectoryTest, AFolderWritableByGroupOrOthersIsRefused) {
    struct Case {
        mode_t mode;
        const char* refusedFor;  // null when the folder is accepted
    };
    // Only the write bits decide: 0750 and 0755 let others read and pass. 0777 is writable by
    // both, and the message must then name others.
    const Case cases[] = {
        {0700, nullptr},   {0750, nullptr},  {0755, nullptr},     {0500, nullptr},
        {0777, "others"},  {0702, "others"}, {0770, "its group"}, {0720, "its group"},
        {01777, "others"},  // sticky, as /tmp: others still plant files
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        ::chmod(dir.Path().c_str(), c.mode);
        // Asked under the tested mode, then 0700 is restored before a failing ASSERT can leave the
        // test.
        const auto refusal = DataDirectory::Refusal(dir.Path());
        ::chmod(dir.Path().c_str(), 0700);
        if (!c.refusedFor) {
            EXPECT_FALSE(refusal) << std::oct << c.mode << ": " << refusal.value_or("");
            continue;
        }
        ASSERT_TRUE(refusal) << std::oct << c.mode;
        EXPECT_NE(refusal->find(std::string("writable by ") + c.refusedFor), std::string::npos)
            << *refusal;
        EXPECT_NE(refusal->find(dir.Path().string()), std::string::npos) << *refusal;
        EXPECT_NE(refusal->find("--data-dir"), std::string::npos) << *refusal;
    }
}

TEST(DataDirectoryTest, AFolderOfAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder away";
    test::TempDir dir;
    ::chmod(dir.Path().c_str(), 0700);
    // With mode 0700 no write bit can cause the refusal, so only the owner is left as the reason.
    ASSERT_EQ(::chown(dir.Path().c_str(), 65534, 65534), 0);
    const auto refusal = DataDirectory::Refusal(dir.Path());
    // Ownership comes back before the refusal is checked, since a failed ASSERT returns at once.
    ASSERT_EQ(::chown(dir.Path().c_str(), 0, 0), 0);
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->find("belongs to another user (uid 65534)"), std::string::npos) << *refusal;
}

// Nothing can be planted in a file that stands in the folder's place: the game is not
// refused but plays from memory, as for a folder that cannot be made.
TEST(DataDirectoryTest, AFileInTheFoldersPlaceIsNoFolderToRefuse) {
    test::TempDir dir;
    const fs::path file = dir / "file";
    {
        std::FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_TRUE(f);
        std::fclose(f);
    }
    // Resolve still returns the path it was given, though no folder can be made there.
    EXPECT_EQ(DataDirectory::Resolve(file.string()), file);
    EXPECT_FALSE(DataDirectory::Refusal(file));
    EXPECT_FALSE(DataDirectory::Refusal(dir / "missing"));
}

}  // namespace
}  // namespace brickyard

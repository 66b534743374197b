// Analytics appended to a file of the data directory: private, and never through a link.
#include "platform/JsonLinesAnalytics.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Log.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

namespace fs = std::filesystem;

// The bytes are copied straight from the file buffer, so line ends stay as written. A file that
// cannot be opened reads as the empty string.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// lstat gives the mode of the entry itself, so a link standing at the path would not be reported
// with its target's mode. The mask drops the file type bits and keeps the permission, setuid,
// setgid and sticky bits.
mode_t Mode(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST(JsonLinesAnalyticsTest, EventsAreAppendedToAFileCreatedPrivateUnderAnyUmask) {
    test::TempDir dir;
    const fs::path file = dir / "analytics.jsonl";
    JsonLinesAnalytics analytics(file);
    // With a umask of 077 a file asked for as 0666 would still come out as 0600 and the mode check
    // would prove nothing. At 0 no requested bit is taken away. The umask belongs to the whole
    // process, so it is put back right after the event that creates the file.
    const mode_t previous = ::umask(0);
    analytics.LogEvent("Launch", "Message", "Success");
    ::umask(previous);
    analytics.LogEvent("Config", "Message", "a \"quoted\" one");
    EXPECT_EQ(Read(file),
              "{\"event\":\"Launch\",\"params\":{\"Message\":\"Success\"}}\n"
              "{\"event\":\"Config\",\"params\":{\"Message\":\"a \\\"quoted\\\" one\"}}\n");
    EXPECT_EQ(Mode(file), 0600u);
}

TEST(JsonLinesAnalyticsTest, AFileLeftReadableByOthersBecomesPrivate) {
    test::TempDir dir;
    const fs::path file = dir / "analytics.jsonl";
    // The temporary stream closes at the end of the statement, so the old line is on disk before
    // the mode is changed and the logger opens the file.
    std::ofstream(file) << "{\"event\":\"Old\",\"params\":{}}\n";
    ::chmod(file.c_str(), 0644);
    JsonLinesAnalytics(file).LogEvent("Launch", "Message", "Success");
    EXPECT_EQ(Mode(file), 0600u);
    EXPECT_EQ(Read(file),
              "{\"event\":\"Old\",\"params\":{}}\n"
              "{\"event\":\"Launch\",\"params\":{\"Message\":\"Success\"}}\n");
}

// A link planted in the file's place is not followed: its target, existing or not, is
// left as it was, and the lost event is logged.
TEST(JsonLinesAnalyticsTest, APlantedSymbolicLinkIsRefusedNotFollowed) {
    // The two passes catch different mistakes: an open that follows a dangling link would create
    // the target, and one that follows a link to a real file would append to it.
    for (const bool targetExists : {false, true}) {
        test::TempDir dir;
        const fs::path target = dir / "elsewhere";
        if (targetExists) std::ofstream(target) << "kept\n";
        const fs::path file = dir / "analytics.jsonl";
        fs::create_symlink(target, file);
        LogCapture log;
        JsonLinesAnalytics(file).LogEvent("Launch", "Message", "Success");
        EXPECT_EQ(fs::exists(target), targetExists);
        if (targetExists) {
            EXPECT_EQ(Read(target), "kept\n");
        }
        // This is an ASSERT because the next line reads the first element.
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("symbolic link"), std::string::npos) << log.Errors()[0];
        EXPECT_TRUE(fs::is_symlink(file));
    }
}

TEST(JsonLinesAnalyticsTest, SomethingThatIsNoFileIsRefused) {
    test::TempDir dir;
    const fs::path fifo = dir / "analytics.jsonl";
    // Opening a FIFO for writing normally waits for a reader, and there is none here, so a plain
    // blocking open would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    LogCapture log;
    JsonLinesAnalytics(fifo).LogEvent("Launch", "Message", "Success");  // must not block
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
}  // namespace brickyard

// The command line as a player or a script uses it: the real binary in a child process.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/support/BinaryRunner.h"
#include "frontend/sdl/PngFile.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

using test::Quote;
using Result = test::BinaryResult;

Result RunBinary(const std::string& arguments) { return test::RunBinary(arguments); }

TEST(CliTest, PrefsSetThenGetRoundTripsExactly) {
    test::TempDir dir;
    const std::string data = "--data-dir " + Quote(dir.Path().string());
    const std::string value = R"({"score":8,"topScore":40,"field":[0,2],"label":"a b"})";
    EXPECT_EQ(RunBinary(data + " prefs set NumberLines " + Quote(value)).code, 0);
    const Result got = RunBinary(data + " prefs get NumberLines");
    EXPECT_EQ(got.code, 0);
    EXPECT_EQ(got.out, value + "\n");

    EXPECT_EQ(RunBinary(data + " prefs set Sfx 0").code, 0);
    EXPECT_EQ(RunBinary(data + " prefs list").out, "NumberLines\t" + value + "\nSfx\t0\n");
    EXPECT_NE(RunBinary(data + " prefs set Sfx loud").code, 0);  // an integer key stays one
    EXPECT_EQ(RunBinary(data + " prefs delete Sfx").code, 0);
    EXPECT_NE(RunBinary(data + " prefs get Sfx").code, 0);
}

TEST(CliTest, ScreenshotWritesAPngWithoutADisplay) {
    test::TempDir dir;
    const auto png = dir / "shot.png";
    const Result result =
        RunBinary("--data-dir " + Quote(dir.Path().string()) + " --seed 1 --screenshot " + Quote(png.string()));
    ASSERT_EQ(result.code, 0);
    const auto image = PngFile::Read(png);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 720);
    EXPECT_EQ(image->height, 1280);
}

TEST(CliTest, HeadlessScriptFailureGivesANonZeroExit) {
    test::TempDir dir;
    const auto script = dir / "script.jsonl";
    std::ofstream(script) << "{\"cmd\":\"frames\",\"n\":2}\n{\"cmd\":\"nope\"}\n";
    const Result result =
        RunBinary("--data-dir " + Quote(dir.Path().string()) + " --headless --script " + Quote(script.string()));
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, "{\"ok\":true}\n{\"error\":\"unknown command 'nope'\"}\n");
}

// Every way the process ends must be a clean exit: a crash while tearing down the
// process-wide records once turned each of them into SIGSEGV in the Release build.
TEST(CliTest, EveryWayOfRunningEndsWithACleanExit) {
    test::TempDir dir;
    const std::string data = "--data-dir " + Quote(dir.Path().string()) + " --seed 2";
    const std::string script =
        "{\"cmd\":\"frames\",\"n\":2}\n{\"cmd\":\"tapCell\",\"x\":0,\"y\":0}\n"
        "{\"cmd\":\"settle\"}\n{\"cmd\":\"state\"}\n{\"cmd\":\"prefs\"}\n";
    EXPECT_EQ(test::RunBinary(data + " --headless", script).code, 0) << "driver session";
    EXPECT_EQ(RunBinary(data + " --screenshot " + Quote((dir / "shot.png").string())).code, 0)
        << "screenshot";
    EXPECT_EQ(
        RunBinary(data + " --game Block1010 --screenshot " + Quote((dir / "b.png").string())).code,
        0)
        << "screenshot of a second game on the same data";
    EXPECT_EQ(test::RunWindowAndClose(data, 1.5), 0) << "window closed";
}

TEST(CliTest, VersionPrintsTheProjectVersion) {
    const Result result = RunBinary("--version");
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out, std::string("brickyard ") + BRICKYARD_VERSION + "\n");
}

TEST(CliTest, PrefsPrintsStoredTextThatIsNotUtf8Exactly) {
    test::TempDir dir;
    const std::string data = "--data-dir " + Quote(dir.Path().string());
    const std::string value = "bad \xff\xc3\x28 bytes";
    ASSERT_EQ(RunBinary(data + " prefs set Note " + Quote(value)).code, 0);
    const Result got = RunBinary(data + " prefs get Note");
    EXPECT_EQ(got.code, 0);
    EXPECT_EQ(got.out, value + "\n");
    const Result listed = RunBinary(data + " prefs list");
    EXPECT_EQ(listed.code, 0);
    EXPECT_EQ(listed.out, "Note\t" + value + "\n");
}

}  // namespace
}  // namespace brickyard

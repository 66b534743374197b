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

}  // namespace
}  // namespace brickyard

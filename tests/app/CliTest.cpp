// The command line as a player or a script uses it: the real binary in a child process.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/support/BinaryRunner.h"
#include "app/support/DriverSession.h"
#include "frontend/sdl/PngFile.h"
#include "platform/Json.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

using test::Quote;
using Result = test::BinaryResult;

// Runs the binary with the helper's default input; tests that feed standard input call
// test::RunBinary themselves.
Result RunBinary(const std::string& arguments) {
    return test::RunBinary(arguments);
}

TEST(CliTest, PrefsSetThenGetRoundTripsExactly) {
    test::TempDir dir;
    const std::string data = "--data-dir " + Quote(dir.Path().string());
    // Spaces, quotes and braces in the value test the shell quoting and show that the JSON text is
    // not reformatted.
    const std::string value = R"({"score":8,"topScore":40,"field":[0,2],"label":"a b"})";
    EXPECT_EQ(RunBinary(data + " prefs set NumberLines " + Quote(value)).code, 0);
    const Result got = RunBinary(data + " prefs get NumberLines");
    EXPECT_EQ(got.code, 0);
    // The get command adds one newline to the stored text.
    EXPECT_EQ(got.out, value + "\n");

    EXPECT_EQ(RunBinary(data + " prefs set Sfx 0").code, 0);
    // The list has one key, a tab and the value on each line.
    EXPECT_EQ(RunBinary(data + " prefs list").out, "NumberLines\t" + value + "\nSfx\t0\n");
    EXPECT_NE(RunBinary(data + " prefs set Sfx loud").code, 0);  // an integer key stays one
    EXPECT_EQ(RunBinary(data + " prefs delete Sfx").code, 0);
    // A key that is gone has to give an error code.
    EXPECT_NE(RunBinary(data + " prefs get Sfx").code, 0);
}

// A record of 1,000 undo points is over the command line's length limit: it is planted
// through standard input, and after a move (stored in parts from then on) every reader
// sees the same text, that move's point appended.
TEST(CliTest, ALongRecordIsPlantedFromStandardInputAndReadsTheSameAfterPlay) {
    test::TempDir dir;
    const std::string data = "--data-dir " + Quote(dir.Path().string());
    std::vector<int> field(81, 0);
    // The 81 cells are a 9 by 9 board stored at x * 9 + y: 2s stand at (0,0), (1,0), (2,0) and
    // (0,2). The move below takes the last to (3,0), which completes four in a row and scores 8;
    // the 16 at (8,8) is out of its way.
    for (const int cell : {0 * 9 + 0, 1 * 9 + 0, 2 * 9 + 0, 0 * 9 + 2}) field[cell] = 2;
    field[8 * 9 + 8] = 16;
    Json saves = Json::array();
    for (int i = 0; i < 1000; ++i)
        saves.push_back({{"score", i}, {"field", field}, {"nextBricks", {1, 2, 4}}});
    const Json record = {
        {"score", 0},          {"topScore", 5},       {"field", field}, {"nextBricks", {1, 2, 4}},
        {"fieldSaves", saves}, {"isGameOver", false}, {"themeId", ""}};
    const std::string planted = record.dump();
    ASSERT_GT(planted.size(), 200000u);
    // The dash makes prefs set read the value from standard input; the newline at its end is not
    // stored, as the next line shows.
    ASSERT_EQ(test::RunBinary(data + " prefs set NumberLines -", planted + "\n").code, 0);
    EXPECT_EQ(RunBinary(data + " prefs get NumberLines").out, planted + "\n");

    const std::string moves = R"({"cmd":"tapCell","x":0,"y":2})"
                              "\n"
                              R"({"cmd":"tapCell","x":3,"y":0})"
                              "\n"
                              R"({"cmd":"settle"})"
                              "\n"
                              R"({"cmd":"prefs"})"
                              "\n";
    const auto services = dir / "services.json";
    std::ofstream(services) << test::QuietServices().dump();
    const Result played = test::RunBinary(data + " --services " + Quote(services.string()) +
                                              " --seed 1 --game NumberLines --headless",
                                          moves);
    ASSERT_EQ(played.code, 0) << played.out;
    const Result got = RunBinary(data + " prefs get NumberLines");
    // Drops the newline that get adds.
    const std::string stored = got.out.substr(0, got.out.size() - 1);
    const Json read = Json::parse(stored);
    // The 1000 planted points plus the one of this move. It holds the board and score from before
    // the move, so it equals the planted field with score 0.
    ASSERT_EQ(read["fieldSaves"].size(), 1001u);
    EXPECT_EQ(read["fieldSaves"][1000],
              Json({{"score", 0}, {"field", field}, {"nextBricks", {1, 2, 4}}}));
    EXPECT_EQ(read["score"], 8);
    // The same text to the driver, to `list`, and to a value planted back from `get`.
    const std::string lastAnswer =
        played.out.substr(played.out.rfind('{', played.out.rfind("\"prefs\"")));
    EXPECT_EQ(Json::parse(lastAnswer)["prefs"]["NumberLines"], stored);
    EXPECT_NE(RunBinary(data + " prefs list").out.find("NumberLines\t" + stored + "\n"),
              std::string::npos);
    // The text goes in with its newline, which is dropped again, so the copy prints the same
    // bytes.
    ASSERT_EQ(test::RunBinary(data + " prefs set Copy -", got.out).code, 0);
    EXPECT_EQ(RunBinary(data + " prefs get Copy").out, got.out);
}

TEST(CliTest, ScreenshotWritesAPngWithoutADisplay) {
    test::TempDir dir;
    const auto png = dir / "shot.png";
    const Result result = RunBinary("--data-dir " + Quote(dir.Path().string()) +
                                    " --seed 1 --screenshot " + Quote(png.string()));
    ASSERT_EQ(result.code, 0);
    const auto image = PngFile::Read(png);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 720);
    EXPECT_EQ(image->height, 1280);
}

TEST(CliTest, HeadlessScriptFailureGivesANonZeroExit) {
    test::TempDir dir;
    const auto script = dir / "script.jsonl";
    // The first command succeeds, so its answer must still come out before the error ends the run
    // with code 1.
    std::ofstream(script) << "{\"cmd\":\"frames\",\"n\":2}\n{\"cmd\":\"nope\"}\n";
    const Result result = RunBinary("--data-dir " + Quote(dir.Path().string()) +
                                    " --headless --script " + Quote(script.string()));
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, "{\"ok\":true}\n{\"error\":\"unknown command 'nope'\"}\n");
}

// Every way the process ends must be a clean exit: a crash while tearing down the
// process-wide records once turned each of them into SIGSEGV in the Release build.
TEST(CliTest, EveryWayOfRunningEndsWithACleanExit) {
    test::TempDir dir;
    // The runs share one data directory, so the later ones also start on what the earlier ones
    // stored.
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
    // The std::string on the left makes + join the texts; two character arrays could not be added.
    EXPECT_EQ(result.out, std::string("brickyard ") + BRICKYARD_VERSION + "\n");
}

TEST(CliTest, PrefsPrintsStoredTextThatIsNotUtf8Exactly) {
    test::TempDir dir;
    const std::string data = "--data-dir " + Quote(dir.Path().string());
    // Invalid in two ways: 0xff occurs nowhere in UTF-8, and 0xc3 must be followed by a
    // continuation byte, which 0x28, an opening bracket, is not. The space after the last escape
    // also ends it, as the b of bytes is a hexadecimal digit.
    const std::string value = "bad \xff\xc3\x28 bytes";
    ASSERT_EQ(RunBinary(data + " prefs set Note " + Quote(value)).code, 0);
    const Result got = RunBinary(data + " prefs get Note");
    EXPECT_EQ(got.code, 0);
    EXPECT_EQ(got.out, value + "\n");
    // The listing must pass the bytes through too, not replace or reject them.
    const Result listed = RunBinary(data + " prefs list");
    EXPECT_EQ(listed.code, 0);
    EXPECT_EQ(listed.out, "Note\t" + value + "\n");
}

}  // namespace
}  // namespace brickyard

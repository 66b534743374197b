// The command line as a player or a script uses it: the real binary in a child process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/GameCatalog.h"
#include "app/InstanceLock.h"
#include "app/support/BinaryRunner.h"
#include "app/support/ChildProcess.h"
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

namespace fs = std::filesystem;

std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

mode_t Mode(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Every file of a folder with its contents, to see that a run changed nothing.
std::map<std::string, std::string> Contents(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] = FileText(entry.path());
    return files;
}

// The game binary's arguments for a quiet run on a data directory.
std::vector<std::string> GameArguments(const fs::path& data, const fs::path& services,
                                       std::vector<std::string> more) {
    std::vector<std::string> arguments = {"--data-dir",      data.string(), "--services",
                                          services.string(), "--seed",      "1"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

constexpr const char* kStateLine = R"({"cmd":"state"})";

// A game process started on a data directory another one runs with is refused in each
// way of running, changes nothing there, and the preference tool still works beside it.
TEST(CliTest, ASecondGameProcessOnADataDirectoryIsRefusedAndChangesNothing) {
    test::TempDir dir;
    const fs::path data = dir / "data";
    const fs::path services = test::QuietServicesFile(dir);
    test::ChildProcess first(GameArguments(data, services, {"--headless"}), dir / "first.err");
    ASSERT_TRUE(first.WriteLine(R"({"cmd":"frames","n":3})"));
    ASSERT_EQ(first.ReadLine(), R"({"ok":true})");
    // Its answer waits for the game's commits: nothing of the first game is still to come.
    ASSERT_TRUE(first.WriteLine(R"({"cmd":"prefs"})"));
    ASSERT_NE(first.ReadLine().find("\"prefs\""), std::string::npos);
    const auto before = Contents(data);
    ASSERT_EQ(before.count("analytics.jsonl"), 1u);

    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
    };
    const Case cases[] = {
        {"headless", {"--headless"}, {}},
        {"screenshot", {"--screenshot", (dir / "second.png").string()}, {}},
        {"window", {}, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}},
    };
    for (const Case& c : cases) {
        const auto second = test::RunChild(GameArguments(data, services, c.arguments),
                                           dir / "second.err", kStateLine, c.environment);
        EXPECT_EQ(second.code, 2) << c.name;
        EXPECT_EQ(second.out, "") << c.name;
        EXPECT_NE(
            second.err.find("brickyard is already running with the data directory '" +
                            data.string() + "' (process " + std::to_string(first.Pid()) + ")"),
            std::string::npos)
            << c.name << ": " << second.err;
        EXPECT_EQ(Contents(data), before) << c.name;
    }
    EXPECT_FALSE(fs::exists(dir / "second.png"));

    const auto listed =
        test::RunChild({"--data-dir", data.string(), "prefs", "list"}, dir / "prefs.err");
    EXPECT_EQ(listed.code, 0) << listed.err;
    EXPECT_NE(listed.out.find("UserProgress\t"), std::string::npos) << listed.out;

    // The first plays on as if nothing happened, and once it ends the next one starts.
    ASSERT_TRUE(first.WriteLine(kStateLine));
    EXPECT_EQ(Json::parse(first.ReadLine())["game"], "NumberLines");
    first.CloseInput();
    EXPECT_EQ(first.Wait(), 0) << first.Errors();
    const auto next =
        test::RunChild(GameArguments(data, services, {"--headless"}), dir / "next.err", kStateLine);
    EXPECT_EQ(next.code, 0) << next.err;
    EXPECT_EQ(Json::parse(next.out)["game"], "NumberLines");
}

std::string Listed(const fs::path& data, const fs::path& err) {
    return test::RunChild({"--data-dir", data.string(), "prefs", "list"}, err).out;
}

// Starting over from the command line: a script must say --yes (its standard input is
// no terminal to ask on), and the next launch is a first one.
TEST(CliTest, PrefsResetClearsWhatAGameStoredOnlyWithYesWithoutATerminal) {
    test::TempDir dir;
    const fs::path data = dir / "data";
    const fs::path services = test::QuietServicesFile(dir);
    const auto played = test::RunChild(GameArguments(data, services, {"--headless"}),
                                       dir / "played.err", kStateLine);
    ASSERT_EQ(played.code, 0) << played.err;
    ASSERT_EQ(test::RunChild({"--data-dir", data.string(), "prefs", "set", "UserProgress",
                              R"({"coins":40,"purchasedItems":["Get11"],"currentGameId":"Get11"})"},
                             dir / "set.err")
                  .code,
              0);
    const std::string before = Listed(data, dir / "list.err");
    ASSERT_NE(before.find("NumberLines\t"), std::string::npos) << before;

    const auto refused =
        test::RunChild({"--data-dir", data.string(), "prefs", "reset"}, dir / "refused.err", "y\n");
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.err.find("pass --yes"), std::string::npos) << refused.err;
    EXPECT_EQ(Listed(data, dir / "list.err"), before);

    const auto reset =
        test::RunChild({"--data-dir", data.string(), "prefs", "reset", "--yes"}, dir / "reset.err");
    EXPECT_EQ(reset.code, 0) << reset.err;
    EXPECT_EQ(Listed(data, dir / "list.err"), "");
    const auto next =
        test::RunChild(GameArguments(data, services, {"--headless"}), dir / "next.err", kStateLine);
    ASSERT_EQ(next.code, 0) << next.err;
    const Json state = Json::parse(next.out);
    EXPECT_EQ(state["game"], "NumberLines");
    EXPECT_EQ(state["coins"], 0);
}

// A running game would write its progress back over a reset at its next save.
TEST(CliTest, PrefsResetIsRefusedWhileAGameRunsOnTheDirectory) {
    test::TempDir dir;
    const fs::path data = dir / "data";
    const fs::path services = test::QuietServicesFile(dir);
    test::ChildProcess game(GameArguments(data, services, {"--headless"}), dir / "game.err");
    ASSERT_TRUE(game.WriteLine(R"({"cmd":"frames","n":3})"));
    ASSERT_EQ(game.ReadLine(), R"({"ok":true})");
    ASSERT_TRUE(game.WriteLine(R"({"cmd":"prefs"})"));
    ASSERT_NE(game.ReadLine().find("\"prefs\""), std::string::npos);
    const auto before = Contents(data);

    const auto refused = test::RunChild({"--data-dir", data.string(), "prefs", "reset", "--yes"},
                                        dir / "refused.err");
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(
        refused.err.find("(process " + std::to_string(game.Pid()) + "); close the game first"),
        std::string::npos)
        << refused.err;
    EXPECT_EQ(Contents(data), before);

    ASSERT_TRUE(game.WriteLine(kStateLine));
    EXPECT_EQ(Json::parse(game.ReadLine())["game"], "NumberLines");
    game.CloseInput();
    EXPECT_EQ(game.Wait(), 0) << game.Errors();
    EXPECT_EQ(
        test::RunChild({"--data-dir", data.string(), "prefs", "reset", "--yes"}, dir / "reset.err")
            .code,
        0);
    EXPECT_EQ(Listed(data, dir / "list.err"), "");
}

// On a terminal (a pseudo-terminal made by script(1)) the question is asked, and only a
// yes goes on.
TEST(CliTest, PrefsResetOnATerminalAsksFirst) {
    if (!fs::exists("/usr/bin/script")) GTEST_SKIP() << "no script(1) to make a terminal";
    test::TempDir dir;
    const std::string data = "--data-dir " + Quote(dir.Path().string());
    for (const char* answer : {"n", "", "yes"}) {
        SCOPED_TRACE(answer);
        ASSERT_EQ(RunBinary(data + " prefs set Sfx 0").code, 0);
        const std::string command = std::string(BRICKYARD_BINARY) + " " + data + " prefs reset";
        std::string shown;
        int code = -1;
        const std::string line = "printf '%s\\n' " + Quote(answer) + " | /usr/bin/script -qec " +
                                 Quote(command) + " /dev/null";
        if (FILE* pipe = ::popen(line.c_str(), "r")) {
            std::array<char, 4096> buffer{};
            while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
                shown.append(buffer.data(), n);
            const int status = ::pclose(pipe);
            code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        const bool yes = std::string(answer) == "yes";
        EXPECT_EQ(code, yes ? 0 : 1) << shown;
        EXPECT_NE(shown.find("Reset all progress in " + dir.Path().string() + "? "),
                  std::string::npos)
            << shown;
        EXPECT_EQ(RunBinary(data + " prefs list").out, yes ? "" : "Sfx\t0\n");
    }
}

// The kernel drops the lock of a killed game, so the next start is never kept out by
// the lock file it left.
TEST(CliTest, AKilledGameLeavesItsDataDirectoryFreeForTheNext) {
    test::TempDir dir;
    const fs::path services = test::QuietServicesFile(dir);
    {
        test::ChildProcess first(GameArguments(dir.Path(), services, {"--headless"}),
                                 dir / "first.err");
        ASSERT_TRUE(first.WriteLine(kStateLine));
        ASSERT_NE(first.ReadLine(), "");
        first.Kill(SIGKILL);
        EXPECT_EQ(first.Wait(), -1);
    }
    ASSERT_TRUE(fs::exists(dir / InstanceLock::kFileName));
    const auto next = test::RunChild(GameArguments(dir.Path(), services, {"--headless"}),
                                     dir / "next.err", kStateLine);
    EXPECT_EQ(next.code, 0) << next.err;
    EXPECT_EQ(Json::parse(next.out)["game"], "NumberLines");
}

// A lock file that cannot be made does not stop the game: it plays on without the guard
// and says so in its log.
TEST(CliTest, AGameWhoseLockCannotBeMadePlaysOnAndSaysSo) {
    test::TempDir dir;
    fs::create_directory(dir / InstanceLock::kFileName);
    const auto result =
        test::RunChild(GameArguments(dir.Path(), test::QuietServicesFile(dir), {"--headless"}),
                       dir / "err", kStateLine);
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(Json::parse(result.out)["game"], "NumberLines");
    EXPECT_NE(result.err.find("[error] cannot open " + (dir / InstanceLock::kFileName).string()),
              std::string::npos)
        << result.err;
}

// An id the game does not know is a usage error naming every game, before anything is
// created (a stored unknown id still falls back to the first game; see DriverSelectorTest).
TEST(CliTest, AnUnknownGameOnTheCommandLineIsAnErrorListingEveryGame) {
    test::TempDir dir;
    const fs::path data = dir / "data";
    for (const char* game : {"Nope", "numberlines", "", "../NumberLines"}) {
        for (const std::vector<std::string>& run :
             {std::vector<std::string>{"--headless"},
              std::vector<std::string>{"--screenshot", (dir / "shot.png").string()}}) {
            std::vector<std::string> arguments = {"--data-dir", data.string(), "--game", game};
            arguments.insert(arguments.end(), run.begin(), run.end());
            const auto result = test::RunChild(arguments, dir / "err", kStateLine);
            EXPECT_EQ(result.code, 2) << game;
            EXPECT_EQ(result.out, "") << game;
            EXPECT_NE(result.err.find(std::string(game) + " not in"), std::string::npos)
                << result.err;
            for (const std::string& id : GameCatalog::Ids())
                EXPECT_NE(result.err.find(id), std::string::npos)
                    << id << " missing: " << result.err;
        }
    }
    EXPECT_FALSE(fs::exists(data));
    EXPECT_FALSE(fs::exists(dir / "shot.png"));
}

// A file option naming no file is a usage error too, before the data directory is made.
TEST(CliTest, AFileOptionNamingNoFileIsAUsageError) {
    test::TempDir dir;
    const fs::path data = dir / "data";
    const std::string missing = (dir / "missing.json").string();
    for (const char* option : {"--script", "--services"}) {
        const auto result = test::RunChild(
            {"--data-dir", data.string(), "--headless", option, missing}, dir / "err", kStateLine);
        EXPECT_EQ(result.code, 2) << option;
        EXPECT_EQ(result.out, "") << option;
        EXPECT_NE(result.err.find(missing), std::string::npos) << result.err;
    }
    EXPECT_FALSE(fs::exists(data));
}

// A data directory another user owns, or may write, is refused by the game and by the
// preference tool (a store planted there is not read), and nothing is written in it.
TEST(CliTest, ADataDirectoryOthersCouldReachIsRefused) {
    struct Case {
        const char* name;
        mode_t mode;
        bool givenAway;  // owned by another user (only root can arrange that)
        const char* message;
    };
    const Case cases[] = {
        {"writable by others", 0777, false, "is writable by others (mode 0777)"},
        {"writable by its group", 0770, false, "is writable by its group (mode 0770)"},
        {"another user's", 0700, true, "belongs to another user (uid 65534)"},
    };
    for (const Case& c : cases) {
        if (c.givenAway && ::geteuid() != 0) continue;
        test::TempDir dir;
        const fs::path data = dir / "data";
        fs::create_directory(data);
        ::chmod(data.c_str(), c.mode);
        if (c.givenAway) {
            ASSERT_EQ(::chown(data.c_str(), 65534, 65534), 0);
        }
        const fs::path services = test::QuietServicesFile(dir);
        const std::vector<std::vector<std::string>> runs = {
            GameArguments(data, services, {"--headless"}),
            {"--data-dir", data.string(), "prefs", "list"},
            {"--data-dir", data.string(), "prefs", "set", "Sfx", "0"},
        };
        for (const auto& arguments : runs) {
            const auto result = test::RunChild(arguments, dir / "err", kStateLine);
            EXPECT_EQ(result.code, 2) << c.name << " " << arguments[2];
            EXPECT_EQ(result.out, "") << c.name;
            EXPECT_NE(result.err.find("the data directory '" + data.string() + "' " + c.message),
                      std::string::npos)
                << c.name << ": " << result.err;
        }
        EXPECT_TRUE(fs::is_empty(data)) << c.name;
        if (c.givenAway) {
            ASSERT_EQ(::chown(data.c_str(), ::geteuid(), ::getegid()), 0);
        }
    }
}

// Under a umask that takes nothing away, the data directory a run creates (with its
// missing parent) and the files the game keeps there are still the player's alone.
TEST(CliTest, UnderAnOpenUmaskTheDataDirectoryAndItsFilesArePrivate) {
    test::TempDir dir;
    const fs::path data = dir / "share" / "brickyard";
    const fs::path services = test::QuietServicesFile(dir);
    const mode_t previous = ::umask(0);
    const auto result = test::RunChild(GameArguments(data, services, {"--headless"}), dir / "err",
                                       R"({"cmd":"frames","n":3})");
    ::umask(previous);
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(Mode(dir / "share"), 0700u);
    EXPECT_EQ(Mode(data), 0700u);
    for (const char* file : {"analytics.jsonl", InstanceLock::kFileName}) {
        ASSERT_TRUE(fs::exists(data / file)) << file;
        EXPECT_EQ(Mode(data / file), 0600u) << file;
    }
}

// A link planted as the analytics file is not followed; the game plays on.
TEST(CliTest, APlantedAnalyticsLinkIsNotFollowed) {
    test::TempDir dir;
    const fs::path data = dir / "data";
    fs::create_directory(data);
    ::chmod(data.c_str(), 0700);
    const fs::path target = dir / "elsewhere.jsonl";
    fs::create_symlink(target, data / "analytics.jsonl");
    const auto result =
        test::RunChild(GameArguments(data, test::QuietServicesFile(dir), {"--headless"}),
                       dir / "err", R"({"cmd":"frames","n":3})");
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, "{\"ok\":true}\n");
    EXPECT_FALSE(fs::exists(target));
    EXPECT_NE(result.err.find("symbolic link, not followed"), std::string::npos) << result.err;
}

bool HasLineOf(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0 || text.find("\n" + prefix) != std::string::npos;
}

// Standard error shows warnings and errors unless a flag or BRICKYARD_LOG says otherwise,
// the flags winning; the driver's `log` answers every line whatever is shown.
TEST(CliTest, TheLogLevelComesFromAFlagOrTheEnvironmentAndTheDriverSeesEveryLine) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* variable;
        bool info;
        bool debug;
    };
    const Case cases[] = {
        {"default", {}, "", false, false},
        {"quiet", {"--quiet"}, "", false, false},
        {"verbose", {"--verbose"}, "", true, true},
        {"variable info", {}, "info", true, false},
        {"variable in capitals", {}, "DEBUG", true, true},
        {"variable error", {}, "error", false, false},
        {"quiet over the variable", {"--quiet"}, "debug", false, false},
        {"verbose over the variable", {"--verbose"}, "error", true, true},
        {"verbose over an unknown variable", {"--verbose"}, "loud", true, true},
    };
    const std::string script = R"({"cmd":"frames","n":3})"
                               "\n"
                               R"({"cmd":"log"})"
                               "\n";
    for (const Case& c : cases) {
        test::TempDir dir;
        // Every run logs an error: a lock file that cannot be made.
        fs::create_directory(dir / InstanceLock::kFileName);
        auto arguments = GameArguments(dir.Path(), test::QuietServicesFile(dir), {"--headless"});
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto result = test::RunChild(arguments, dir / "err", script,
                                           {std::string("BRICKYARD_LOG=") + c.variable});
        ASSERT_EQ(result.code, 0) << c.name << ": " << result.err;
        EXPECT_TRUE(HasLineOf(result.err, "[error] cannot open")) << c.name << ": " << result.err;
        EXPECT_EQ(HasLineOf(result.err, "[info] "), c.info) << c.name << ": " << result.err;
        EXPECT_EQ(HasLineOf(result.err, "[debug] "), c.debug) << c.name << ": " << result.err;
        const auto log = Json::parse(result.out.substr(result.out.find('\n') + 1))["log"];
        EXPECT_NE(
            std::find(log.begin(), log.end(), "AnalyticsStartup: the online services are ready"),
            log.end())
            << c.name << ": " << log.dump();
    }
}

// An unknown level is a usage error that names the levels, before anything is stored;
// so are both flags at once.
TEST(CliTest, AnUnknownLogLevelOrBothLogFlagsAreRefused) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* variable;
        int code;  // 0: any failure the parser reports
        const char* message;
    };
    const Case cases[] = {
        {"unknown level",
         {},
         "loud",
         2,
         "BRICKYARD_LOG='loud' is not a log level; use error, warning, info or debug"},
        {"a level's abbreviation", {}, "warn", 2, "BRICKYARD_LOG='warn' is not a log level"},
        {"both flags", {"--quiet", "--verbose"}, "", 0, "--quiet excludes --verbose"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const fs::path data = dir / "data";
        auto arguments = GameArguments(data, test::QuietServicesFile(dir), {"--headless"});
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto result = test::RunChild(arguments, dir / "err", kStateLine,
                                           {std::string("BRICKYARD_LOG=") + c.variable});
        if (c.code) {
            EXPECT_EQ(result.code, c.code) << c.name;
        } else {
            EXPECT_NE(result.code, 0) << c.name;
        }
        EXPECT_EQ(result.out, "") << c.name;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.name << ": " << result.err;
        EXPECT_FALSE(fs::exists(data)) << c.name;
    }
}

}  // namespace
}  // namespace brickyard

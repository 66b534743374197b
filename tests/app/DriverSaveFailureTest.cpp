#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "app/support/DriverSession.h"
#include "framework/ProcessState.h"
#include "platform/PreferenceStore.h"
#include "platform/Time.h"
#include "support/StoreLock.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

// The driver on a store that another process locks for a while.
class DriverSaveFailureTest : public ::testing::Test {
protected:
    // The app lives in this process, so the clock and process state are shared with other tests
    // and are reset both before and after each one.
    DriverSaveFailureTest() {
        Time::Reset();
        ProcessState::Reset();
    }
    // Starts the app on the data directory; the driver's first frame starts the game.
    void Start(std::unique_ptr<test::StoreLock>* lockBeforeFirstFrame = nullptr) {
        GameApp::Options options;
        options.dataDir = dir.Path();
        // A fixed seed keeps the random choices the same from run to run.
        options.seed = 5;
        options.game = "NumberLines";
        options.services = test::QuietServicesFile(dir);
        app = std::make_unique<GameApp>(options);
        // A write that meets the lock gives up after about 10 ms, so the test does not sit through
        // a longer wait.
        PreferenceStore::Instance().SetBusyTimeout(std::chrono::milliseconds(10));
        // The app is already built at this point but no frame has run, so it is the start of the
        // game that meets the lock. The caller owns the lock and decides when to release it.
        if (lockBeforeFirstFrame)
            *lockBeforeFirstFrame = std::make_unique<test::StoreLock>(StoreFile());
        driver = std::make_unique<HeadlessDriver>(*app, out);
    }
    std::filesystem::path StoreFile() const { return dir.Path() / PreferenceStore::kFileName; }
    // The driver refers to the app and therefore goes first. Both are destroyed here, ahead of the
    // members' own destruction, so that the resets come after the last code that could use the
    // shared state.
    ~DriverSaveFailureTest() override {
        driver.reset();
        app.reset();
        ProcessState::Reset();
        Time::Reset();
    }

    // Returns one parsed answer per output line; the exit code goes to the caller separately,
    // since a run can fail and still answer its later commands.
    std::vector<Json> Run(const std::vector<Json>& commands, int* exitCode) {
        std::string script;
        for (const Json& command : commands) script += command.dump() + "\n";
        std::istringstream in(script);
        *exitCode = driver->Run(in);
        std::vector<Json> answers;
        std::istringstream lines(out.str());
        std::string line;
        while (std::getline(lines, line)) answers.push_back(Json::parse(line));
        // Without this the next call would return these answers again ahead of its own.
        out.str("");
        return answers;
    }
    Json State() {
        int code = 0;
        return Run({{{"cmd", "state"}}}, &code).at(0);
    }
    static bool Shows(const Json& state, const char* panel) {
        const auto& panels = state.at("panels");
        return std::find(panels.begin(), panels.end(), panel) != panels.end();
    }
    // A brick with an empty cell beside it, and that cell: a move that always has a route.
    static std::pair<Coords, Coords> AMove(const Json& state) {
        const Json& rows = state.at("board");
        const int height = static_cast<int>(rows.size());
        // Board rows are listed top first while y counts from the bottom, so on nine rows y = 0
        // reads row 8.
        const auto at = [&](int x, int y) {
            return rows.at(static_cast<std::size_t>(height - 1 - y))
                .at(static_cast<std::size_t>(x));
        };
        const int width = static_cast<int>(rows.at(0).size());
        // Stops one column early because each brick is compared with the cell to its right; a
        // board with no such pair ends in the exception below.
        for (int x = 0; x + 1 < width; ++x) {
            for (int y = 0; y < height; ++y) {
                if (!at(x, y).is_null() && at(x + 1, y).is_null()) return {{x, y}, {x + 1, y}};
            }
        }
        throw std::runtime_error("no move on the board");
    }
    // Uses the same flip as AMove: on nine rows, (1, 1) is row 7, column 1. A y beyond the board
    // wraps to a huge index, and at() throws.
    static Json cell(const Json& state, int x, int y) {
        const Json& rows = state.at("board");
        return rows.at(rows.size() - 1 - static_cast<std::size_t>(y))
            .at(static_cast<std::size_t>(x));
    }
    static Json TapCell(Coords c) { return {{"cmd", "tapCell"}, {"x", c.x}, {"y", c.y}}; }

    // Declared first and so destroyed last, after everything that uses files in it.
    test::TempDir dir;
    std::ostringstream out;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<HeadlessDriver> driver;
};

// The move's record is committed off the frame thread: its refusal is the error of the first
// answer after the store knows it, at the latest that of `prefs`, which waits for it.
TEST_F(DriverSaveFailureTest, AFailedWriteIsAnErrorOfTheNextAnswerAndTheGameGoesOn) {
    Start();
    const Json before = State();
    ASSERT_FALSE(Shows(before, "SaveFailed"));
    const auto [from, to] = AMove(before);
    int code = 0;
    std::vector<Json> answers;
    {
        test::StoreLock lock(StoreFile());
        answers = Run({TapCell(from),
                       TapCell(to),
                       {{"cmd", "prefs"}},
                       {{"cmd", "settle"}},
                       {{"cmd", "state"}}},
                      &code);
    }
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_EQ(answers[0], Json({{"ok", true}}));  // selecting stores nothing
    EXPECT_NE(answers[1].contains("error"), answers[2].contains("error"))
        << "one of " << answers[1] << " and " << answers[2];
    EXPECT_FALSE(answers[3].contains("error")) << "reported once";
    const Json& state = answers[4];
    EXPECT_TRUE(Shows(state, "SaveFailed"));
    EXPECT_NE(state.at("board"), before.at("board")) << "the move was played all the same";
    EXPECT_EQ(code, 1);

    // Free again: the next move stores everything and the notice goes.
    const auto [from2, to2] = AMove(state);
    answers = Run({TapCell(from2),
                   TapCell(to2),
                   {{"cmd", "settle"}},
                   {{"cmd", "prefs"}},
                   {{"cmd", "frames"}, {"n", 1}},
                   {{"cmd", "state"}}},
                  &code);
    EXPECT_EQ(answers[1], Json({{"ok", true}}));
    EXPECT_FALSE(answers[3].contains("error")) << answers[3];
    EXPECT_FALSE(Shows(answers[5], "SaveFailed"));
    const Json stored = Json::parse(PreferenceStore::Instance().GetString("NumberLines"));
    EXPECT_EQ(stored.at("score"), answers[5].at("score"));
}

TEST_F(DriverSaveFailureTest, AStoreLockedAtStartShowsTheStoredGameWithItsOwnBoosters) {
    {
        PreferenceStore store(StoreFile());
        std::string items;
        for (int i = 0; i < 7; ++i) items += R"("Block1010Undo",)";
        store.SetString(
            "UserProgress",
            R"({"coins":4,"purchasedItems":[)" + items +
                R"("NumberLinesUndo","NumberLinesUndo"],"purchaseInProgress":[],"currentGameId":"Block1010"})");
        std::vector<int> field(81, 0);
        field[0] = 16;   // (0, 0)
        field[10] = 64;  // (1, 1)
        store.SetString("NumberLines", Json({{"score", 30},
                                             {"topScore", 90},
                                             {"field", field},
                                             {"nextBricks", {1, 2, 4}},
                                             {"fieldSaves", Json::array()},
                                             {"isGameOver", false},
                                             {"themeId", ""}})
                                           .dump());
    }
    std::unique_ptr<test::StoreLock> lock;
    Start(&lock);
    const Json state = State();
    lock.reset();
    EXPECT_EQ(cell(state, 0, 0), 16);
    EXPECT_EQ(cell(state, 1, 1), 64);
    EXPECT_EQ(state.at("next"), Json({1, 2, 4}));
    EXPECT_EQ(state.at("score"), 30);
    EXPECT_EQ(state.at("coins"), 4);
    EXPECT_EQ(state.at("boosters").at("Undo"), 2) << "the shown game's count, not the last game's";
    // The shown game became the current one as the screen was built, before the lock,
    // and resuming it changed nothing: no write was refused, so none is reported.
    EXPECT_FALSE(Shows(state, "SaveFailed"));
    int code = 0;
    Run({{{"cmd", "frames"}, {"n", 1}}}, &code);
    EXPECT_EQ(code, 0);
}

// A damaged store file was moved aside as the game started: the player is told once, on
// a line that a tap or a few seconds take away, and a restart of the game does not
// bring it back.
TEST_F(DriverSaveFailureTest, TheStoreSetAsideNoticeShowsOnceUntilTappedOrTimedOut) {
    for (const bool tapped : {true, false}) {
        SCOPED_TRACE(tapped ? "tapped" : "timed out");
        driver.reset();
        app.reset();
        ProcessState::Reset();
        std::filesystem::remove(StoreFile());
        std::ofstream(StoreFile(), std::ios::binary) << std::string(5000, '\x13');
        Start();
        const Json first = State();
        EXPECT_TRUE(Shows(first, "StoreSetAside"));
        EXPECT_FALSE(Shows(first, "SaveFailed"));
        int code = 0;
        const std::vector<Json> answers =
            tapped ? Run({{{"cmd", "tapObject"}, {"path", "Canvas/StoreSetAside"}},
                          {{"cmd", "frames"}, {"n", 1}},
                          {{"cmd", "state"}}},
                         &code)
                   : Run({{{"cmd", "advance"}, {"seconds", 7}},
                          {{"cmd", "state"}},
                          {{"cmd", "advance"}, {"seconds", 1.5}},
                          {{"cmd", "state"}}},
                         &code);
        if (!tapped) {
            EXPECT_TRUE(Shows(answers.at(1), "StoreSetAside")) << "shown a while";
        }
        EXPECT_FALSE(Shows(answers.back(), "StoreSetAside"));
        EXPECT_EQ(answers.back().at("board"), first.at("board")) << "the tap reached no board";
        EXPECT_EQ(code, 0);
    }
    int code = 0;
    const std::vector<Json> restarted =
        Run({{{"cmd", "tapObject"}, {"path", "Canvas/OptionsToggle"}},
             {{"cmd", "tapObject"}, {"path", "Canvas/Options/Content/Restart"}},
             {{"cmd", "frames"}, {"n", 2}},
             {{"cmd", "state"}}},
            &code);
    EXPECT_EQ(restarted.at(1), Json({{"ok", true}}));
    EXPECT_FALSE(Shows(restarted.back(), "StoreSetAside")) << restarted.back();
}

// A store that cannot be used at all (its folder cannot be made: a file holds its name)
// leaves a game that plays, from memory, with the save notice.
TEST_F(DriverSaveFailureTest, AStoreThatCannotBeMadeIsPlayedFromMemoryWithTheNotice) {
    const auto blocked = dir.Path() / "blocked";
    std::ofstream(blocked) << "a file, not a folder";
    GameApp::Options options;
    options.dataDir = blocked / "data";
    options.seed = 5;
    options.game = "NumberLines";
    options.services = test::QuietServicesFile(dir);
    app = std::make_unique<GameApp>(options);
    driver = std::make_unique<HeadlessDriver>(*app, out);
    const Json before = State();
    EXPECT_TRUE(Shows(before, "SaveFailed"));
    const auto [from, to] = AMove(before);
    int code = 0;
    const auto answers =
        Run({TapCell(from), TapCell(to), {{"cmd", "settle"}}, {{"cmd", "state"}}}, &code);
    EXPECT_TRUE(answers[1].contains("error")) << "the move is not reported as saved";
    EXPECT_NE(answers[3].at("board"), before.at("board"));
    EXPECT_EQ(code, 1);
}

}  // namespace
}  // namespace brickyard

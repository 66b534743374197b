// The game selector as a script meets it: which game a launch shows, flipping, a locked
// game under its offer and its unlocking, records put in place with `prefs set`.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/support/DriverSession.h"

namespace brickyard::test {
namespace {

class DriverSelectorTest : public DriverSession {
protected:
    // A launch without --game: the stored current game, else the first.
    std::vector<Json> Launch(std::initializer_list<Json> commands) {
        std::string script;
        for (const Json& command : commands) script += command.dump() + "\n";
        const auto result =
            RunBinary(DataDir() + " --services " + Quote(QuietServicesFile(dir).string()) +
                          " --seed 4 --headless",
                      script);
        EXPECT_EQ(result.code, 0) << result.out;
        return Answers(result.out);
    }
    static Json Cmd(const char* cmd) { return {{"cmd", cmd}}; }
    static Json Tap(const std::string& path) { return {{"cmd", "tapObject"}, {"path", path}}; }
    static Json Frames(int n) { return {{"cmd", "frames"}, {"n", n}}; }
    static Json Advance(double seconds) { return {{"cmd", "advance"}, {"seconds", seconds}}; }
    static bool Shows(const Json& state, const char* panel) {
        const Json& panels = state.at("panels");
        return std::find(panels.begin(), panels.end(), Json(panel)) != panels.end();
    }
    static Json Progress(const Json& prefs) {
        return Json::parse(prefs.at("prefs").at("UserProgress").get<std::string>());
    }
    void StoreProgress(Json progress) {
        Json record{{"coins", 0},
                    {"purchasedItems", Json::array()},
                    {"purchaseInProgress", Json::array()},
                    {"currentGameId", ""}};
        record.update(progress);
        Store("UserProgress", record);
    }
};

TEST_F(DriverSelectorTest, AFirstRunShowsTheFirstGameAndARestartTheLastShownOne) {
    const auto first = Launch({Cmd("state"), Tap("Canvas/Navigation/Next"),
                               Tap("Canvas/Navigation/Next"), Cmd("state"), Cmd("prefs")});
    EXPECT_EQ(first[0].at("game"), "NumberLines");
    EXPECT_EQ(first[3].at("game"), "Get11");
    EXPECT_EQ(Progress(first[4]).at("currentGameId"), "Get11");
    const auto second = Launch({Cmd("state")});
    EXPECT_EQ(second[0].at("game"), "Get11");
}

TEST_F(DriverSelectorTest, AStoredGameThatIsNoGameShowsTheFirstAndIsRewritten) {
    for (const char* stored : {"Tetris", "../../etc/passwd", "Games/NumberLines"}) {
        StoreProgress({{"currentGameId", stored}});
        const auto answers = Launch({Cmd("state"), Cmd("prefs")});
        EXPECT_EQ(answers[0].at("game"), "NumberLines") << stored;
        EXPECT_EQ(Progress(answers[1]).at("currentGameId"), "NumberLines") << stored;
    }
}

TEST_F(DriverSelectorTest, FlippingWrapsBothWaysAndArrowKeysFlipNothing) {
    const auto answers = Drive("NumberLines", {Tap("Canvas/Navigation/Previous"),
                                               Cmd("state"),
                                               Tap("Canvas/Navigation/Next"),
                                               Cmd("state"),
                                               {{"cmd", "key"}, {"key", "left"}},
                                               {{"cmd", "key"}, {"key", "right"}},
                                               Cmd("state")});
    EXPECT_EQ(answers[1].at("game"), "Rings");
    EXPECT_EQ(answers[3].at("game"), "NumberLines");
    EXPECT_EQ(answers[6].at("game"), "NumberLines");
}

TEST_F(DriverSelectorTest, ALockedGameAtLaunchWaitsWithTimeStoppedAndStoresNothing) {
    const auto answers = Drive("Bricks2048", {Frames(1), Cmd("state"), Cmd("prefs")});
    const Json& state = answers[1];
    EXPECT_TRUE(Shows(state, "Locked"));
    EXPECT_EQ(state.at("timeScale"), 0);
    EXPECT_FALSE(answers[2].at("prefs").contains("Bricks2048"));
    EXPECT_EQ(Progress(answers[2]).at("purchasedItems"), Json::array())
        << "no start boosters before it is owned";
}

TEST_F(DriverSelectorTest, ALockedBricksGameAfterAFlipHoldsItsBrickAndKeysWhileTimeRuns) {
    const auto answers = Drive("Merged", {Tap("Canvas/Navigation/Next"),
                                          Cmd("state"),
                                          Advance(4),
                                          {{"cmd", "key"}, {"key", "down"}},
                                          {{"cmd", "key"}, {"key", "left"}},
                                          Advance(4),
                                          Cmd("state"),
                                          Cmd("prefs")});
    const Json& before = answers[1];
    const Json& after = answers[6];
    EXPECT_EQ(before.at("game"), "Bricks2048");
    EXPECT_TRUE(Shows(after, "Locked"));
    EXPECT_EQ(after.at("timeScale"), 1) << "the interstitial request lets time run";
    EXPECT_EQ(after.at("falling"), before.at("falling"));
    EXPECT_EQ(after.at("board"), before.at("board"));
    EXPECT_FALSE(answers[7].at("prefs").contains("Bricks2048"));
}

TEST_F(DriverSelectorTest, AdvertisementsAlreadyWatchedUnlockTheGameAtOnceAndOnce) {
    StoreProgress({{"purchaseInProgress", Json::array({{{"item", "Bricks2048"}, {"value", 3}}})}});
    const auto answers = Drive("Bricks2048", {Frames(1), Cmd("state"), Cmd("prefs")});
    EXPECT_FALSE(Shows(answers[1], "Locked"));
    EXPECT_EQ(answers[1].at("timeScale"), 1);
    const Json items = Progress(answers[2]).at("purchasedItems");
    EXPECT_EQ(std::count(items.begin(), items.end(), Json("Bricks2048")), 1);
    EXPECT_TRUE(answers[2].at("prefs").contains("Bricks2048"))
        << "the owned game starts and is stored";
}

TEST_F(DriverSelectorTest, ACoinPurchaseUnlocksTheGameWithTimeRunning) {
    StoreProgress({{"coins", 200}});
    const auto answers = Drive(
        "Make10",
        {Advance(3), Cmd("state"), Tap("Canvas/Locked/Monetize/Buy"), Frames(1), Cmd("state")});
    EXPECT_TRUE(Shows(answers[1], "Locked"));
    EXPECT_EQ(answers[2], Json({{"ok", true}})) << "the buy control is offered";
    const Json& bought = answers[4];
    EXPECT_FALSE(Shows(bought, "Locked"));
    EXPECT_EQ(bought.at("coins"), 50);
    EXPECT_EQ(bought.at("timeScale"), 1);
    EXPECT_EQ(bought.at("game"), "Make10");
}

TEST_F(DriverSelectorTest, ALockedThemeIsOnlyPreviewedAndClosingKeepsTheLastAvailableOne) {
    // Previews in collection order: 1 is free, 3 costs coins.
    const auto answers =
        Drive("NumberLines",
              {Frames(1), Tap("Canvas/ThemesToggle"), Frames(1), Cmd("state"),
               Tap("Canvas/Themes/Content/Previews/1"), Tap("Canvas/Themes/Content/Previews/3"),
               Tap("Canvas/Themes/Content/Close"), Frames(1), Cmd("state"), Cmd("prefs")});
    EXPECT_TRUE(Shows(answers[3], "Themes"));
    EXPECT_EQ(answers[3].at("timeScale"), 0) << "the game waits under the panel";
    EXPECT_FALSE(Shows(answers[8], "Themes"));
    const Json record = Json::parse(answers[9].at("prefs").at("NumberLines").get<std::string>());
    EXPECT_EQ(record.at("themeId"), "NumberLinesNight");
    // Another game keeps its own choice.
    const auto other = Drive("Get11", {Frames(1), Cmd("prefs")});
    EXPECT_FALSE(other[1].at("prefs").contains("Get11") &&
                 Json::parse(other[1].at("prefs").at("Get11").get<std::string>()).at("themeId") ==
                     "NumberLinesNight");
}

}  // namespace
}  // namespace brickyard::test

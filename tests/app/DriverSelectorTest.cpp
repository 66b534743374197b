// The game selector as a script meets it: which game a launch shows, flipping, a locked
// game under its offer and its unlocking, records put in place with `prefs set`.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/support/DriverSession.h"

namespace brickyard::test {
namespace {

// Plays scripts of JSON commands against headless runs of the game and checks the answers: which
// game is shown, what is locked, and what ends up in the stored records. A test seeds the store
// first, with Store, StoreProgress or Own, because a run reads its records as it starts. Launch
// leaves the choice of game to the stored progress, while Drive is given one. Answers are matched
// to commands by position, so inserting a command shifts the indexes used after it. Runs within
// one test share the store, which is how a test sees what survives a restart.
class DriverSelectorTest : public DriverSession {
protected:
    // A launch without --game: the stored current game, else the first.
    std::vector<Json> Launch(std::initializer_list<Json> commands) {
        // One command per line, in order, so the answer at index i belongs to the command at index
        // i.
        std::string script;
        for (const Json& command : commands) script += command.dump() + "\n";
        const auto result =
            RunBinary(DataDir() + " --services " + Quote(QuietServicesFile(dir).string()) +
                          " --seed 4 --headless",
                      script);
        // A non-zero exit code marks the test failed but does not stop it, so the answers are
        // still parsed and the caller's own checks run too. The output is printed to show which
        // answer went wrong.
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
    // Preferences hold each record as JSON text inside a string, so the answer is parsed a second
    // time here. A missing record makes at() throw; a test that expects no record asks contains()
    // on the prefs object instead.
    static Json Progress(const Json& prefs) {
        return Json::parse(prefs.at("prefs").at("UserProgress").get<std::string>());
    }
    static Json Record(const Json& prefs, const char* game) {
        return Json::parse(prefs.at("prefs").at(game).get<std::string>());
    }
    // Lets a test name just the keys it cares about. The defaults make a complete record, and the
    // test's keys then replace them whole: a given purchasedItems array takes the place of the
    // empty one and is not appended to it. Calling it again rewrites the record, so nothing from
    // an earlier run in the same test remains.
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
    // Two flips pass NumberLines and NumberLinesHex and end on Get11. Stopping beyond the first
    // game matters: a restart that ignored the stored id would show NumberLines and be caught.
    const auto first = Launch({Cmd("state"), Tap("Canvas/Navigation/Next"),
                               Tap("Canvas/Navigation/Next"), Cmd("state"), Cmd("prefs")});
    EXPECT_EQ(first[0].at("game"), "NumberLines");
    EXPECT_EQ(first[3].at("game"), "Get11");
    EXPECT_EQ(Progress(first[4]).at("currentGameId"), "Get11");
    const auto second = Launch({Cmd("state")});
    EXPECT_EQ(second[0].at("game"), "Get11");
}

TEST_F(DriverSelectorTest, AStoredGameThatIsNoGameShowsTheFirstAndIsRewritten) {
    // An unknown name, a path, and a real game's name behind a folder prefix: the id has to match
    // a game exactly, so the last one falls back to the first game as well. Reading prefs
    // afterwards shows that the bad id was replaced in the store, not merely skipped.
    for (const char* stored : {"Tetris", "../../etc/passwd", "Games/NumberLines"}) {
        StoreProgress({{"currentGameId", stored}});
        const auto answers = Launch({Cmd("state"), Cmd("prefs")});
        EXPECT_EQ(answers[0].at("game"), "NumberLines") << stored;
        EXPECT_EQ(Progress(answers[1]).at("currentGameId"), "NumberLines") << stored;
    }
}

TEST_F(DriverSelectorTest, FlippingWrapsBothWaysAndArrowKeysFlipNothing) {
    // NumberLines is the first game and Rings the last, so Previous wraps to the end and Next
    // wraps back to the start. The two keys are opposite and would cancel out if both flipped, so
    // the last check proves that together they leave the game unchanged.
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
    // Launching straight into a locked game leaves the time scale at 0, unlike reaching one by a
    // flip, where an interstitial request sets time running. The missing record shows that the
    // locked game was neither started nor saved.
    const auto answers = Drive("Bricks2048", {Frames(1), Cmd("state"), Cmd("prefs")});
    const Json& state = answers[1];
    EXPECT_TRUE(Shows(state, "Locked"));
    EXPECT_EQ(state.at("timeScale"), 0);
    EXPECT_FALSE(answers[2].at("prefs").contains("Bricks2048"));
    EXPECT_EQ(Progress(answers[2]).at("purchasedItems"), Json::array())
        << "no start boosters before it is owned";
}

// A locked game has no record: its state names no score rather than the last game's.
TEST_F(DriverSelectorTest, ALockedGameAfterAScoredOneReportsNoScores) {
    // The stored top score of 40 gives the first state a value that could leak into the next one.
    // Previous from Merged leads to Make10, which is locked here.
    Store("Merged", {{"score", 12},
                     {"topScore", 40},
                     {"field", Field(5, 5, {{0, 1, 1}, {1, 1, 1}})},
                     {"nextBricks", {1, 4}},
                     {"fieldSaves", Json::array()},
                     {"isGameOver", false},
                     {"themeId", ""}});
    const auto answers =
        Drive("Merged", {Cmd("state"), Tap("Canvas/Navigation/Previous"), Frames(2), Cmd("state")});
    EXPECT_EQ(answers[0].at("topScore"), 40);
    const Json& locked = answers[3];
    EXPECT_EQ(locked.at("game"), "Make10");
    EXPECT_TRUE(Shows(locked, "Locked"));
    // The keys must be absent altogether; a score of 0 would read as a game that had been played.
    EXPECT_FALSE(locked.contains("score"));
    EXPECT_FALSE(locked.contains("topScore"));
}

TEST_F(DriverSelectorTest, ALockedBricksGameAfterAFlipHoldsItsBrickAndKeysWhileTimeRuns) {
    // The first state is taken right after the flip, then four seconds pass, both keys are sent,
    // and four more seconds give them time to act. With time running at scale 1, an unchanged
    // falling brick and board can only come from the game being held, not from a stopped clock.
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
    // The stored count of 3 already meets the price in advertisements, so the game is unlocked
    // without a tap on its offer.
    StoreProgress({{"purchaseInProgress", Json::array({{{"item", "Bricks2048"}, {"value", 3}}})}});
    const auto answers = Drive("Bricks2048", {Frames(1), Cmd("state"), Cmd("prefs")});
    EXPECT_FALSE(Shows(answers[1], "Locked"));
    EXPECT_EQ(answers[1].at("timeScale"), 1);
    const Json items = Progress(answers[2]).at("purchasedItems");
    // purchasedItems may hold a name several times, which is how owned boosters are counted, so a
    // second grant would show up as a duplicate. Testing for mere presence would miss it.
    EXPECT_EQ(std::count(items.begin(), items.end(), Json("Bricks2048")), 1);
    EXPECT_TRUE(answers[2].at("prefs").contains("Bricks2048"))
        << "the owned game starts and is stored";
}

TEST_F(DriverSelectorTest, ACoinPurchaseUnlocksTheGameWithTimeRunning) {
    StoreProgress({{"coins", 200}});
    // Three seconds pass before the tap so that the offer and its buy control are up; the answer
    // to the tap is checked below for that reason. Of the 200 coins 50 remain, so the game costs
    // 150.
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
    // Preview 1 was chosen first and is free, so it became the game's theme. Preview 3 was tapped
    // after it but never paid for, and closing the panel must not record it.
    EXPECT_EQ(record.at("themeId"), "NumberLinesNight");
    // Another game keeps its own choice.
    const auto other = Drive("Get11", {Frames(1), Cmd("prefs")});
    // Passes when Get11 has no record yet or has one with another theme. The contains() test has
    // to come first, since at() throws on a missing key.
    EXPECT_FALSE(other[1].at("prefs").contains("Get11") &&
                 Json::parse(other[1].at("prefs").at("Get11").get<std::string>()).at("themeId") ==
                     "NumberLinesNight");
}

TEST_F(DriverSelectorTest, AnOpenPanelCoversTheHeadersToggles) {
    // Opened once the launch's advertisements have settled; the options ask for an
    // interstitial, which lets time run, the theme panel keeps the game stopped.
    struct Case {
        const char* opener;
        const char* shown;
        const char* coveredToggle;
        const char* coveredPanel;
        int timeScale;
    };
    for (const Case& c :
         {Case{"Canvas/ThemesToggle", "Themes", "Canvas/OptionsToggle", "Options", 0},
          Case{"Canvas/OptionsToggle", "Options", "Canvas/ThemesToggle", "Themes", 1}}) {
        const auto answers = Drive("NumberLines", {Advance(2), Tap(c.opener), Advance(1),
                                                   Tap(c.coveredToggle), Advance(1), Cmd("state")});
        const Json& state = answers.back();
        // Both halves are needed: the tap on the covered toggle must neither open its own panel
        // nor close the one lying over it.
        EXPECT_TRUE(Shows(state, c.shown)) << c.opener;
        EXPECT_FALSE(Shows(state, c.coveredPanel)) << c.coveredToggle << " opened over " << c.shown;
        EXPECT_EQ(state.at("timeScale"), c.timeScale) << "under " << c.shown;
    }
}

TEST_F(DriverSelectorTest, ABoughtThemeIsRecordedOnceInThisGamesRecordWithOnlyThePlayButton) {
    // Previews in collection order: 3 costs 200 coins, 4 three advertisements.
    struct Way {
        const char* name;
        // Keys laid over the default progress before the run, such as the coins to spend or the
        // advertisements already watched.
        Json progress;
        const char* preview;
        // Commands sent once the preview is selected. Empty when the stored progress alone already
        // covers the price.
        std::vector<Json> pay;
        const char* theme;
    };
    const Json watch = {{"cmd", "tapObject"}, {"path", "Canvas/Themes/Content/Monetize/WatchAds"}};
    const std::vector<Way> ways = {
        {"coins",
         {{"coins", 300}},
         "3",
         {Tap("Canvas/Themes/Content/Monetize/Buy")},
         "NumberLinesSunset"},
        {"ads",
         Json::object(),
         "4",
         {watch, Advance(3), watch, Advance(3), watch, Advance(3)},
         "NumberLinesOcean"},
        {"stored progress",
         {{"purchaseInProgress", Json::array({{{"item", "NumberLinesOcean"}, {"value", 3}}})}},
         "4",
         {},
         "NumberLinesOcean"},
    };
    // The ways share one store, and two of them buy the same theme. Both records are therefore
    // rewritten on each pass; otherwise the theme bought by watching would already be owned when
    // the stored progress is tried.
    for (const Way& way : ways) {
        Store("NumberLines", {{"score", 0},
                              {"topScore", 0},
                              {"field", test::Field(9, 9, {{4, 4, 2}})},
                              {"nextBricks", {1, 1, 1}},
                              {"fieldSaves", Json::array()},
                              {"isGameOver", false},
                              {"themeId", ""}});
        StoreProgress(way.progress);
        std::string script =
            Json(Frames(1)).dump() + "\n" + Tap("Canvas/ThemesToggle").dump() + "\n" +
            Advance(1).dump() + "\n" +
            Tap(std::string("Canvas/Themes/Content/Previews/") + way.preview).dump() + "\n" +
            Advance(1).dump() + "\n";
        // The number of payment steps differs by way: one for coins, six for advertisements, none
        // for stored progress. That makes the scripts 13, 18 and 12 commands long.
        for (const Json& step : way.pay) script += step.dump() + "\n";
        script += Frames(1).dump() + "\n" + Cmd("scene").dump() + "\n" + Cmd("prefs").dump() +
                  "\n" + Tap("Canvas/Themes/Content/Play").dump() + "\n" + Frames(1).dump() + "\n" +
                  Cmd("state").dump() + "\n" + Cmd("prefs").dump() + "\n";
        const auto result =
            RunBinary(DataDir() + " --services " + Quote(QuietServicesFile(dir).string()) +
                          " --seed 4 --game NumberLines --headless",
                      script);
        ASSERT_EQ(result.code, 0) << result.out;
        const auto answers = Answers(result.out);
        ASSERT_GE(answers.size(), 5u) << way.name;
        // Counted from the end, because the closing commands are the same for each way while the
        // payment before them is not: scene is n - 6, prefs n - 5, the Play tap n - 4, a frame n -
        // 3, state n - 2 and the last prefs n - 1.
        const std::size_t n = answers.size();
        const Json& scene = answers[n - 6];
        EXPECT_TRUE(Active(scene, "Canvas/Themes/Content/Play")) << way.name;
        EXPECT_FALSE(Active(scene, "Canvas/Themes/Content/Monetize")) << way.name;
        // Read before Play is tapped, so the purchase itself must have stored the item.
        const Json items = Progress(answers[n - 5]).at("purchasedItems");
        EXPECT_EQ(std::count(items.begin(), items.end(), Json(way.theme)), 1) << way.name << items;
        EXPECT_FALSE(Shows(answers[n - 2], "Themes")) << way.name << ": play closes the panel";
        EXPECT_EQ(Record(answers[n - 1], "NumberLines").at("themeId"), way.theme) << way.name;
        // Counted again after Play, which must apply the owned theme without adding it a second
        // time.
        const Json after = Progress(answers[n - 1]).at("purchasedItems");
        EXPECT_EQ(std::count(after.begin(), after.end(), Json(way.theme)), 1) << way.name;
    }
}

TEST_F(DriverSelectorTest, AThemeChosenInOneGameLeavesTheOthersAndComesBackWithIt) {
    // Preview 1 of number lines is free; the next game (hex) keeps its own.
    const auto answers =
        Drive("NumberLines",
              {Frames(1), Tap("Canvas/Navigation/Next"), Frames(1), Cmd("prefs"),
               Tap("Canvas/Navigation/Previous"), Frames(1), Tap("Canvas/ThemesToggle"), Advance(1),
               Tap("Canvas/Themes/Content/Previews/1"), Tap("Canvas/Themes/Content/Play"),
               Frames(1), Tap("Canvas/Navigation/Next"), Frames(1), Cmd("state"), Cmd("prefs"),
               Tap("Canvas/Navigation/Previous"), Frames(1), Cmd("state"), Cmd("prefs")});
    const std::size_t n = answers.size();
    ASSERT_EQ(n, 19u);
    const Json hexBefore = Record(answers[3], "NumberLinesHex").at("themeId");
    EXPECT_EQ(answers[13].at("game"), "NumberLinesHex");
    EXPECT_EQ(Record(answers[14], "NumberLinesHex").at("themeId"), hexBefore);
    EXPECT_EQ(Record(answers[14], "NumberLines").at("themeId"), "NumberLinesNight");
    EXPECT_EQ(answers[17].at("game"), "NumberLines");
    EXPECT_EQ(Record(answers[18], "NumberLines").at("themeId"), "NumberLinesNight");
    EXPECT_EQ(Record(answers[18], "NumberLinesHex").at("themeId"), hexBefore);
    // The state's own theme is compared only when the answer carries one; the stored records
    // checked above hold the rule either way.
    if (answers[17].contains("theme")) {
        EXPECT_EQ(answers[17].at("theme"), "NumberLinesNight");
    }
}

TEST_F(DriverSelectorTest, ANineByNineBoardFilledByTheLastMoveEndsTheGameUntilTheNextProcess) {
    // A full board whose neighbours all differ, but for two empty cells: moving (1, 0)
    // into (0, 0) merges nothing, two previews fill the board and the third finds no cell.
    std::vector<int> field(81, 0);
    // Columns are stored one after another, so (x, y) is at x * 9 + y. The exponent moves by 1 to
    // the next column and by 2 to the next row, modulo 5, and diagonals differ by 1 or 3, so no
    // two touching cells are equal. The brick at (1, 0) is 2 << 1 = 4; once in (0, 0) it touches 8
    // at (0, 1) and 16 at (1, 1).
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y)
            field[static_cast<std::size_t>(x * 9 + y)] = 2 << ((x + 2 * y) % 5);
    }
    // Index 0 is (0, 0) and index 80 is (8, 8). The move fills the first and frees (1, 0), so two
    // cells are still empty when the new bricks arrive.
    field[0] = 0;
    field[80] = 0;
    Store("NumberLines", {{"score", 20},
                          {"topScore", 90},
                          {"field", field},
                          {"nextBricks", {1, 1, 1}},
                          {"fieldSaves", Json::array()},
                          {"isGameOver", false},
                          {"themeId", ""}});
    // Owning boosters of both kinds makes the later taps meaningful: they have something to use,
    // so an unchanged count and nothing armed come from the game being over.
    Own({"NumberLinesUndo", "NumberLinesUndo", "NumberLinesClearBrick"});
    const auto lost = Drive("NumberLines", {{{"cmd", "tapCell"}, {"x", 1}, {"y", 0}},
                                            {{"cmd", "tapCell"}, {"x", 0}, {"y", 0}},
                                            {{"cmd", "settle"}},
                                            Cmd("state"),
                                            Tap("Canvas/Boosters/0"),
                                            Tap("Canvas/Boosters/1"),
                                            Frames(2),
                                            Cmd("state")});
    ASSERT_EQ(lost.size(), 8u);
    EXPECT_TRUE(Shows(lost[3], "GameOver"));
    EXPECT_EQ(lost[3].at("isGameOver"), true);
    EXPECT_EQ(lost[7].at("armed"), nullptr) << "booster taps are inert";
    EXPECT_EQ(lost[7].at("boosters"), lost[3].at("boosters"));
    EXPECT_EQ(lost[7].at("board"), lost[3].at("board"));
    // A tap on a booster can also open its purchase panel, so that way out of a lost game is
    // checked as well.
    EXPECT_FALSE(Shows(lost[7], "BoostersPanel"));

    // A second run on the same store. The lost board is not resumed: the score starts at 0 instead
    // of the stored 20 or more, and the board holds just the starting bricks.
    const auto next = Drive("NumberLines", {Frames(2), Cmd("state")});
    EXPECT_FALSE(Shows(next[1], "GameOver"));
    EXPECT_EQ(next[1].at("isGameOver"), false);
    EXPECT_EQ(next[1].at("score"), 0);
    int bricks = 0;
    for (const auto& row : next[1].at("board"))
        for (const auto& cell : row) bricks += cell.is_null() ? 0 : 1;
    EXPECT_EQ(bricks, 5) << "a new game's starting bricks";
}

}  // namespace
}  // namespace brickyard::test

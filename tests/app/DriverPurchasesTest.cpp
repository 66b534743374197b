// Boosters bought as a script meets them: stored coins and advertisement progress, the
// booster row and its purchase panel, the options' restart and quit, across processes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/support/DriverSession.h"

namespace brickyard {
namespace {

// Drives the game through scripts of taps, waits and queries and checks what buying, using and
// restarting do to coins, booster counts and the stored records. Each test first stores a board
// and a progress record, since the process started by Drive reads them, then sends one script and
// picks its answers by position, so adding or removing a command shifts the indexes below it. The
// small static helpers build the commands and read the answers. Tests that call Drive again work
// on the data the earlier run left behind.
class DriverPurchasesTest : public test::DriverSession {
protected:
    // A resumable number-lines board with a few bricks, so the start counts are not reset.
    // With a move to take back, Undo can be armed.
    void StoreBoard(bool withMoveToUndo = false) {
        const auto field = test::Field(9, 9, {{0, 0, 2}, {4, 4, 8}, {8, 8, 4}});
        Json saves = Json::array();
        // The undo point repeats the current score and field, so it only makes an undo available;
        // taking it back would show the same board.
        if (withMoveToUndo)
            saves.push_back({{"score", 6}, {"field", field}, {"nextBricks", {1, 2, 4}}});
        Store("NumberLines", {{"score", 6},
                              {"topScore", 40},
                              {"field", field},
                              {"nextBricks", {1, 2, 4}},
                              {"fieldSaves", saves},
                              {"isGameOver", false},
                              {"themeId", ""}});
    }
    // Replaces the whole progress record, so what an earlier run bought or spent is gone. A
    // booster owned several times needs one entry in items for each unit.
    void StoreProgress(int coins, const Json& items, const Json& progress = Json::array()) {
        Store("UserProgress", {{"coins", coins},
                               {"purchasedItems", items},
                               {"purchaseInProgress", progress},
                               {"currentGameId", "NumberLines"}});
    }
    static Json Tap(const std::string& path) { return {{"cmd", "tapObject"}, {"path", path}}; }
    static Json Wait(double seconds) { return {{"cmd", "advance"}, {"seconds", seconds}}; }
    static Json Query(const char* cmd) { return {{"cmd", cmd}}; }
    static Json Monetize(const char* control) {
        return Tap(std::string("Canvas/BoostersPanel/Content/Monetize/") + control);
    }
    // Expects a state answer, whose panels array lists the open panels by name.
    static bool Has(const Json& state, const char* panel) {
        const Json& panels = state["panels"];
        return std::find(panels.begin(), panels.end(), Json(panel)) != panels.end();
    }
    // A record is kept as JSON text inside the preference value, so it has to be parsed a second
    // time. The key must be present, because reading a missing key from a const Json is not
    // allowed.
    static Json Stored(const Json& prefs, const char* key) {
        return Json::parse(prefs["prefs"][key].get<std::string>());
    }
    // Counts duplicates, since the stored list repeats an item once per unit: three Undo boosters
    // are three equal strings.
    static int Entries(const Json& progress, const std::string& item) {
        const Json& items = progress["purchasedItems"];
        return static_cast<int>(std::count(items.begin(), items.end(), Json(item)));
    }
};

// Button order of the number-lines row: Undo, ClearBrick, ClearNumber, Explosion.
TEST_F(DriverPurchasesTest, ABoosterBoughtWithCoinsIsStoredArmedAndKeptByTheNextProcess) {
    StoreBoard(true);
    // No Undo is owned at the start, so the count of 3 checked below comes entirely from the one
    // purchase. The single ClearBrick is there to show that other holdings survive it.
    StoreProgress(70, {"NumberLinesClearBrick"});
    const auto answers = Drive("NumberLines", {Tap("Canvas/Boosters/0"), Query("state"), Wait(2.1),
                                               Monetize("Buy"), Query("state"), Query("prefs")});
    ASSERT_EQ(answers.size(), 6u);
    const Json& open = answers[1];
    EXPECT_TRUE(Has(open, "BoostersPanel"));
    EXPECT_EQ(open["timeScale"], 0);
    const Json& bought = answers[4];
    // The price is 30: 70 coins less 30 leaves 40.
    EXPECT_EQ(bought["coins"], 40);
    EXPECT_EQ(bought["boosters"]["Undo"], 3);
    EXPECT_EQ(bought["armed"], "Undo");
    EXPECT_FALSE(Has(bought, "BoostersPanel"));
    const Json stored = Stored(answers[5], "UserProgress");
    EXPECT_EQ(stored["coins"], 40);
    EXPECT_EQ(Entries(stored, "NumberLinesUndo"), 3);

    const auto later = Drive("NumberLines", {Query("state"), Query("scene")});
    EXPECT_EQ(later[0]["coins"], 40);
    EXPECT_EQ(later[0]["boosters"]["Undo"], 3);
    EXPECT_EQ(later[0]["boosters"]["ClearBrick"], 1);
    // A new game would have granted start boosters. ClearBrick still at 1 and Explosion at 0 show
    // that the second process resumed the stored board instead.
    EXPECT_EQ(later[0]["boosters"]["Explosion"], 0);
}

TEST_F(DriverPurchasesTest,
       OneAdvertisementShortOfThePriceBuysTheBoosterAndItsUseRestartsTheProgress) {
    StoreBoard();
    // The progress value is 0 of a price of one advertisement, so a single viewing completes the
    // purchase without coins.
    StoreProgress(0, Json::array(), {{{"item", "NumberLinesExplosion"}, {"value", 0}}});
    // The shipped Explosion costs one advertisement and gives two.
    const auto answers = Drive("NumberLines", {Tap("Canvas/Boosters/3"),
                                               Wait(2.1),
                                               Monetize("WatchAds"),
                                               Wait(1.5),  // the advertisement plays and pays
                                               Query("state"),
                                               {{"cmd", "tapCell"}, {"x", 4}, {"y", 4}},
                                               {{"cmd", "settle"}},
                                               Query("state"),
                                               Query("prefs")});
    ASSERT_EQ(answers.size(), 9u);
    const Json& bought = answers[4];
    EXPECT_EQ(bought["boosters"]["Explosion"], 2);
    EXPECT_EQ(bought["armed"], "Explosion");
    const Json& used = answers[7];
    EXPECT_EQ(used["boosters"]["Explosion"], 1);
    EXPECT_EQ(used["armed"], nullptr);
    // Cell (4, 4) held the 8. Rows are reported top first, so y = 4 of nine rows is row 8 - 4 = 4;
    // only in this middle row do y and the row index agree.
    EXPECT_EQ(used["board"][4][4], nullptr);  // the exploded brick
    const Json stored = Stored(answers[8], "UserProgress");
    // The stored list follows the use: two entries bought, one spent, one left.
    EXPECT_EQ(Entries(stored, "NumberLinesExplosion"), 1);
    EXPECT_EQ(stored["purchaseInProgress"][0]["item"], "NumberLinesExplosion");
    EXPECT_EQ(stored["purchaseInProgress"][0]["value"], 0);
}

// With no rewarded advertisement to be had (offline, or no fill), the coins a player holds
// still buy the locked game, the booster and the theme; short of coins the controls that
// need an advertisement wait for one.
TEST_F(DriverPurchasesTest, WithNoRewardedFillCoinsInHandBuyInEveryPurchaseControl) {
    struct Place {
        const char* name;
        const char* game;
        std::vector<Json> open;  // from launch to the control's choice
        const char* monetize;
        int price;
    };
    const std::vector<Place> places = {
        {"locked game", "Make10", {Wait(3)}, "Canvas/Locked/Monetize", 150},
        {"booster panel",
         "NumberLines",
         {Tap("Canvas/Boosters/0"), Wait(2.1)},
         "Canvas/BoostersPanel/Content/Monetize",
         30},
        {"theme panel",
         "NumberLines",
         {{{"cmd", "frames"}, {"n", 1}},
          Tap("Canvas/ThemesToggle"),
          Wait(1),
          Tap("Canvas/Themes/Content/Previews/3"),
          Wait(1.1)},
         "Canvas/Themes/Content/Monetize",
         200},
    };
    // Applies to all six runs of the loop. The fixture is built anew for each test, so the other
    // tests keep their own fill.
    services["simulation"]["formats"]["rewarded"]["fill"] = 0;
    // Joins the names of all active controls, so comparing with a single name also proves the
    // others hidden: Buy and WatchAds together would give "BuyWatchAds".
    const auto shown = [](const Json& scene, const std::string& monetize) {
        std::string controls;
        for (const char* control : {"Buy", "WatchAds", "GetCoins", "Loading"})
            if (test::Active(scene, monetize + "/" + control)) controls += control;
        return controls;
    };
    for (const Place& place : places) {
        // One balance is comfortably enough and one is a single coin short. For the booster at 30
        // these are 80, which leaves 50 after buying, and 29, which must stay untouched.
        for (const int coins : {place.price + 50, place.price - 1}) {
            SCOPED_TRACE(std::string(place.name) + " with " + std::to_string(coins) + " coins");
            const bool enough = coins >= place.price;
            StoreBoard();
            // Make10 is not among the purchased items, which keeps it locked for the first place.
            // Both records are stored again in each round, so a purchase in one case cannot help
            // the next.
            StoreProgress(coins, {"NumberLines"});
            std::vector<Json> script = place.open;
            script.push_back(Query("scene"));
            script.push_back(Wait(5));  // no advertisement comes: the choice stays
            script.push_back(Query("scene"));
            // Only the case with enough coins taps Buy, so the script length varies. The closing
            // state is therefore read with back(), while the two scene answers keep fixed places.
            if (enough) script.push_back(Tap(std::string(place.monetize) + "/Buy"));
            script.push_back(Query("state"));
            // The opening commands take answers 0 to n - 1, so the first scene is at n, the wait
            // at n + 1 and the second scene at n + 2.
            const std::size_t n = place.open.size();

            const auto answers = Drive(place.game, script);
            ASSERT_EQ(answers.size(), script.size());
            const char* expected = enough ? "Buy" : "Loading";
            EXPECT_EQ(shown(answers[n], place.monetize), expected);
            EXPECT_EQ(shown(answers[n + 2], place.monetize), expected);
            EXPECT_EQ(answers.back()["coins"], enough ? coins - place.price : coins);
        }
    }
}

TEST_F(DriverPurchasesTest, TheOptionsRestartStartsAfreshAndQuitEndsTheRunAfterItsAnswer) {
    StoreBoard();
    // No boosters are stored, so the three Undo seen after the restart can only have been granted
    // by the new game.
    StoreProgress(5, Json::array());
    const auto answers = Drive("NumberLines", {Tap("Canvas/OptionsToggle"),
                                               Query("state"),
                                               Tap("Canvas/Options/Content/Restart"),
                                               {{"cmd", "frames"}, {"n", 2}},
                                               Query("state"),
                                               Tap("Canvas/OptionsToggle"),
                                               Tap("Canvas/Options/Content/Quit"),
                                               Query("state")});
    // Eight commands are sent but seven answered: the state query after Quit finds no process to
    // answer it, and the last answer is the one to Quit itself.
    ASSERT_EQ(answers.size(), 7u) << "the run ends with the quit's answer";
    EXPECT_TRUE(Has(answers[1], "Options"));
    const Json& fresh = answers[4];
    EXPECT_EQ(fresh["score"], 0);
    // The restart clears the score of 6 but keeps the stored best of 40.
    EXPECT_EQ(fresh["topScore"], 40);
    EXPECT_EQ(fresh["isGameOver"], false);
    EXPECT_FALSE(Has(fresh, "Options"));
    EXPECT_EQ(fresh["boosters"]["Undo"], 3);  // a new game's start counts
    EXPECT_EQ(answers[6], Json({{"ok", true}}));
}

// A restart reloads the scene at the end of its frame and the new board builds in the next
// one: until then no board is shown, rather than an empty board that takes no tap.
TEST_F(DriverPurchasesTest, RightAfterARestartNoBoardIsShownUntilTheNextFrame) {
    StoreBoard();
    StoreProgress(5, Json::array());
    const auto answers = Drive("NumberLines", {Tap("Canvas/OptionsToggle"),
                                               Tap("Canvas/Options/Content/Restart"),
                                               Query("state"),
                                               {{"cmd", "frames"}, {"n", 1}},
                                               Query("state"),
                                               {{"cmd", "tapCell"}, {"x", 0}, {"y", 0}}});
    ASSERT_EQ(answers.size(), 6u);
    // Tested with contains because the keys must be absent altogether; a null or empty board would
    // still be a board shown.
    EXPECT_FALSE(answers[2].contains("game")) << answers[2];
    EXPECT_FALSE(answers[2].contains("board")) << answers[2];
    EXPECT_EQ(answers[4]["game"], "NumberLines");
    const Json& rows = answers[4]["board"];
    // Empty cells are reported as null, so one non-null cell in any row is enough to tell a built
    // board from a bare grid.
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                            [](const Json& row) {
                                return std::any_of(row.begin(), row.end(), [](const Json& cell) {
                                    return !cell.is_null();
                                });
                            }))
        << "a new game starts with bricks: " << rows;
    // The tap comes right after the single frame, so its ok shows that the board not only appears
    // but already accepts input.
    EXPECT_EQ(answers[5], Json({{"ok", true}}));
}

}  // namespace
}  // namespace brickyard

// The last chance and the ad services as a script meets them: a stored number-lines
// board that one move loses, then the offer, the rewarded advertisement and the restart.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/support/DriverSession.h"

namespace brickyard {
namespace {

// Supplies the losing position and short builders for the script commands. Drive answers each
// command in order, so the tests read answers by the command's position in the script.
class DriverAdsTest : public test::DriverSession {
protected:
    // A full board whose neighbours all differ, but for two empty cells: moving (1, 0)
    // into (0, 0) merges nothing, two previews fill the board and the third finds no cell.
    void StoreALosingBoard() {
        // 81 cells, column after column: cell (x, y) is at x * 9 + y.
        std::vector<int> field(81, 0);
        // The exponent moves by 1 per column and by 2 per row, modulo 5, so no two neighbours are
        // equal. For example (1, 0) holds 4, while (2, 0) and (0, 1) both hold 8. Values run from
        // 2 to 32.
        for (int x = 0; x < 9; ++x) {
            for (int y = 0; y < 9; ++y)
                field[static_cast<std::size_t>(x * 9 + y)] = 2 << ((x + 2 * y) % 5);
        }
        // (0, 0) is the target of the move. Once the brick leaves (1, 0), that cell and (8, 8) are
        // the two the previews fill.
        field[0 * 9 + 0] = 0;
        field[8 * 9 + 8] = 0;
        // The previews are 1s, a number the board does not hold, and their two cells are far
        // apart, so the drops merge nothing either.
        Store("NumberLines", {{"score", 20},
                              {"topScore", 90},
                              {"field", field},
                              {"nextBricks", {1, 1, 1}},
                              {"fieldSaves", Json::array()},
                              {"isGameOver", false},
                              {"themeId", ""}});
    }
    // The first tap picks the brick and the second, LosingTarget, names the empty cell, so the two
    // go in this order.
    static Json LosingMove() { return {{"cmd", "tapCell"}, {"x", 1}, {"y", 0}}; }
    static Json LosingTarget() { return {{"cmd", "tapCell"}, {"x", 0}, {"y", 0}}; }
    static Json Tap(const std::string& path) {
        return {{"cmd", "tapObject"}, {"path", "Canvas/GameOver/" + path}};
    }
    static Json Wait(double seconds) { return {{"cmd", "advance"}, {"seconds", seconds}}; }
    // The const lookup needs `panels` to be present in the answer, so pass only answers to
    // `state`.
    static bool Has(const Json& state, const char* panel) {
        const Json& panels = state["panels"];
        return std::find(panels.begin(), panels.end(), Json(panel)) != panels.end();
    }
};

TEST_F(DriverAdsTest, AWatchedAdClearsTheLostBoardAndDropsItsUndoPoints) {
    StoreALosingBoard();
    // 1.5 seconds is enough for the move and the drops to end in a lost game, yet short enough
    // that the offer is still open for the tap on Watch.
    const auto answers = Drive("NumberLines", {LosingMove(),
                                               LosingTarget(),
                                               Wait(1.5),
                                               {{"cmd", "state"}},
                                               Tap("LastChance/Watch"),
                                               Wait(0.1),
                                               {{"cmd", "state"}},
                                               Wait(1.5),
                                               {{"cmd", "state"}},
                                               {{"cmd", "prefs"}}});
    ASSERT_EQ(answers.size(), 10u);
    const Json& offer = answers[3];
    EXPECT_EQ(offer["isGameOver"], true);
    EXPECT_TRUE(Has(offer, "GameOver"));
    EXPECT_TRUE(Has(offer, "LastChance"));
    EXPECT_TRUE(Has(answers[6], "Rewarded"));  // the advertisement covers the screen

    const Json& resumed = answers[8];
    EXPECT_EQ(resumed["isGameOver"], false);
    EXPECT_FALSE(Has(resumed, "GameOver"));
    // Still the stored 20: neither the losing move nor the clearing scores.
    EXPECT_EQ(resumed["score"], 20);
    // Counted so that the check inside the loop cannot pass merely because the board is empty.
    // From this position only 16s and 32s should survive.
    int bricks = 0;
    for (const auto& row : resumed["board"]) {
        for (const auto& cell : row) {
            if (cell.is_null()) continue;
            ++bricks;
            EXPECT_GT(cell.get<int>(), 8);  // the preset's last chance clears every number up to 8
        }
    }
    EXPECT_GT(bricks, 0);
    // The stored record is a string that itself holds JSON, so it is parsed a second time.
    const Json stored = Json::parse(answers[9]["prefs"]["NumberLines"].get<std::string>());
    EXPECT_EQ(stored["isGameOver"], false);
    // A move normally leaves an undo point; none may remain here, or the lost position could be
    // brought back.
    EXPECT_EQ(stored["fieldSaves"], Json::array());
}

TEST_F(DriverAdsTest, WithNoRewardedAdToShowTheOfferWaitsForSkip) {
    // A fill of 0 leaves no rewarded advertisement to load. The settings are changed before Drive
    // starts the game.
    services["simulation"]["formats"]["rewarded"] = {{"fill", 0}};
    StoreALosingBoard();
    // The 5 seconds after the tap on Watch give the offer time to run out, if it were still
    // counting down.
    const auto answers = Drive("NumberLines", {LosingMove(),
                                               LosingTarget(),
                                               Wait(1.5),
                                               Tap("LastChance/Watch"),
                                               Wait(5),
                                               {{"cmd", "state"}},
                                               Tap("LastChance/Skip"),
                                               {{"cmd", "state"}},
                                               Tap("Restart"),
                                               {{"cmd", "frames"}, {"n", 2}},
                                               {{"cmd", "state"}}});
    ASSERT_EQ(answers.size(), 11u);
    EXPECT_TRUE(Has(answers[5], "LastChance"));  // frozen, not run out
    // Skip closes only the offer; the game-over panel stays until Restart.
    EXPECT_FALSE(Has(answers[7], "LastChance"));
    EXPECT_TRUE(Has(answers[7], "GameOver"));
    // The tap on Restart must be accepted, otherwise the checks for a new game below would test
    // nothing.
    EXPECT_EQ(answers[8], Json({{"ok", true}}));
    EXPECT_FALSE(Has(answers[10], "GameOver"));
    EXPECT_EQ(answers[10]["isGameOver"], false);
    EXPECT_EQ(answers[10]["score"], 0);
}

TEST_F(DriverAdsTest, WithBothServicesDownTheGamePlaysOnWithoutAds) {
    services["simulation"]["mediationInit"] = {{"fails", true}};
    services["simulation"]["mrecInit"] = {{"fails", true}};
    StoreALosingBoard();
    // The first wait gives both services time to fail before the board is lost, so the state after
    // it shows the game without ads.
    const auto answers = Drive("NumberLines", {Wait(2),
                                               {{"cmd", "state"}},
                                               LosingMove(),
                                               LosingTarget(),
                                               Wait(1.5),
                                               {{"cmd", "state"}},
                                               Tap("LastChance/Watch"),
                                               Wait(2),
                                               Tap("LastChance/Skip"),
                                               {{"cmd", "settle"}},
                                               {{"cmd", "state"}},
                                               {{"cmd", "log"}}});
    ASSERT_EQ(answers.size(), 12u);
    EXPECT_EQ(answers[1]["panels"], Json::array());  // no banner
    EXPECT_TRUE(Has(answers[5], "LastChance"));
    EXPECT_EQ(answers[10]["panels"], Json::array({"GameOver"}));  // restart, no box advertisement
    // The whole log is dumped into one string, so each search covers all its lines at once.
    const std::string log = answers[11]["log"].dump();
    EXPECT_NE(log.find("mediation initialised: failed"), std::string::npos);
    EXPECT_NE(log.find("no rewarded advertisement is loaded"), std::string::npos);
}

TEST_F(DriverAdsTest, TheBannerLeavesTheNavigationArrowsTappable) {
    const auto answers =
        Drive("NumberLines", {Wait(2),
                              {{"cmd", "state"}},
                              {{"cmd", "tapObject"}, {"path", "Canvas/Navigation/Next"}},
                              {{"cmd", "frames"}, {"n", 2}},
                              {{"cmd", "state"}}});
    ASSERT_EQ(answers.size(), 5u);
    // The banner has to be up before the tap, or reaching the next game would say nothing about it
    // covering the arrows.
    EXPECT_TRUE(Has(answers[1], "Banner"));
    // Any other game will do: the test is about the tap getting through, not about the order of
    // the games.
    EXPECT_NE(answers[4]["game"], "NumberLines");
}

// The shipped remote switch keeps the app-open advertisement off, so the launch cover
// has nothing to wait for once the switch is read.
TEST_F(DriverAdsTest, WithTheShippedSettingsTheLaunchCoverLiftsWithinASecond) {
    // An empty object drops the service settings the other tests run with, leaving the shipped
    // ones in force.
    services = Json::object();
    const auto answers =
        Drive("NumberLines",
              {{{"cmd", "frames"}, {"n", 1}}, {{"cmd", "state"}}, Wait(1), {{"cmd", "state"}}});
    ASSERT_EQ(answers.size(), 4u);
    // Seen after a single frame, this proves the cover was there to lift.
    EXPECT_TRUE(Has(answers[1], "Loading"));
    EXPECT_FALSE(Has(answers[3], "Loading"));
    // The cover must not have gone merely because an app-open advertisement took its place.
    EXPECT_FALSE(Has(answers[3], "AppOpen"));
}

}  // namespace
}  // namespace brickyard

// The 2048-bricks game as a script plays it: a stored board put in place with `prefs
// set`, then keys, taps and drags against the real binary, then a second process on
// the same data.
#include <gtest/gtest.h>

#include "app/support/DriverSession.h"

namespace brickyard {
namespace {

using test::Field;

class DriverBricks2048Test : public test::DriverSession {
protected:
    static Json Record(const std::vector<int>& field, int falling, int next, int score) {
        return {{"score", score},
                {"topScore", score},
                {"field", field},
                {"nextBricks", Json::array()},
                {"fieldSaves", Json::array()},
                {"isGameOver", false},
                {"themeId", ""},
                {"saves", Json::array()},
                {"currentBrickCoordsCoords", {{"x", 0}, {"y", 0}}},
                {"currentBrick", falling},
                {"nextBrick", next}};
    }
    static Json Key(const char* key) { return {{"cmd", "key"}, {"key", key}}; }
    static Json Cmd(const char* cmd) { return {{"cmd", cmd}}; }
};

TEST_F(DriverBricks2048Test, KeysSteerTheBrickAndALandingMergesIsStoredAndResumed) {
    // 2 4 8 along the bottom, from column 1: the 4 that lands on the 4 makes an 8, which
    // meets the 8 beside it.
    Own({"Bricks2048"});
    Store("Bricks2048", Record(Field(5, 7, {{1, 0, 2}, {2, 0, 4}, {3, 0, 8}}), 4, 2, 3));
    const auto answers =
        Drive("Bricks2048",
              {Cmd("state"), Key("left"), Key("left"), Key("left"), Cmd("state"), Key("right"),
               Key("right"), Key("down"), Key("left"), Cmd("settle"), Cmd("state"), Cmd("prefs")});
    ASSERT_EQ(answers.size(), 12u);
    // The stored falling cell is not used: the brick starts at the spawn cell.
    EXPECT_EQ(answers[0]["falling"], Json({{"x", 2}, {"y", 6}, {"number", 4}}));
    EXPECT_EQ(answers[0]["next"], Json::array({2}));
    EXPECT_EQ(answers[4]["falling"]["x"], 0) << "stopped by the edge";

    const Json& state = answers[10];
    EXPECT_EQ(state["score"], 3 + 8 + 16);
    EXPECT_EQ(state["board"][6], Json::array({nullptr, 2, 16, nullptr, nullptr}));
    EXPECT_EQ(state["board"][5], Json::array({nullptr, nullptr, nullptr, nullptr, nullptr}));
    // The next brick has begun to fall (settle may wait for a won coin to fade).
    EXPECT_EQ(state["falling"]["x"], 2);
    EXPECT_EQ(state["falling"]["number"], 2);
    EXPECT_EQ(state["next"].size(), 1u);

    const Json stored = Json::parse(answers[11]["prefs"]["Bricks2048"].get<std::string>());
    EXPECT_EQ(stored["score"], 27);
    EXPECT_EQ(stored["field"], Json(Field(5, 7, {{1, 0, 2}, {2, 0, 16}})));
    EXPECT_EQ(stored["fieldSaves"].size(), 1u);
    EXPECT_EQ(stored["saves"], Json::array({{{"currentBrick", 4}, {"nextBrick", 2}}}));
    EXPECT_EQ(stored["currentBrick"], 2);
    EXPECT_EQ(stored["nextBrick"], state["next"][0]);
    EXPECT_EQ(stored["currentBrickCoordsCoords"], Json({{"x", 2}, {"y", state["falling"]["y"]}}));

    // A second process resumes the same board, the brick back at the spawn cell.
    const auto resumed = Drive("Bricks2048", {Cmd("state")});
    ASSERT_EQ(resumed.size(), 1u);
    EXPECT_EQ(resumed[0]["board"], state["board"]);
    EXPECT_EQ(resumed[0]["falling"], Json({{"x", 2}, {"y", 6}, {"number", 2}}));
    EXPECT_EQ(resumed[0]["score"], 27);
}

TEST_F(DriverBricks2048Test, AColumnTapSendsTheBrickThereAndTheReleaseDropsIt) {
    // Column 3 is taken at the falling brick's row: a tap on column 4 behind it leaves
    // the brick in its column, a tap on column 0 sends it there.
    Own({"Bricks2048"});
    Store(
        "Bricks2048",
        Record(Field(5, 7,
                     {{3, 0, 2}, {3, 1, 4}, {3, 2, 2}, {3, 3, 4}, {3, 4, 2}, {3, 5, 4}, {3, 6, 2}}),
               8, 4, 0));
    const auto answers = Drive("Bricks2048", {{{"cmd", "tapCell"}, {"x", 4}, {"y", 2}},
                                              Cmd("settle"),
                                              Cmd("state"),
                                              {{"cmd", "tapCell"}, {"x", 0}, {"y", 5}},
                                              Cmd("settle"),
                                              Cmd("state")});
    ASSERT_EQ(answers.size(), 6u);
    // The first tap's release dropped the brick in its own column.
    EXPECT_EQ(answers[2]["board"][6][2], 8);
    EXPECT_EQ(answers[2]["board"][6][4], nullptr);
    EXPECT_EQ(answers[2]["falling"], Json({{"x", 2}, {"y", 6}, {"number", 4}}));
    EXPECT_EQ(answers[5]["board"][6][0], 4);
    EXPECT_EQ(answers[5]["board"][5][2], nullptr);
}

TEST_F(DriverBricks2048Test, ADragAcrossTheColumnsFollowsTheFingerAndALostGameIsStored) {
    // Column 2 is full to one below the spawn cell: a drag from column 2 to column 4 takes
    // the brick along, and the release drops it there.
    Own({"Bricks2048"});
    Store("Bricks2048",
          Record(Field(5, 7, {{2, 0, 2}, {2, 1, 4}, {2, 2, 2}, {2, 3, 4}, {2, 4, 2}, {2, 5, 4}}),
                 16, 8, 0));
    const auto answers = Drive(
        "Bricks2048", {{{"cmd", "drag"}, {"from", {360, 700}}, {"to", {560, 700}}, {"steps", 4}},
                       Cmd("settle"),
                       Cmd("state"),
                       Key("down"),
                       Cmd("settle"),
                       Cmd("state"),
                       Cmd("prefs")});
    ASSERT_EQ(answers.size(), 7u);
    EXPECT_EQ(answers[2]["board"][6][4], 16);
    // The next brick enters on the full column and lands at once: the game is lost.
    EXPECT_EQ(answers[5]["board"][0][2], 8);
    EXPECT_EQ(answers[5]["isGameOver"], true);
    EXPECT_FALSE(answers[5].contains("falling"));
    const Json stored = Json::parse(answers[6]["prefs"]["Bricks2048"].get<std::string>());
    EXPECT_EQ(stored["isGameOver"], true);
}

// A booster armed during a fast drop holds the brick where it is: a held drop no more
// ends by itself than the steady fall, so `settle` does not wait for it; cancelled, the
// drop goes on and lands.
TEST_F(DriverBricks2048Test, AFastDropHeldByAnArmedBoosterLetsTheBoardSettleAndLandsOnceCancelled) {
    Own({"Bricks2048", "Bricks2048Undo"});  // one Undo held
    Store("Bricks2048", Record(Field(5, 7, {{2, 0, 8}}), 4, 2, 0));
    const Json tapUndo = {{"cmd", "tapObject"}, {"path", "Canvas/Boosters/0"}};
    // The blocker's centre lies under the lifted board, Undo's target: cancel over the header.
    const Json cancel = {{"cmd", "tap"}, {"x", 360}, {"y", 1150}};
    // A first brick dropped beside the 8 leaves the move that Undo needs to be armed.
    const auto answers = Drive("Bricks2048", {Key("left"),
                                              Key("down"),
                                              Cmd("settle"),
                                              Key("down"),
                                              {{"cmd", "frames"}, {"n", 2}},
                                              tapUndo,
                                              Cmd("settle"),
                                              Cmd("state"),
                                              cancel,
                                              Cmd("settle"),
                                              Cmd("state")});
    ASSERT_EQ(answers.size(), 11u);
    EXPECT_TRUE(answers[6].contains("frames")) << answers[6];
    const Json& held = answers[7];
    EXPECT_EQ(held["armed"], "Undo") << held;
    ASSERT_TRUE(held.contains("falling"));
    EXPECT_GT(held["falling"]["y"].get<int>(), 1) << "held on its way down";
    EXPECT_TRUE(answers[9].contains("frames")) << answers[9];
    const Json& landed = answers[10];
    EXPECT_EQ(landed["armed"], nullptr);
    EXPECT_EQ(landed["board"][5][2], 2) << landed["board"];
}

}  // namespace
}  // namespace brickyard

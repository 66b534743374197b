// The games as a script plays them: a stored board put in place with `prefs set`, then
// driver commands against the real binary, then a second process on the same data.
#include <gtest/gtest.h>

#include "app/support/DriverSession.h"

namespace brickyard {
namespace {

using test::Field;

using DriverGamesTest = test::DriverSession;

TEST_F(DriverGamesTest, NumberLinesMoveMergesAndIsStoredAndResumed) {
    // Three 2s along the bottom row and one more two rows up: walking it to (3, 0)
    // completes a line of four, which merges into an 8 and drops nothing.
    Json record = {{"score", 0},      {"topScore", 5},
                   {"field", Field(9, 9, {{0, 0, 2}, {1, 0, 2}, {2, 0, 2}, {0, 2, 2}, {8, 8, 16}})},
                   {"nextBricks", {1, 2, 4}}, {"fieldSaves", Json::array()},
                   {"isGameOver", false}, {"themeId", ""}};
    Store("NumberLines", record);
    const auto answers = Drive("NumberLines", {{{"cmd", "tapCell"}, {"x", 0}, {"y", 2}},
                                               {{"cmd", "tapCell"}, {"x", 3}, {"y", 0}},
                                               {{"cmd", "settle"}},
                                               {{"cmd", "state"}},
                                               {{"cmd", "prefs"}}});
    ASSERT_EQ(answers.size(), 5u);
    const Json& state = answers[3];
    EXPECT_EQ(state["game"], "NumberLines");
    EXPECT_EQ(state["score"], 8);
    EXPECT_EQ(state["topScore"], 8);
    EXPECT_EQ(state["next"], Json::array({1, 2, 4}));  // a merge drops no previews
    const Json& bottom = state["board"][8];
    EXPECT_EQ(bottom, Json::array({nullptr, nullptr, nullptr, 8, nullptr, nullptr, nullptr, nullptr, nullptr}));
    EXPECT_EQ(state["board"][6][0], nullptr);
    EXPECT_EQ(state["board"][0][8], 16);

    const Json stored = Json::parse(answers[4]["prefs"]["NumberLines"].get<std::string>());
    EXPECT_EQ(stored["score"], 8);
    EXPECT_EQ(stored["field"][3 * 9 + 0], 8);
    EXPECT_EQ(stored["field"][0 * 9 + 2], 0);
    EXPECT_EQ(stored["fieldSaves"].size(), 1u);  // the move's undo point

    // A second process on the same data directory resumes the same board.
    const auto resumed = Drive("NumberLines", {{{"cmd", "state"}}});
    ASSERT_EQ(resumed.size(), 1u);
    EXPECT_EQ(resumed[0]["board"], state["board"]);
    EXPECT_EQ(resumed[0]["score"], 8);
}

TEST_F(DriverGamesTest, Block1010PlacementCompletesARow) {
    // Row 0 is full but for its two right cells; the first waiting figure is a bar of two.
    std::vector<std::tuple<int, int, int>> cells;
    Json record = {{"score", 3},
                   {"topScore", 3},
                   {"field", Field(10, 10, {{0, 0, 1}, {1, 0, 1}, {2, 0, 2}, {3, 0, 2}, {4, 0, 3}, {5, 0, 3},
                                            {6, 0, 4}, {7, 0, 4}, {5, 5, 5}})},
                   {"nextBricks", Json::array()},
                   {"fieldSaves", Json::array()},
                   {"isGameOver", false},
                   {"themeId", ""},
                   {"saves", Json::array()},
                   {"figures", {1, 0, 0}},
                   {"figureRotations", {0.0, 0.0, 0.0}},
                   {"figureIndexes", {2, 3, 4}}};
    Store("Block1010", record);
    const auto answers = Drive("Block1010", {{{"cmd", "state"}},
                                             {{"cmd", "dragToCell"},
                                              {"object", "Canvas/Game/Block1010/Board/Figures/0"},
                                              {"x", 8},
                                              {"y", 0}},
                                             {{"cmd", "settle"}},
                                             {{"cmd", "state"}}});
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0]["figures"][0]["shape"], 1);
    EXPECT_EQ(answers[1], Json({{"ok", true}}));
    const Json& state = answers[3];
    // Two cells placed, ten cleared: 3 + 2 + 10.
    EXPECT_EQ(state["score"], 15);
    EXPECT_EQ(state["board"][9], Json(std::vector<Json>(10, nullptr)));
    EXPECT_EQ(state["board"][4][5], 5);
    EXPECT_EQ(state["figures"][0], nullptr);  // the slot is used up
    EXPECT_NE(state["figures"][1], nullptr);
}

TEST_F(DriverGamesTest, ALostNumberLinesGameShowsGameOverAndANewGameStarts) {
    // A full board whose neighbours all differ, but for two empty cells: moving a brick
    // into one merges nothing, two previews fill the board and the third finds no cell.
    std::vector<int> field(81, 0);
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) field[static_cast<std::size_t>(x * 9 + y)] = 2 << ((x + 2 * y) % 5);
    }
    field[0 * 9 + 0] = 0;
    field[8 * 9 + 8] = 0;
    Store("NumberLines", {{"score", 20}, {"topScore", 90}, {"field", field}, {"nextBricks", {1, 1, 1}},
                          {"fieldSaves", Json::array()}, {"isGameOver", false}, {"themeId", ""}});
    const auto answers = Drive("NumberLines", {{{"cmd", "tapCell"}, {"x", 1}, {"y", 0}},
                                               {{"cmd", "tapCell"}, {"x", 0}, {"y", 0}},
                                               {{"cmd", "settle"}},
                                               {{"cmd", "state"}},
                                               {{"cmd", "tapObject"}, {"path", "Canvas/GameOver/Restart"}},
                                               {{"cmd", "frames"}, {"n", 2}},
                                               {{"cmd", "state"}}});
    ASSERT_EQ(answers.size(), 7u);
    const Json& lost = answers[3];
    EXPECT_EQ(lost["isGameOver"], true);
    // The last-chance offer ran out while the board settled; a box advertisement shows
    // over the panel and the banner under it.
    EXPECT_EQ(lost["panels"], Json::array({"GameOver", "Banner", "MRec"}));
    for (const auto& row : lost["board"]) {
        for (const auto& cell : row) EXPECT_FALSE(cell.is_null());
    }
    EXPECT_EQ(answers[4], Json({{"ok", true}}));
    const Json& fresh = answers[6];
    EXPECT_EQ(fresh["panels"], Json::array({"Banner"}));
    EXPECT_EQ(fresh["isGameOver"], false);
    EXPECT_EQ(fresh["score"], 0);
    EXPECT_EQ(fresh["topScore"], 90);
    int bricks = 0;
    for (const auto& row : fresh["board"]) {
        for (const auto& cell : row) bricks += cell.is_null() ? 0 : 1;
    }
    EXPECT_EQ(bricks, 5);  // a new game's five starting bricks
}

TEST_F(DriverGamesTest, FlippingBetweenGamesKeepsEachBoard) {
    const auto answers = Drive("NumberLines", {{{"cmd", "state"}},
                                               {{"cmd", "tapObject"}, {"path", "Canvas/Navigation/Next"}},
                                               {{"cmd", "frames"}, {"n", 2}},
                                               {{"cmd", "state"}},
                                               {{"cmd", "tapObject"}, {"path", "Canvas/Navigation/Previous"}},
                                               {{"cmd", "frames"}, {"n", 2}},
                                               {{"cmd", "state"}},
                                               {{"cmd", "tapObject"}, {"path", "Canvas/Navigation/Previous"}},
                                               {{"cmd", "frames"}, {"n", 2}},
                                               {{"cmd", "state"}}});
    ASSERT_EQ(answers.size(), 10u);
    EXPECT_EQ(answers[0]["game"], "NumberLines");
    EXPECT_EQ(answers[3]["game"], "NumberLinesHex");
    EXPECT_EQ(answers[6]["game"], "NumberLines");
    EXPECT_EQ(answers[6]["board"], answers[0]["board"]);  // resumed, not a new game
    EXPECT_EQ(answers[6]["next"], answers[0]["next"]);
    // Backwards from the first wraps round to the last game shown.
    EXPECT_NE(answers[9]["game"], "NumberLines");
    EXPECT_NE(answers[9]["game"], "NumberLinesHex");
}

TEST_F(DriverGamesTest, TheSoundSwitchIsStoredAndKeptAcrossLaunches) {
    const auto first = Drive("NumberLines", {{{"cmd", "tapObject"}, {"path", "Canvas/Header/Sound"}}, {{"cmd", "prefs"}}});
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1]["prefs"]["Sfx"], 0);
    const auto second = Drive("NumberLines", {{{"cmd", "tapObject"}, {"path", "Canvas/Header/Sound"}}, {{"cmd", "prefs"}}});
    EXPECT_EQ(second[1]["prefs"]["Sfx"], 1);  // the second launch started muted and switched back on
}

}  // namespace
}  // namespace brickyard

// Get-11 as a script plays it: a stored board put in place with `prefs set`, a tap on a
// cell, then a second process on the same data.
#include <gtest/gtest.h>

#include <vector>

#include "app/support/DriverSession.h"

namespace brickyard {
namespace {

class DriverGet11Test : public test::DriverSession {
protected:
    // A game in play on `field`, 6 points scored, no undo points.
    void StoreScoredSix(const std::vector<int>& field) {
        Store("Get11", {{"score", 6},
                        {"topScore", 6},
                        {"field", field},
                        {"nextBricks", Json::array()},
                        {"fieldSaves", Json::array()},
                        {"isGameOver", false},
                        {"themeId", ""}});
    }
};

// A 5 x 5 board drawn as rows, top row first, in its stored form (column after column).
std::vector<int> Stored(const std::vector<std::vector<int>>& rows) {
    std::vector<int> field;
    for (std::size_t x = 0; x < 5; ++x) {
        for (std::size_t y = 0; y < 5; ++y) field.push_back(rows[4 - y][x]);
    }
    return field;
}

// An L of three 2s in the bottom-left corner, on a board with no other group.
std::vector<int> LOfTwos() {
    return Stored({
        {4, 1, 3, 1, 4},
        {1, 3, 4, 3, 1},
        {3, 4, 1, 4, 3},
        {2, 1, 3, 1, 4},
        {2, 2, 4, 3, 1},
    });
}

TEST_F(DriverGet11Test, TappingTheCornerOfAnLOfTwosMergesFallsRefillsAndIsStored) {
    const std::vector<int> before = LOfTwos();
    StoreScoredSix(before);
    const auto answers = Drive("Get11", {{{"cmd", "tapCell"}, {"x", 0}, {"y", 0}},
                                         {{"cmd", "settle"}},
                                         {{"cmd", "state"}},
                                         {{"cmd", "prefs"}},
                                         {{"cmd", "log"}}});
    ASSERT_EQ(answers.size(), 5u);
    for (const Json& line : answers[4]["log"])
        EXPECT_EQ(line.get<std::string>().rfind("[error]", 0), std::string::npos) << line;
    EXPECT_EQ(answers[0], Json({{"ok", true}}));
    const Json& state = answers[2];
    EXPECT_EQ(state["game"], "Get11");
    EXPECT_EQ(state["score"], 9);
    EXPECT_EQ(state["topScore"], 9);
    EXPECT_EQ(state["isGameOver"], false);
    // The merged 3 in the corner; both columns fell one row; two new bricks on top.
    const Json& board = state["board"];
    EXPECT_EQ(board[4], Json::array({3, 1, 4, 3, 1}));
    EXPECT_EQ(board[3], Json::array({3, 4, 3, 1, 4}));
    EXPECT_EQ(board[2], Json::array({1, 3, 1, 4, 3}));
    EXPECT_EQ(board[1], Json::array({4, 1, 4, 3, 1}));
    for (const int x : {0, 1}) {
        ASSERT_TRUE(board[0][x].is_number()) << x;
        EXPECT_GE(board[0][x].get<int>(), 1) << x;
        EXPECT_LE(board[0][x].get<int>(), 3) << x;
    }
    EXPECT_EQ(board[0][2], 3);
    EXPECT_EQ(board[0][3], 1);
    EXPECT_EQ(board[0][4], 4);

    // Stored: the board as shown and one undo point holding the board before the tap.
    const Json stored = Json::parse(answers[3]["prefs"]["Get11"].get<std::string>());
    EXPECT_EQ(stored["score"], 9);
    EXPECT_EQ(stored["field"][0], 3);
    ASSERT_EQ(stored["fieldSaves"].size(), 1u);
    EXPECT_EQ(stored["fieldSaves"][0]["field"], Json(before));
    EXPECT_EQ(stored["fieldSaves"][0]["score"], 6);

    // A second process on the same data directory resumes the same board.
    const auto resumed = Drive("Get11", {{{"cmd", "state"}}});
    ASSERT_EQ(resumed.size(), 1u);
    EXPECT_EQ(resumed[0]["board"], board);
    EXPECT_EQ(resumed[0]["score"], 9);
}

// A flip away at any frame of a merge and back again: the turn was decided and stored
// whole at the tap, so the game resumes at its end, scored, fallen and refilled, and
// the merge cannot be played twice.
TEST_F(DriverGet11Test, AMergeCutByAFlipAtAnyFrameResumesAtTheTurnsEnd) {
    const std::vector<int> before = LOfTwos();
    for (const int frames : {1, 6, 12, 20, 30}) {
        StoreScoredSix(before);
        const auto answers =
            Drive("Get11", {{{"cmd", "tapCell"}, {"x", 0}, {"y", 0}},
                            {{"cmd", "frames"}, {"n", frames}},
                            {{"cmd", "prefs"}},
                            {{"cmd", "tapObject"}, {"path", "Canvas/Navigation/Next"}},
                            {{"cmd", "frames"}, {"n", 2}},
                            {{"cmd", "tapObject"}, {"path", "Canvas/Navigation/Previous"}},
                            {{"cmd", "settle"}},
                            {{"cmd", "state"}},
                            {{"cmd", "prefs"}}});
        ASSERT_EQ(answers.size(), 9u) << frames;
        const Json& state = answers[7];
        ASSERT_EQ(state["game"], "Get11") << frames;
        const Json cut = Json::parse(answers[2]["prefs"]["Get11"].get<std::string>());
        const Json stored = Json::parse(answers[8]["prefs"]["Get11"].get<std::string>());
        // Stored at the cut as it is at the end: the resumed game changed nothing.
        EXPECT_EQ(cut, stored) << frames;
        EXPECT_EQ(state["score"], 9) << frames;
        EXPECT_EQ(stored["score"], 9) << frames;
        EXPECT_EQ(stored["fieldSaves"].size(), 1u) << frames;
        // The merged 3 in the corner, the columns fallen, and every cell filled.
        EXPECT_EQ(state["board"][4][0], 3) << frames << ": " << state["board"];
        for (const Json& row : state["board"]) {
            for (const Json& cell : row) EXPECT_TRUE(cell.is_number()) << frames;
        }
    }
}

}  // namespace
}  // namespace brickyard

// Taps that come in the very frame after a panel changes what the screen offers: they
// must reach what the screen now shows.
#include <gtest/gtest.h>

#include <vector>

#include "app/support/InProcessDriver.h"
#include "framework/UserProgress.h"

namespace brickyard {
namespace {

class DriverTapTimingTest : public test::InProcessDriver {};

// Rows top first; the number-lines board of the state answer.
int Bricks(const Json& board) {
    int count = 0;
    for (const Json& row : board) {
        for (const Json& cell : row) count += cell.is_null() ? 0 : 1;
    }
    return count;
}

TEST_F(DriverTapTimingTest, ABoosterBoughtInItsPanelIsUsedByATapOnTheBoardInTheNextFrame) {
    Launch("NumberLines", 100);
    UserProgress::Current().RemoveAllItemPurchase("NumberLinesClearBrick");
    UserProgress::Current().Save();
    Ask({{"cmd", "settle"}});
    const Json before = State();
    ASSERT_EQ(before["boosters"]["ClearBrick"], 0);
    // A brick to aim at, top row first in the answer.
    int x = -1;
    int y = -1;
    const Json& board = before["board"];
    for (std::size_t row = 0; row < board.size() && x < 0; ++row) {
        for (std::size_t column = 0; column < board[row].size(); ++column) {
            if (board[row][column].is_null()) continue;
            x = static_cast<int>(column);
            y = static_cast<int>(board.size() - 1 - row);
            break;
        }
    }
    ASSERT_GE(x, 0);
    Ask(TapObject("Canvas/Boosters/1"));
    Ask({{"cmd", "advance"}, {"seconds", 2.1}});  // the panel's second, then the control's
    Ask(TapObject("Canvas/BoostersPanel/Content/Monetize/Buy"));
    ASSERT_EQ(State()["armed"], "ClearBrick");
    Ask(TapCell(x, y));  // the next frame
    const Json used = State();
    EXPECT_EQ(used["armed"], nullptr);
    EXPECT_EQ(used["boosters"]["ClearBrick"], 2) << "three bought, one used";
    EXPECT_EQ(Bricks(used["board"]), Bricks(before["board"]) - 1);
    EXPECT_EQ(used["coins"], 80);
}

TEST_F(DriverTapTimingTest, RestartTappedInTheFrameTheLastChanceOfferTurnsIntoItStartsANewGame) {
    // A full hexagonal board whose neighbours all differ: lost as it opens.
    std::vector<int> field;
    for (int x = 0; x < 7; ++x) {
        for (int y = 0; y < 8; ++y) field.push_back(2 << ((x + 2 * y) % 5));
    }
    Launch("NumberLinesHex", 0,
           {{"score", 10},
            {"topScore", 30},
            {"field", field},
            {"nextBricks", {1, 1, 1}},
            {"fieldSaves", Json::array()},
            {"isGameOver", false}});
    ASSERT_EQ(State()["isGameOver"], true);
    ASSERT_TRUE(Shown("Canvas/GameOver/LastChance"));
    // The offer runs out; the restart controls show in some frame.
    for (int frame = 0; frame < 600 && !Shown("Canvas/GameOver/Restart"); ++frame)
        Ask({{"cmd", "frames"}, {"n", 1}});
    ASSERT_TRUE(Shown("Canvas/GameOver/Restart"));
    Ask(TapObject("Canvas/GameOver/Restart"));
    Ask({{"cmd", "frames"}, {"n", 2}});
    const Json fresh = State();
    EXPECT_EQ(fresh["isGameOver"], false);
    EXPECT_EQ(fresh["score"], 0);
    EXPECT_EQ(fresh["topScore"], 30);
}

}  // namespace
}  // namespace brickyard

/*
 * Checks the planner of a number-lines turn, which takes a board, the waiting previews and two
 * cells and returns a plan, or nothing if the second cell can't be reached. A move that completes
 * a group merges it and leaves the previews waiting, while a move without a merge drops them one
 * by one and deals new ones. Pictures list the top row first but y counts up from the bottom, so
 * {3, 0} is the bottom-right cell of a four-wide board.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "framework/support/BoardPicture.h"
#include "games/number_lines/NumberLinesTurn.h"
#include "platform/Random.h"

namespace brickyard {
namespace {

using test::BoardPicture;

NumberLinesTurn::Rules Square(Coords size, float coinProbability = 0.0f) {
    return {4, 3, coinProbability, NumberLinesNeighbours{size, false}};
}

// Lists the numbers made by merges in the order AllMerges gives them, with merges set off by
// dropped bricks included.
std::vector<std::int32_t> MergeNumbers(const NumberLinesTurn::Plan& plan) {
    std::vector<std::int32_t> numbers;
    for (const auto* merge : plan.AllMerges()) numbers.push_back(merge->number);
    return numbers;
}

// The result need not be the group's sum: five 4s add up to 20 but make 16. In the third case the
// 2 moved to (1, 1) makes an 8 there, which touches the linked 8s at (1, 2), (0, 2) and (1, 3) and
// so merges again into 32.
TEST(NumberLinesTurnTest, MovesThatMergeDecideTheWholeChain) {
    const struct {
        const char* name;
        Grid<int> board;
        Coords from, to;
        Grid<int> after;
        std::vector<std::int32_t> merges;
    } cases[] = {
        {"four 2s give an 8",
         BoardPicture({{0, 0, 0, 0}, {0, 0, 0, 0}, {2, 2, 0, 0}, {2, 0, 0, 2}}),
         {3, 0},
         {1, 0},
         BoardPicture({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 8, 0, 0}}),
         {8}},
        {"five 4s give one 16",
         BoardPicture({{0, 0, 0, 0}, {4, 0, 0, 0}, {4, 4, 0, 0}, {4, 0, 0, 4}}),
         {3, 0},
         {1, 0},
         BoardPicture({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 16, 0, 0}}),
         {16}},
        {"the 8 meets three 8s",
         BoardPicture({{0, 8, 0, 0}, {8, 8, 0, 0}, {2, 0, 0, 0}, {2, 2, 0, 2}}),
         {3, 0},
         {1, 1},
         BoardPicture({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 32, 0, 0}, {0, 0, 0, 0}}),
         {8, 32}},
    };
    for (const auto& c : cases) {
        const Grid<std::int32_t> board = c.board;
        const auto plan =
            NumberLinesTurn::Move(board, {1, 2, 4}, c.from, c.to, Square(board.Size()));
        // An empty plan has to end the test here, since the lines below dereference it.
        ASSERT_TRUE(plan) << c.name;
        EXPECT_EQ(plan->route.front(), c.from) << c.name;
        EXPECT_EQ(plan->route.back(), c.to) << c.name;
        EXPECT_EQ(plan->board, c.after) << c.name;
        EXPECT_EQ(MergeNumbers(*plan), c.merges) << c.name;
        EXPECT_FALSE(plan->dropsPreviews) << c.name;
        EXPECT_EQ(plan->nextBricks, (std::vector<std::int32_t>{1, 2, 4})) << c.name;
        // Every other brick of a group walks to the target through the group.
        for (const auto& merge : plan->merges) {
            for (const auto& path : merge.paths) {
                ASSERT_FALSE(path.cells.empty()) << c.name;
                EXPECT_EQ(path.cells.back(), merge.target) << c.name;
            }
        }
    }
}

TEST(NumberLinesTurnTest, AMoveWithoutAMergeDropsThePreviewsInOrder) {
    // Two empty cells once the 128 has moved: two previews land, the third finds none.
    const Grid<std::int32_t> board = BoardPicture({{2, 4, 8}, {16, 32, 64}, {128, 0, 0}});
    Random::InitState(7);
    // The previews 1, 256 and 512 don't occur on the board, so no landing can complete a group,
    // whichever of (0, 0) and (2, 0) is filled first.
    const auto plan =
        NumberLinesTurn::Move(board, {1, 256, 512}, {0, 0}, {1, 0}, Square(board.Size()));
    ASSERT_TRUE(plan);
    EXPECT_TRUE(plan->dropsPreviews);
    ASSERT_EQ(plan->drops.size(), 2u);
    EXPECT_EQ(plan->drops[0].number, 1);
    EXPECT_EQ(plan->drops[1].number, 256);
    EXPECT_NE(plan->drops[0].cell, plan->drops[1].cell);
    EXPECT_EQ(plan->board.at(1, 0), 128);
    EXPECT_EQ(plan->board.at(plan->drops[0].cell), 1);
    EXPECT_EQ(plan->board.at(plan->drops[1].cell), 256);
    ASSERT_EQ(plan->nextBricks.size(), 3u);
    // The new previews are dealt afresh: the 512 that found no cell isn't carried over.
    for (const std::int32_t n : plan->nextBricks)
        EXPECT_TRUE(n == 1 || n == 2 || n == 4 || n == 8) << n;
}

TEST(NumberLinesTurnTest, ADroppedBrickThatCompletesAGroupMergesBeforeTheNextLands) {
    // (1, 1) is the only empty cell after the move: the 2 lands there and merges into an
    // 8, which frees three cells for the 4 and the 8.
    const Grid<std::int32_t> board = BoardPicture({{2, 2, 8}, {2, 4, 16}, {32, 0, 64}});
    // No seed is needed. The 2 has one cell to land on, and wherever the 4 and the 8 go, the board
    // then holds at most two 4s and three 8s.
    const auto plan = NumberLinesTurn::Move(board, {2, 4, 8}, {1, 1}, {1, 0}, Square(board.Size()));
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->drops.size(), 3u);
    EXPECT_EQ(plan->drops[0].cell, Coords(1, 1));
    ASSERT_EQ(plan->drops[0].merges.size(), 1u);
    EXPECT_EQ(plan->drops[0].merges[0].number, 8);
    EXPECT_TRUE(plan->drops[1].merges.empty());
    EXPECT_EQ(MergeNumbers(*plan), (std::vector<std::int32_t>{8}));
}

TEST(NumberLinesTurnTest, ACellWalledOffByBricksHasNoTurn) {
    const Grid<std::int32_t> board = BoardPicture({{0, 2, 0}, {4, 8, 0}, {0, 0, 16}});
    // Both neighbours of (0, 2) are taken, by the 4 below it and the 2 to its right.
    EXPECT_FALSE(NumberLinesTurn::Move(board, {1, 2, 4}, {2, 0}, {0, 2}, Square(board.Size())));
}

TEST(NumberLinesTurnTest, CoinsFollowTheProbabilityOncePerMerge) {
    const Grid<std::int32_t> board =
        BoardPicture({{0, 8, 0, 0}, {8, 8, 0, 0}, {2, 0, 0, 0}, {2, 2, 0, 2}});
    // The board gives the chain of two merges, 8 and then 32, so probability 1 pays two coins for
    // one turn.
    for (const auto& [probability, coins] : {std::pair{0.0f, 0}, std::pair{1.0f, 2}}) {
        const auto plan = NumberLinesTurn::Move(board, {1, 1, 1}, {3, 0}, {1, 1},
                                                Square(board.Size(), probability));
        ASSERT_TRUE(plan);
        EXPECT_EQ(plan->Coins(), coins) << probability;
    }
}

}  // namespace
}  // namespace brickyard

/*
 * Checks the board rules as plain functions on a grid of numbers, with no scene, bricks or
 * animation. The pictures list rows from the top down while y counts from the bottom, so the last
 * row written is y 0, and a 0 is an empty cell. Which cells touch is passed in separately. Lists
 * are compared element by element, so their order is tested along with their contents.
 */
#include "games/get11/Get11Rules.h"

#include <gtest/gtest.h>

#include <limits>

#include "framework/support/BoardPicture.h"

namespace brickyard {
namespace {

using test::BoardPicture;
using test::SquareNeighbours;
using Fall = Get11Rules::Fall;

// Built from the board's own size, so the neighbour lookup and the board agree on where the edges
// are.
Get11Rules::Neighbours Square(const Get11Rules::Board& board) {
    return SquareNeighbours{board.Size()};
}

TEST(Get11RulesTest, GroupIsTheConnectedCellsOfTheTappedNumberTappedFirst) {
    const Get11Rules::Board board = BoardPicture({
        {1, 3, 1},
        {2, 1, 2},
        {2, 2, 1},
    });
    const struct {
        const char* name;
        Coords tapped;
        // The tapped cell leads and the rest follow as they are reached: from (0, 1) the search
        // gets to (1, 0) only through the corner (0, 0). A brick without a partner still gives a
        // group of one, itself.
        std::vector<Coords> group;
    } cases[] = {
        {"the L of 2s from its corner", {0, 0}, {{0, 0}, {0, 1}, {1, 0}}},
        {"the L of 2s from its top", {0, 1}, {{0, 1}, {0, 0}, {1, 0}}},
        {"a 1 that touches only other numbers", {1, 1}, {{1, 1}}},
        {"diagonal equals are no neighbours", {2, 0}, {{2, 0}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Get11Rules::Group(board, c.tapped, Square(board)), c.group) << c.name;
    }
}

TEST(Get11RulesTest, MergePathsRunThroughTheGroupToTheTappedCell) {
    // A U of 4s: the brick at the far end must go round through the group, not across.
    const Get11Rules::Board board = BoardPicture({
        {4, 1, 4},
        {4, 1, 4},
        {4, 4, 4},
    });
    const Coords tapped{0, 2};
    const auto group = Get11Rules::Group(board, tapped, Square(board));
    ASSERT_EQ(group.size(), 7u);
    // The tapped brick stays put and gets no path, so seven cells give six paths. A path omits the
    // cell it starts from and ends on the tapped one.
    const auto paths = Get11Rules::MergePaths(board, group, Square(board));
    ASSERT_EQ(paths.size(), 6u);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(paths[i].back(), tapped);
        for (const Coords c : paths[i]) EXPECT_EQ(board.at(c), 4);
    }
    // (2, 2), the far end, is last found and has the longest way: six cells.
    EXPECT_EQ(group.back(), (Coords{2, 2}));
    EXPECT_EQ(paths.back(), (std::vector<Coords>{{2, 1}, {2, 0}, {1, 0}, {0, 0}, {0, 1}, {0, 2}}));
}

TEST(Get11RulesTest, ColumnsCompactDownwardsGapsAtTheTop) {
    const Get11Rules::Board board = BoardPicture({
        {5, 0, 3},
        {0, 0, 2},
        {4, 6, 0},
        {0, 7, 1},
    });
    // Each fall is a from and to pair, listed column by column and bottom up within a column. In
    // column 0 the 4 drops from y 1 to 0, then the 5 from y 3 to 1. Column 1 has no gap under its
    // bricks and adds nothing.
    EXPECT_EQ(Get11Rules::Falls(board),
              (std::vector<Fall>{
                  {{0, 1}, {0, 0}}, {{0, 3}, {0, 1}}, {{2, 2}, {2, 1}}, {{2, 3}, {2, 2}}}));
    EXPECT_EQ(Get11Rules::Fallen(board), BoardPicture({
                                             {0, 0, 0},
                                             {0, 0, 3},
                                             {5, 6, 2},
                                             {4, 7, 1},
                                         }));
    EXPECT_TRUE(Get11Rules::Falls(Get11Rules::Fallen(board)).empty());
}

TEST(Get11RulesTest, ARefillFillsRowsBottomUpEachLeftToRight) {
    const Get11Rules::Board board = BoardPicture({
        {0, 0, 0},
        {1, 0, 0},
        {1, 2, 0},
    });
    EXPECT_EQ(Get11Rules::EmptyCells(board),
              (std::vector<Coords>{{2, 0}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}));
    EXPECT_TRUE(Get11Rules::EmptyCells(BoardPicture({{1, 2}, {3, 4}})).empty());
}

TEST(Get11RulesTest, NewNumbersGrowWithTheBoardsHighestNumberUpToFive) {
    // These rows fit the highest number minus one, held between 3 and 5: 5 gives 4, while 12 gives
    // 5 and an empty board gives 3.
    const struct {
        std::int32_t highest;
        std::int32_t max;
    } cases[] = {{0, 3},
                 {1, 3},
                 {4, 3},
                 {5, 4},
                 {6, 5},
                 {12, 5},
                 {std::numeric_limits<std::int32_t>::max(), 5}};
    for (const auto& c : cases) EXPECT_EQ(Get11Rules::NewNumberMax(c.highest), c.max) << c.highest;
    EXPECT_EQ(Get11Rules::Highest(BoardPicture({{0, 0}, {0, 0}})), 0);
    EXPECT_EQ(Get11Rules::Highest(BoardPicture({{3, 12}, {0, 7}})), 12);
}

TEST(Get11RulesTest, NumbersAndScoresHaveNoCapButStayInRange) {
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(Get11Rules::MergedNumber(11), 12);
    EXPECT_EQ(Get11Rules::MergedNumber(kMax), kMax);
    EXPECT_EQ(Get11Rules::ScoreAfter(40, 12), 52);
    // The plain sum would overflow a 32-bit integer, so the score stops at the maximum instead of
    // wrapping to a negative number.
    EXPECT_EQ(Get11Rules::ScoreAfter(kMax - 1, 12), kMax);
}

// The pairs sit on the top row and the right column, where a scan that stops one cell short would
// miss them. Equal numbers that touch only diagonally, as on the chequered board, don't count.
TEST(Get11RulesTest, AMoveIsLeftWhileTwoNeighboursShareANumber) {
    const struct {
        const char* name;
        Get11Rules::Board board;
        bool hasMerge;
    } cases[] = {
        {"a chequered board", BoardPicture({{1, 2, 1}, {2, 1, 2}, {1, 2, 1}}), false},
        {"one pair in the top row", BoardPicture({{1, 2, 2}, {2, 1, 3}, {1, 2, 1}}), true},
        {"one pair in the right column", BoardPicture({{1, 2, 1}, {2, 1, 3}, {1, 2, 3}}), true},
        {"equal empty cells are no pair", BoardPicture({{0, 0}, {1, 2}}), false},
        {"numbers past 11", BoardPicture({{12, 13}, {11, 13}}), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Get11Rules::HasMerge(c.board, Square(c.board)), c.hasMerge) << c.name;
    }
}

}  // namespace
}  // namespace brickyard

/*
 * Checks how a drawn shape becomes a list of cells and where that list fits on a board. Pictures
 * are written top row first while y counts up from the bottom, so a picture's last row is y = 0.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/FigureFits.h"
#include "framework/support/BoardPicture.h"

namespace brickyard {
namespace {

using test::BoardPicture;

TEST(FigureFitsTest, TurnsAnLCounterClockwiseKeepingBrickOrder) {
    // Drawn top row first: a foot to the right at the bottom.
    const FigureFits::Shape l = {{1, 0}, {1, 0}, {1, 1}};
    // One turn takes (x, y) to (2 - y, x), so the foot at (1, 0) lands on (2, 1). Turns wrap at
    // four: 5 acts as 1, and -1 as 3.
    const struct {
        std::int32_t turns;
        std::vector<Coords> cells;
    } cases[] = {
        {0, {{0, 0}, {1, 0}, {0, 1}, {0, 2}}},
        {1, {{2, 0}, {2, 1}, {1, 0}, {0, 0}}},
        {2, {{1, 2}, {0, 2}, {1, 1}, {1, 0}}},
        {3, {{0, 1}, {0, 0}, {1, 1}, {2, 1}}},
        {5, {{2, 0}, {2, 1}, {1, 0}, {0, 0}}},
        {-1, {{0, 1}, {0, 0}, {1, 1}, {2, 1}}},
    };
    for (const auto& c : cases) EXPECT_EQ(FigureFits::Cells(l, c.turns), c.cells) << c.turns;
}

TEST(FigureFitsTest, FitsOnlyOnEmptyCellsOfTheBoard) {
    const Grid<int> board = BoardPicture({{0, 0, 3}, {0, 0, 0}, {1, 0, 0}});
    const std::vector<Coords> bar = FigureFits::Cells({{1, 1}}, 0);
    EXPECT_TRUE(FigureFits::FitsAt(board, {0, 1}, bar));
    EXPECT_FALSE(FigureFits::FitsAt(board, {0, 0}, bar)) << "a brick in the way";
    EXPECT_FALSE(FigureFits::FitsAt(board, {2, 1}, bar)) << "off the board";
    // Places are listed column by column, each from the bottom up.
    EXPECT_EQ(FigureFits::Places(board, bar),
              (std::vector<Coords>{{0, 1}, {0, 2}, {1, 0}, {1, 1}}));
    // No two empty cells lie side by side here.
    const Grid<int> full = BoardPicture({{1, 0, 1}, {0, 1, 0}, {1, 0, 1}});
    EXPECT_FALSE(FigureFits::FitsAnywhere(full, bar));
    EXPECT_TRUE(FigureFits::FitsAnywhere(full, FigureFits::Cells({{1}}, 0)));
}

}  // namespace
}  // namespace brickyard

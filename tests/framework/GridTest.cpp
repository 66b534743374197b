/*
 * Pins down the Grid container: two-number and Coords addressing reach the same cell, and
 * coordinates or sizes that are out of range are refused with exceptions.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/Grid.h"

namespace brickyard {
namespace {

TEST(GridTest, CellsAreAddressedByColumnAndRow) {
    Grid<int> grid(3, 2, 7);
    EXPECT_EQ(grid.Size(), (Coords{3, 2}));
    grid.at(2, 0) = 5;
    grid.at(Coords{0, 1}) = 9;
    EXPECT_EQ(grid.at(Coords{2, 0}), 5);
    EXPECT_EQ(grid.at(0, 1), 9);
    // Every other cell keeps the value the grid was made with.
    int sevens = 0;
    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = 0; y < grid.Height(); ++y) sevens += grid.at(x, y) == 7 ? 1 : 0;
    }
    // 3 x 2 gives six cells and two were overwritten, so four sevens remain.
    EXPECT_EQ(sevens, 4);
    grid.Fill(0);
    // Without a fill value the cells start as 0, so the cleared grid equals a new one.
    EXPECT_EQ(grid, Grid<int>(Coords{3, 2}));
}

TEST(GridTest, OffBoardCellsAreRefused) {
    Grid<int> grid(3, 2);
    for (const Coords c :
         {Coords{-1, 0}, Coords{0, -1}, Coords{3, 0}, Coords{0, 2}, Coords{3, 2}}) {
        EXPECT_FALSE(grid.InBounds(c)) << c;
        EXPECT_THROW(grid.at(c), std::out_of_range) << c;
    }
    EXPECT_TRUE(grid.InBounds({2, 1}));
    EXPECT_FALSE(Grid<int>().InBounds({0, 0}));
    EXPECT_THROW(Grid<int>(-1, 2), std::invalid_argument);
}

}  // namespace
}  // namespace brickyard

/*
 * Checks which cells a booster or a last chance clears, on plain grids of numbers without a scene
 * or a controller. BoardClears first works out a list of cells from the board, the target and a
 * neighbour rule, and Clear then empties them. The tests compare the resulting picture, or expect
 * an empty list where there is nothing to act on. The last row of a picture is y = 0.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/BoardClears.h"
#include "framework/support/BoardPicture.h"

namespace brickyard {
namespace {

using test::BoardPicture;

// The board after clearing, drawn like the board before it.
Grid<int> Cleared(Grid<int> board, const std::vector<Coords>& cells) {
    // The board came in by value, so the cases share one starting picture and none sees another's
    // changes.
    BoardClears::Clear(board, cells);
    return board;
}

TEST(BoardClearsTest, BoostersClearWhatTheyAimAt) {
    const Grid<int> board = BoardPicture({{1, 0, 2}, {2, 4, 0}, {0, 2, 1}});
    const test::SquareNeighbours square{board.Size()};
    const struct {
        const char* name;
        BoosterType type;
        Coords target;
        Grid<int> after;
    } cases[] = {
        {"one brick", BoosterType::ClearBrick, {1, 1}, BoardPicture({{1, 0, 2}, {2, 0, 0}, {0, 2, 1}})},
        {"every 2", BoosterType::ClearNumber, {0, 1}, BoardPicture({{1, 0, 0}, {0, 4, 0}, {0, 0, 1}})},
        {"a blast clears the diagonals too", BoosterType::Explosion, {1, 1}, BoardPicture({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}})},
        {"a blast at a corner", BoosterType::Explosion, {0, 0}, BoardPicture({{1, 0, 2}, {0, 0, 0}, {0, 0, 1}})},
        {"a row", BoosterType::ClearHorizontalLine, {2, 0}, BoardPicture({{1, 0, 2}, {2, 4, 0}, {0, 0, 0}})},
        {"a column", BoosterType::ClearVerticalLine, {2, 0}, BoardPicture({{1, 0, 0}, {2, 4, 0}, {0, 2, 0}})},
    };
    // Two cases traced: target (0, 1) holds a 2, so (0, 1), (1, 0) and (2, 2) are emptied. The
    // corner blast aims at (0, 0), which is itself empty, and still takes (0, 1), (1, 0) and (1,
    // 1).
    for (const auto& c : cases) {
        const auto cells = BoardClears::ForBooster(c.type, board, c.target, square);
        EXPECT_EQ(Cleared(board, cells), c.after) << c.name;
    }
}

TEST(BoardClearsTest, NothingToActOnGivesNoCells) {
    // The single brick is at (2, 0), away from the targets below except the last.
    const Grid<int> board = BoardPicture({{0, 0, 0}, {0, 0, 0}, {0, 0, 5}});
    const test::SquareNeighbours square{board.Size()};
    EXPECT_TRUE(BoardClears::ForBooster(BoosterType::ClearBrick, board, {0, 0}, square).empty());
    EXPECT_TRUE(BoardClears::ForBooster(BoosterType::ClearNumber, board, {1, 1}, square).empty());
    EXPECT_TRUE(BoardClears::ForBooster(BoosterType::Explosion, board, {0, 2}, square).empty());
    EXPECT_TRUE(BoardClears::ForBooster(BoosterType::ClearHorizontalLine, board, {0, 1}, square).empty());
    // A target off the board gives an empty list instead of an error.
    EXPECT_TRUE(BoardClears::ForBooster(BoosterType::ClearBrick, board, {7, 0}, square).empty());
    // Here the target does hold a brick; Undo simply clears no cells.
    EXPECT_TRUE(BoardClears::ForBooster(BoosterType::Undo, board, {2, 0}, square).empty());
}

TEST(BoardClearsTest, LastChancesClearTheMiddleOrTheSmallNumbers) {
    const Grid<int> board = BoardPicture({{1, 8, 2}, {9, 4, 9}, {2, 16, 1}});
    const test::SquareNeighbours square{board.Size()};
    const struct {
        const char* name;
        LastChance lastChance;
        Grid<int> after;
    } cases[] = {
        {"numbers up to 4", {LastChanceType::Numbers, 4, 1}, BoardPicture({{0, 8, 0}, {9, 0, 9}, {0, 16, 0}})},
        {"the cross", {LastChanceType::CrossLines, 4, 1}, BoardPicture({{1, 0, 2}, {0, 0, 0}, {2, 0, 1}})},
        {"the middle row", {LastChanceType::LinesHorizontal, 4, 1}, BoardPicture({{1, 8, 2}, {0, 0, 0}, {2, 16, 1}})},
        {"more columns than the board has", {LastChanceType::LinesVertical, 4, 9}, BoardPicture({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}})},
        {"a blast at the centre", {LastChanceType::Explosion, 4, 1}, BoardPicture({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}})},
    };
    // The values in a case are the type, the highest number to clear and the line count. Up to 4,
    // the 1s, 2s and the 4 go while 8, 9 and 16 stay. One line of three is row (3 - 1) / 2 = 1,
    // and 9 columns are cut to the 3 there are.
    for (const auto& c : cases) {
        const auto cells = BoardClears::ForLastChance(c.lastChance, board, square);
        EXPECT_EQ(Cleared(board, cells), c.after) << c.name;
    }
}

}  // namespace
}  // namespace brickyard

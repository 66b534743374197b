/*
 * Checks the Make10 number rules without a game scene: hand-drawn boards go to Make10Rules and the
 * lines it returns are compared, cell order included. The drawing tests seed Random first, so a
 * failing seed and shape can be replayed, and then add up the lines of the drawn figure on their
 * own. Boards are pictured top row first while cells are (x, y) with y = 0 at the bottom, so the
 * last line of a picture is row 0.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "framework/support/BoardPicture.h"
#include "games/make10/FiguresMake10.h"
#include "games/make10/Make10Rules.h"
#include "platform/Random.h"

namespace brickyard {
namespace {

using test::BoardPicture;

// A board and the lines expected through one of its cells. The cells are compared in order and
// with repeats, so they are written as row first, then column.
struct LineCase {
    const char* what;
    Grid<int> board;
    Coords cell;
    int count;
    std::vector<Coords> cells;
};

TEST(Make10RulesTest, LinesThroughACellMakeTenByTheirWholeTotal) {
    const std::vector<LineCase> cases = {
        {"3, gap, 4, 3 makes ten",
         BoardPicture({{0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {3, 0, 4, 3, 0, 0}}),
         {3, 0},
         1,
         {{0, 0}, {2, 0}, {3, 0}}},
        {"9 is short",
         BoardPicture({{0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {3, 0, 4, 2, 0, 0}}),
         {3, 0},
         0,
         {}},
        {"11 is over",
         BoardPicture({{0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {3, 1, 4, 3, 0, 0}}),
         {3, 0},
         0,
         {}},
        {"row and column, the cell listed in both",
         BoardPicture({{0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 5, 0, 0, 0, 0},
                       {0, 1, 0, 0, 0, 0},
                       {6, 4, 0, 0, 0, 0}}),
         {1, 0},
         2,
         {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {1, 2}}},
        {"a column of stored giants does not wrap round to ten",
         BoardPicture({{0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {std::numeric_limits<int>::max(), 0, 0, 0, 0, 0},
                       {std::numeric_limits<int>::max(), 0, 0, 0, 0, 12}}),
         {0, 0},
         0,
         {}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Gaps are left out of the list, and a cell lying on both lines is listed twice. In the
        // crossing case row 0 gives 6 + 4 and column 1 gives 4 + 1 + 5, so the count is 2 and (1,
        // 0) appears two times.
        const Make10Rules::Lines lines = Make10Rules::GetBrickLines(c.board, c.cell, 10);
        EXPECT_EQ(lines.count, c.count);
        EXPECT_EQ(lines.cells, c.cells);
    }
}

TEST(Make10RulesTest, BestLinesPrefersMoreLinesThenTheEarlierCell) {
    const Grid<int> board = BoardPicture({{0, 0, 0, 0, 0, 0},
                                          {0, 0, 0, 0, 0, 0},
                                          {0, 0, 0, 0, 0, 0},
                                          {5, 0, 0, 0, 0, 0},
                                          {5, 0, 0, 0, 0, 0},
                                          {0, 0, 0, 0, 0, 0}});
    // (0, 1) and (0, 2) each make one line (the column); the first asked wins.
    EXPECT_EQ(Make10Rules::BestLines(board, {{0, 2}, {0, 1}}, 10).target, (Coords{0, 2}));
    EXPECT_EQ(Make10Rules::BestLines(board, {{3, 3}}, 10).count, 0);
    const Grid<int> cross = BoardPicture({{0, 0, 0, 0, 0, 0},
                                          {0, 0, 0, 0, 0, 0},
                                          {0, 0, 0, 0, 0, 0},
                                          {4, 0, 0, 0, 0, 0},
                                          {6, 4, 0, 0, 0, 0},
                                          {0, 6, 0, 0, 0, 0}});
    // Column 0 holds 4 + 6, row 1 holds 6 + 4 and column 1 holds 4 + 6. The cell (0, 2) is asked
    // first but lies on only one of them; (0, 1) and (1, 1) lie on two each, and the earlier of
    // those wins.
    const Make10Rules::Lines best = Make10Rules::BestLines(cross, {{0, 2}, {0, 1}, {1, 1}}, 10);
    EXPECT_EQ(best.target, (Coords{0, 1})) << "row 1 and column 0 both make ten there";
    EXPECT_EQ(best.count, 2);
}

// Adds up one row or column of a figure. The shape is pictured top row first, so row r is read
// from shape[rows - 1 - r], and index counts rows from the bottom too. For a 2 by 2 square with
// numbers {1, 2, 3, 4}, row 0 is 1 + 2 and column 0 is 1 + 3. The shape needs at least one row,
// and numbers one entry per brick.
int LineTotal(const FiguresMake10::Shape& shape, const std::vector<int>& numbers, bool row,
              std::size_t index) {
    // Numbers are in brick order: bottom row first, left to right.
    const std::size_t rows = shape.size();
    int total = 0;
    std::size_t k = 0;
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < shape.front().size(); ++c) {
            if (shape[rows - 1 - r][c] != 1) continue;
            if ((row && r == index) || (!row && c == index)) total += numbers[k];
            // Moves on for bricks outside the asked line as well, or later numbers would be
            // matched to the wrong bricks.
            ++k;
        }
    }
    return total;
}

TEST(Make10RulesTest, DrawnFigureNeverHoldsALineOfTen) {
    const Make10Rules::Bounds bounds;
    std::vector<int> singles(7, 0);
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        Random::InitState(seed);
        for (std::int32_t s = 0; s < FiguresMake10::kCount; ++s) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", shape " << s);
            const auto& shape = FiguresMake10::Figures()[static_cast<std::size_t>(s)];
            const std::vector<int> numbers = Make10Rules::DrawNumbers(shape, bounds, {});
            for (const int n : numbers) {
                ASSERT_GE(n, 1);
                ASSERT_LE(n, 6);
            }
            if (s == 0) ++singles.at(static_cast<std::size_t>(numbers[0]));
            // Turns only swap rows for columns, so every row and column of every turn is
            // one of these.
            for (std::size_t r = 0; r < shape.size(); ++r)
                ASSERT_LE(LineTotal(shape, numbers, true, r), 9) << "row " << r;
            for (std::size_t c = 0; c < shape.front().size(); ++c)
                ASSERT_LE(LineTotal(shape, numbers, false, c), 9) << "column " << c;
        }
    }
    // An even draw over 400 seeds gives each number about 400 / 6, or 67 times. The floor of 30
    // leaves room for chance yet catches a number that hardly comes up.
    for (int n = 1; n <= 6; ++n) EXPECT_GT(singles[static_cast<std::size_t>(n)], 30) << n;
}

TEST(Make10RulesTest, StoredNumbersAreUsedAsTheyAreAndAShortListIsToppedUp) {
    const auto& square = FiguresMake10::Figures()[4];
    Random::InitState(3);
    EXPECT_EQ(Make10Rules::DrawNumbers(square, {}, {6, 6, 6, 6}), (std::vector<int>{6, 6, 6, 6}))
        << "a stored figure is shown as it was, whatever its lines add up to";
    // The stored numbers stay in front and only the two missing ones are drawn.
    const std::vector<int> topped = Make10Rules::DrawNumbers(square, {}, {2, 3});
    ASSERT_EQ(topped.size(), 4u);
    EXPECT_EQ(topped[0], 2);
    EXPECT_EQ(topped[1], 3);
    for (std::size_t i = 2; i < 4; ++i) {
        EXPECT_GE(topped[i], 1);
        EXPECT_LE(topped[i], 6);
    }
}

TEST(Make10RulesTest, AuthoredBoundsHoldOnlyWhenEveryBrickHasARangeToDrawFrom) {
    struct Case {
        Make10Rules::Bounds bounds;
        bool holds;
    };
    // Each triple is the least value, the greatest value and the total a line must stay below.
    // With {2, 6, 10}, a 6 and a 2 in one line leave only 1 below ten, too little for a third
    // brick of at least 2; with {2, 3, 10}, two threes still leave 3.
    const Case cases[] = {
        {{1, 6, 10}, true},  {{1, 9, 10}, true},   {{1, 1, 4}, true},  {{1, 6, 3}, false},
        {{0, 6, 10}, false}, {{2, 6, 10}, false},  {{2, 2, 10}, true}, {{3, 2, 10}, false},
        {{2, 3, 10}, true},  {{-5, 6, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bounds.minValue << ", " << c.bounds.maxValue << ", "
                                        << c.bounds.maxNumber);
        EXPECT_EQ(Make10Rules::BoundsHold(c.bounds), c.holds);
    }
}

}  // namespace
}  // namespace brickyard

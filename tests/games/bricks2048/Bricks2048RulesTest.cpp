/*
 * Checks the rules of the game on plain grids of numbers, with no scene, frames or bricks
 * involved. Each board is drawn as a picture and passed through Values, which gives the grid type
 * the rules take; cell (0, 0) is the bottom left. TakeGroups and Settle change the grid they are
 * given and also return what they did, so their tests compare both the returned list and the grid
 * left behind. The remaining tests are tables of inputs with the expected answer, edge cases
 * included.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "framework/support/BoardPicture.h"
#include "games/bricks2048/Bricks2048Rules.h"
#include "platform/Random.h"

namespace brickyard {
namespace {

using Rules = Bricks2048Rules;
using test::BoardPicture;
using test::SquareNeighbours;

// Takes its size from the picture, so a rule can be tried on a board smaller than the game's 5 x
// 7.
Rules::Values Values(const Grid<int>& picture) {
    Rules::Values values(picture.Size());
    for (std::int32_t x = 0; x < picture.Width(); ++x) {
        for (std::int32_t y = 0; y < picture.Height(); ++y) values.at(x, y) = picture.at(x, y);
    }
    return values;
}

TEST(Bricks2048RulesTest, DealtNumbersAndTheOpeningRow) {
    Random::InitState(5);
    std::set<int> dealt;
    // Comparing whole sets fails both on a number outside the four and on one that never came up
    // in the 400 draws.
    for (int i = 0; i < 400; ++i) dealt.insert(Rules::GetRandomNumber());
    EXPECT_EQ(dealt, (std::set<int>{2, 4, 8, 16}));

    for (int i = 0; i < 20; ++i) {
        std::vector<std::int32_t> row = Rules::OpeningRow(5);
        // Sorting leaves the order of the row open: what is fixed is that each of the five numbers
        // comes exactly once.
        std::sort(row.begin(), row.end());
        EXPECT_EQ(row, (std::vector<std::int32_t>{2, 4, 8, 16, 32}));
    }
}

TEST(Bricks2048RulesTest, ColourIndexAndBrickNumbers) {
    // The index is the exponent less one: 2048 is 2 to the 11th, so 10. Numbers between two powers
    // still get an index (3 gives 1, 6 gives 2), and anything below 2 gives 0. The last number is
    // the smallest int, written as a subtraction because 2147483648 does not fit an int.
    const struct {
        int number, color;
        bool brick;
    } cases[] = {{2, 0, true},
                 {4, 1, true},
                 {8, 2, true},
                 {2048, 10, true},
                 {1, 0, false},
                 {0, 0, false},
                 {-4, 0, false},
                 {3, 1, false},
                 {6, 2, false},
                 {1 << 30, 29, true},
                 {-2147483647 - 1, 0, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(Rules::GetColorIndex(c.number), c.color) << c.number;
        EXPECT_EQ(Rules::IsBrickNumber(c.number), c.brick) << c.number;
    }
}

TEST(Bricks2048RulesTest, AGroupBecomesItsNumberTimesTheNearestPowerOfTwo) {
    // A size midway between two powers counts up: three make four times the number.
    const struct {
        // Six lies midway between 4 and 8, so six 2s count as eight and make 16, while five count
        // as four and make 8. The last two cases would pass the int range (four times 1 << 29 is 1
        // << 31) and stop at 1 << 30.
        int number;
        std::size_t size;
        int merged;
    } cases[] = {{2, 2, 4},
                 {2, 3, 8},
                 {4, 4, 16},
                 {2, 5, 8},
                 {2, 6, 16},
                 {2, 8, 16},
                 {2, 12, 32},
                 {8, 7, 64},
                 {1 << 29, 4, 1 << 30},
                 {1 << 30, 2, 1 << 30}};
    for (const auto& c : cases)
        EXPECT_EQ(Rules::MergedNumber(c.number, c.size), c.merged) << c.number << " x" << c.size;
}

TEST(Bricks2048RulesTest, AColumnTapGoesOnlyWhereTheRowIsFree) {
    // The falling brick is at (2, 1).
    const Rules::Values values = Values(BoardPicture({
        {0, 4, 0, 0, 0},
        {2, 8, 0, 4, 16},
    }));
    // Only the cells of row 1 decide. The 4 at (3, 0) lies one row lower and does not block the
    // way to column 3, whereas the 4 at (1, 1) blocks both column 1 and the free column 0 behind
    // it. A blocked tap answers with the brick's own column, a tap off the board with no value.
    const Coords from{2, 1};
    const struct {
        int column;
        std::optional<int> to;
    } cases[] = {
        {2, 2},              // its own column
        {3, 3},              // free
        {4, 4},              // free all the way
        {1, 2},              // taken: stays
        {0, 2},              // behind a taken cell: stays
        {-1, std::nullopt},  // off the board
        {5, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rules::TapTarget(values, from, c.column), c.to) << c.column;
    EXPECT_TRUE(Rules::CanEnter(values, {3, 1}));
    EXPECT_FALSE(Rules::CanEnter(values, {1, 1}));
    EXPECT_FALSE(Rules::CanEnter(values, {5, 1}));
    EXPECT_FALSE(Rules::CanEnter(values, {2, -1}));
}

TEST(Bricks2048RulesTest, GroupsOfOnePassAreTakenApartAndRoutedThroughThemselves) {
    Rules::Values values = Values(BoardPicture({
        {4, 4, 0, 8, 8},
        {2, 4, 2, 2, 8},
        {2, 2, 16, 4, 2},
    }));
    const SquareNeighbours neighbours{values.Size()};
    // Groups grow only from the cells passed in, in that order. The two 2s at (2, 1) and (3, 1)
    // are equal neighbours but stay, since neither is in the list.
    const std::vector<Rules::Group> groups =
        Rules::TakeGroups(values, {{1, 1}, {0, 0}, {4, 2}, {2, 0}}, neighbours);
    ASSERT_EQ(groups.size(), 3u);
    // The 4s around (1, 1): above first, then left.
    EXPECT_EQ(groups[0].target, (Coords{1, 1}));
    EXPECT_EQ(groups[0].area, (std::vector<Coords>{{1, 1}, {1, 2}, {0, 2}}));
    // There is one path for each cell of the area after the target, listing the cells it still has
    // to pass: (1, 2) goes straight to (1, 1), while (0, 2) goes through (1, 2) first.
    EXPECT_EQ(groups[0].paths, (std::vector<std::vector<Coords>>{{{1, 1}}, {{1, 2}, {1, 1}}}));
    EXPECT_EQ(groups[1].area, (std::vector<Coords>{{0, 0}, {0, 1}, {1, 0}}));
    EXPECT_EQ(groups[2].area, (std::vector<Coords>{{4, 2}, {4, 1}, {3, 2}}));
    // The other cells are empty, the targets keep their numbers; a lone 16 is no group.
    EXPECT_EQ(values, Values(BoardPicture({
                          {0, 0, 0, 0, 8},
                          {0, 4, 2, 2, 0},
                          {2, 0, 16, 4, 2},
                      })));
}

TEST(Bricks2048RulesTest, SettlingLetsEveryHangingBrickFallColumnByColumn) {
    Rules::Values values = Values(BoardPicture({
        {2, 0, 8, 0},
        {0, 0, 4, 0},
        {4, 0, 0, 0},
        {0, 16, 2, 0},
    }));
    // Drops come column by column and from the bottom up, so each destination is already empty
    // when its turn comes: the 4 leaves (0, 1) before the 2 from (0, 3) arrives there. The 16 on
    // the floor yields no drop.
    const std::vector<Rules::Drop> drops = Rules::Settle(values);
    ASSERT_EQ(drops.size(), 4u);
    EXPECT_EQ(drops[0].from, (Coords{0, 1}));
    EXPECT_EQ(drops[0].to, (Coords{0, 0}));
    EXPECT_EQ(drops[1].from, (Coords{0, 3}));
    EXPECT_EQ(drops[1].to, (Coords{0, 1}));
    EXPECT_EQ(drops[2].to, (Coords{2, 1}));
    EXPECT_EQ(drops[3].to, (Coords{2, 2}));
    EXPECT_EQ(values, Values(BoardPicture({
                          {0, 0, 0, 0},
                          {0, 0, 8, 0},
                          {2, 0, 4, 0},
                          {4, 16, 2, 0},
                      })));
    EXPECT_TRUE(Rules::Settle(values).empty());
}

TEST(Bricks2048RulesTest, AStoredGameThatCannotBeResumedSaysWhy) {
    const Coords size{5, 7};
    const std::vector<std::int32_t> empty(35, 0);
    std::vector<std::int32_t> three = empty;
    three[3] = 3;
    std::vector<std::int32_t> spawn = empty;
    // The stored list runs column by column, bottom first, so cell (x, y) is at x * 7 + y; this is
    // (2, 6), where the falling brick appears.
    spawn[2 * 7 + 6] = 2;
    std::vector<std::int32_t> hanging = empty;
    hanging[5] = 2;  // over a gap: the game settles it on resume
    const struct {
        const char* name;
        std::vector<std::int32_t> field;
        int falling, next;
        bool resumable;
    } cases[] = {
        {"sound", empty, 4, 16, true},
        {"hanging brick", hanging, 2, 2, true},
        {"wrong length", std::vector<std::int32_t>(34, 0), 2, 2, false},
        {"no power of two", three, 2, 2, false},
        {"negative", std::vector<std::int32_t>(35, -2), 2, 2, false},
        {"spawn cell taken", spawn, 2, 2, false},
        {"falling below 2", empty, 1, 2, false},
        {"falling 0", empty, 0, 2, false},
        {"next 0", empty, 2, 0, false},
        {"next no power of two", empty, 2, 12, false},
    };
    for (const auto& c : cases) {
        const auto problem = Rules::StoredGameProblem(c.field, size, c.falling, c.next);
        // No value means the game can be resumed; otherwise the text is the reason, printed if the
        // case fails.
        EXPECT_EQ(!problem.has_value(), c.resumable) << c.name << ": " << problem.value_or("");
    }
}

}  // namespace
}  // namespace brickyard

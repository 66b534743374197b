/*
 * Checks the merge, placement, dealing and restore rules as static MergedRules calls on small
 * hand-drawn boards, with no running game. Boards are drawn with the top row first, while y counts
 * up from the bottom, so cell {1, 4} of a five-row picture lies in the first line written. A merge
 * is tested in two stages: MergeArea finds the group, then MergePaths takes that same area and
 * routes its bricks. The tests that draw numbers seed the shared Random state first, which keeps
 * their results repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "framework/support/BoardPicture.h"
#include "games/merged/MergedRules.h"
#include "platform/Random.h"

namespace brickyard {
namespace {

using test::BoardPicture;

// Copies cell by cell because the rules take their own Board type, while pictures are Grid<int>.
// Coordinates carry over unchanged and 0 stays an empty cell.
MergedRules::Board Numbers(const Grid<int>& picture) {
    MergedRules::Board board(picture.Size());
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) board.at(x, y) = picture.at(x, y);
    }
    return board;
}

TEST(MergedRulesTest, AGroupMergesFromThreeConnectedEqualNumbers) {
    const Grid<int> picture = BoardPicture({
        {2, 2, 0, 5, 5},
        {0, 2, 0, 0, 5},
        {3, 0, 3, 0, 0},
        {3, 0, 4, 4, 4},
        {1, 1, 0, 4, 1},
    });
    const auto board = Numbers(picture);
    const struct {
        const char* name;
        Coords cell;
        std::size_t size;  // 0: no merge
    } cases[] = {
        {"three in an L", {1, 4}, 3}, {"the same group from its corner", {0, 4}, 3},
        {"a pair", {0, 0}, 0},        {"diagonals do not connect", {2, 2}, 0},
        {"four in a T", {3, 1}, 4},   {"an empty cell", {2, 0}, 0},
        {"three 5s", {4, 3}, 3},      {"a single", {4, 0}, 0},
    };
    for (const auto& c : cases) {
        // The 3 is the smallest group that merges, so the pair of 1s at {0, 0} gives an empty area
        // rather than one of size 2.
        const std::vector<Coords> area = MergedRules::MergeArea(board, c.cell, 3);
        EXPECT_EQ(area.size(), c.size) << c.name;
        if (!area.empty()) {
            EXPECT_EQ(area.front(), c.cell) << c.name << ": the merge cell comes first";
        }
    }
}

TEST(MergedRulesTest, EveryOtherBrickSlidesAlongItsGroupToTheMergeCell) {
    // A hook of five 3s; the one at the far end walks round the bend, not across the gap.
    const Grid<int> picture = BoardPicture({
        {3, 3, 3},
        {0, 1, 3},
        {3, 3, 3},
    });
    const auto board = Numbers(picture);
    const std::vector<Coords> area = MergedRules::MergeArea(board, {0, 0}, 3);
    // Seven 3s are connected here. A fatal check, since the path lookups below depend on this
    // count.
    ASSERT_EQ(area.size(), 7u);
    const auto paths = MergedRules::MergePaths(board, area);
    // The merge cell leads the area and gets no path, so paths[i] belongs to area[i + 1].
    ASSERT_EQ(paths.size(), 6u);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        ASSERT_FALSE(paths[i].empty());
        EXPECT_EQ(paths[i].back(), (Coords{0, 0})) << "every path ends at the merge cell";
        for (const Coords c : paths[i]) EXPECT_EQ(board.at(c), 3) << "paths stay in the group";
    }
    // (0, 2) is six steps away along the group.
    const auto far = std::find(area.begin(), area.end(), Coords{0, 2}) - area.begin();
    // The minus one skips the merge cell. The path leaves out its start and includes its end: (1,
    // 2), (2, 2), (2, 1), (2, 0), (1, 0), (0, 0).
    EXPECT_EQ(paths[static_cast<std::size_t>(far) - 1].size(), 6u);
}

TEST(MergedRulesTest, RoomForOneBrickOrAPair) {
    const struct {
        const char* name;
        Grid<int> board;
        bool single;
        bool pair;
    } cases[] = {
        {"empty", BoardPicture({{0, 0}, {0, 0}}), true, true},
        {"one free cell", BoardPicture({{1, 2}, {0, 3}}), true, false},
        {"two free diagonal cells", BoardPicture({{0, 2}, {1, 0}}), true, false},
        {"two free neighbours", BoardPicture({{0, 0}, {1, 2}}), true, true},
        {"full", BoardPicture({{1, 2}, {3, 4}}), false, false},
    };
    for (const auto& c : cases) {
        const auto board = Numbers(c.board);
        EXPECT_EQ(MergedRules::IsCanPlaceBricks(board, 1), c.single) << c.name;
        // A pair needs two free cells that share an edge, so two free cells on a diagonal take
        // only a single brick.
        EXPECT_EQ(MergedRules::IsCanPlaceBricks(board, 2), c.pair) << c.name;
        // A pair with nowhere to go is dealt as its first brick alone.
        EXPECT_EQ(MergedRules::DealtCount(board, 2), c.pair ? 2 : 1) << c.name;
        // The count never drops to zero: one brick is dealt even on the full board.
        EXPECT_EQ(MergedRules::DealtCount(board, 1), 1) << c.name;
    }
}

TEST(MergedRulesTest, DealtNumbersAreOneToSixAndAPairNeverRepeatsOne) {
    std::set<int> seen;
    for (std::uint64_t seed = 1; seed <= 500; ++seed) {
        // Reseeding per round lets a failing pair be reproduced from the seed in the message
        // alone.
        Random::InitState(seed);
        const std::vector<std::int32_t> pair = MergedRules::DrawNumbers(2);
        ASSERT_EQ(pair.size(), 2u);
        EXPECT_NE(pair[0], pair[1]) << "seed " << seed;
        for (const int n : pair) {
            EXPECT_GE(n, 1);
            EXPECT_LE(n, 6);
            seen.insert(n);
        }
    }
    EXPECT_EQ(seen.size(), 6u) << "every number from 1 to 6 comes up";
}

TEST(MergedRulesTest, AStoredGroupIsCutToTheMaximumAndKeepsOnlyBrickNumbers) {
    const struct {
        const char* name;
        std::vector<std::int32_t> stored;
        // A 0 marks a slot whose exact number can't be predicted, so only its range and its
        // difference from the other are checked. Stored numbers follow looser rules than drawn
        // ones: a 7 and a repeated {4, 4} are both kept.
        std::vector<std::int32_t> kept;  // 0: drawn afresh
        bool problem;
    } cases[] = {
        {"a pair", {3, 5}, {3, 5}, false},          {"one brick", {7}, {7}, false},
        {"three numbers", {1, 2, 3}, {1, 2}, true}, {"five numbers", {4, 4, 4, 4, 4}, {4, 4}, true},
        {"a zero", {0, 2}, {0, 2}, true},           {"a negative number", {3, -1}, {3, 0}, true},
    };
    Random::InitState(3);
    for (const auto& c : cases) {
        std::string problems;
        const auto numbers = MergedRules::RestoredNumbers(c.stored, 2, problems);
        // Must stop the test on a mismatch, because the loop indexes kept by the position in
        // numbers.
        ASSERT_EQ(numbers.size(), c.kept.size()) << c.name;
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            if (c.kept[i] > 0) {
                EXPECT_EQ(numbers[i], c.kept[i]) << c.name;
            } else {
                EXPECT_GE(numbers[i], 1) << c.name;
                EXPECT_LE(numbers[i], 6) << c.name;
                // 1 - i picks the other brick of a pair, so a row with a 0 in kept must hold
                // exactly two numbers. For {0, 2} the redrawn first number has to avoid the 2
                // stored after it.
                EXPECT_NE(numbers[i], numbers[1 - i]) << c.name << ": drawn unlike the other";
            }
        }
        EXPECT_EQ(!problems.empty(), c.problem) << c.name << ": " << problems;
    }
}

// The limit is exclusive: a 7 made from 6s stays on the board, and raising that 7 once more gives
// a number that blows up.
TEST(MergedRulesTest, OnlyAboveSevenBlowsUp) {
    EXPECT_EQ(MergedRules::Raised(6), 7);
    EXPECT_FALSE(MergedRules::BlowsUp(7));
    EXPECT_TRUE(MergedRules::BlowsUp(MergedRules::Raised(7)));
}

}  // namespace
}  // namespace brickyard

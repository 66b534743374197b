/*
 * Pins down which cells WaveAlgorithm::GetArea and GetPath return, and in what order. Drawn boards
 * with written-out results feed two parameterized suites, where a board, a start and a
 * neighbourhood functor go in and the resulting list of Coords is compared element by element.
 * Random boards are then searched by both the real functions and the slow PlainArea and PlainPath,
 * under two different neighbourhoods, so no expected cells have to be written there. The last
 * tests use neighbours and starts that lie off the board. Ties are settled by neighbour order, so
 * reordering a neighbourhood changes the expected lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/Grid.h"
#include "framework/WaveAlgorithm.h"
#include "framework/support/BoardPicture.h"

namespace brickyard {
namespace {

using test::BoardPicture;
using test::SquareNeighbours;
using Cells = std::vector<Coords>;

bool IsEmpty(int number) {
    return number == 0;
}

// The name becomes the suffix of the gtest case name, so it has to be unique within the suite and
// free of spaces and punctuation.
struct AreaCase {
    std::string name;
    Grid<int> board;
    Coords start;
    int number;  // the area collects cells holding this number
    Cells expected;

    // gtest finds this by argument-dependent lookup and prints the case name for the parameter
    // instead of a dump of the struct's bytes.
    friend void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.name; }
};

class AreaTest : public testing::TestWithParam<AreaCase> {};

TEST_P(AreaTest, CollectsTheGroupInDiscoveryOrder) {
    const AreaCase& c = GetParam();
    const auto area = WaveAlgorithm::GetArea(c.board, c.start, SquareNeighbours{c.board.Size()},
                                             [&](int n) { return n == c.number; });
    EXPECT_EQ(area, c.expected);
}

// Pictures list the top row first, so y grows upwards: in EdgeContactOnly the start {0, 2} is the
// upper left cell. From there the wave takes {1, 2} and then {1, 1}; the 2s at {0, 0} and {2, 0}
// touch {1, 1} only by a corner and stay out.
INSTANTIATE_TEST_SUITE_P(
    WaveAlgorithm, AreaTest,
    testing::Values(
        // Centre, its edge neighbours in neighbourhood order, then the corners as the queue
        // reaches them.
        AreaCase{"FullBoardFromCentre",
                 BoardPicture({
                     {1, 1, 1},
                     {1, 1, 1},
                     {1, 1, 1},
                 }),
                 {1, 1},
                 1,
                 {{1, 1}, {1, 2}, {1, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}, {0, 0}, {2, 0}}},
        // The start is taken without a test, so a failing start still spreads.
        AreaCase{"StartIsNotTested",
                 BoardPicture({
                     {1, 1, 1},
                     {1, 0, 1},
                     {1, 1, 1},
                 }),
                 {1, 1},
                 1,
                 {{1, 1}, {1, 2}, {1, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}, {0, 0}, {2, 0}}},
        AreaCase{"IsolatedStartThatFailsGivesItself",
                 BoardPicture({
                     {2, 2, 2},
                     {2, 0, 2},
                     {2, 2, 2},
                 }),
                 {1, 1},
                 1,
                 {{1, 1}}},
        // Diagonal contact does not connect; other numbers stop the wave.
        AreaCase{"EdgeContactOnly",
                 BoardPicture({
                     {2, 2, 3},
                     {3, 2, 3},
                     {2, 3, 2},
                 }),
                 {0, 2},
                 2,
                 {{0, 2}, {1, 2}, {1, 1}}},
        AreaCase{"CornerOfLongerBoard",
                 BoardPicture({
                     {4, 4, 4, 1},
                     {1, 1, 4, 1},
                     {4, 4, 4, 1},
                 }),
                 {0, 0},
                 4,
                 {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}}}),
    [](const auto& info) { return info.param.name; });

TEST(WaveAlgorithmTest, AreaFollowsTheNeighbourhoodOrder) {
    const auto board = BoardPicture({
        {1, 1, 1},
        {1, 1, 1},
        {1, 1, 1},
    });
    // Right, left, below, above: the reverse of the square board's order.
    const auto reversed = [&](Coords c) {
        auto cells = SquareNeighbours{board.Size()}(c);
        std::reverse(cells.begin(), cells.end());
        return cells;
    };
    // The condition accepts every cell, so the order comes from the neighbourhood alone. The
    // centre yields {2, 1}, {0, 1}, {1, 0}, {1, 2}; then {2, 1} leaves the queue first and adds
    // {2, 0} and {2, 2}, and {0, 1} adds {0, 0} and {0, 2}.
    EXPECT_EQ(WaveAlgorithm::GetArea(board, {1, 1}, reversed, [](int) { return true; }),
              (Cells{{1, 1}, {2, 1}, {0, 1}, {1, 0}, {1, 2}, {2, 0}, {2, 2}, {0, 0}, {0, 2}}));
}

// The expected route includes both start and end; an empty list means that no route exists.
struct PathCase {
    std::string name;
    Grid<int> board;
    Coords start;
    Coords end;
    Cells expected;

    friend void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }
};

class PathTest : public testing::TestWithParam<PathCase> {};

TEST_P(PathTest, FindsTheFirstShortestRoute) {
    const PathCase& c = GetParam();
    EXPECT_EQ(
        WaveAlgorithm::GetPath(c.board, c.start, c.end, SquareNeighbours{c.board.Size()}, IsEmpty),
        c.expected);
}

const Grid<int> kEmpty3x3 = BoardPicture({
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
});

// Where several routes are equally short, the cell discovered first wins. In DownBeforeLeft, {2,
// 2} queues {2, 1} before {1, 2}, so {2, 0} is expanded before {1, 1}, and {1, 0} is the cell that
// reaches {0, 0}. StartEqualsEnd gives one cell even though that cell holds 7, while OccupiedEnd
// gives nothing because its end holds 4.
INSTANTIATE_TEST_SUITE_P(
    WaveAlgorithm, PathTest,
    testing::Values(
        PathCase{"StraightAlongTheBottom", kEmpty3x3, {0, 0}, {2, 0}, {{0, 0}, {1, 0}, {2, 0}}},
        PathCase{"UpBeforeRight", kEmpty3x3, {0, 0}, {1, 1}, {{0, 0}, {0, 1}, {1, 1}}},
        PathCase{"UpBeforeLeft", kEmpty3x3, {1, 0}, {0, 1}, {{1, 0}, {1, 1}, {0, 1}}},
        PathCase{
            "DownBeforeLeft", kEmpty3x3, {2, 2}, {0, 0}, {{2, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 0}}},
        // The moving brick sits on the start, which is never tested.
        PathCase{"OccupiedStart",
                 BoardPicture({
                     {0, 0, 0},
                     {0, 0, 0},
                     {5, 0, 0},
                 }),
                 {0, 0},
                 {0, 2},
                 {{0, 0}, {0, 1}, {0, 2}}},
        PathCase{"AroundAWall",
                 BoardPicture({
                     {0, 0, 0},
                     {1, 1, 0},
                     {0, 0, 0},
                 }),
                 {0, 0},
                 {0, 2},
                 {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}}},
        PathCase{"StartEqualsEnd",
                 BoardPicture({
                     {0, 3, 0},
                     {3, 7, 3},
                     {0, 3, 0},
                 }),
                 {1, 1},
                 {1, 1},
                 {{1, 1}}},
        PathCase{"OccupiedEnd",
                 BoardPicture({
                     {0, 0, 0},
                     {0, 0, 0},
                     {0, 0, 4},
                 }),
                 {0, 0},
                 {2, 0},
                 {}},
        PathCase{"WalledOffEnd",
                 BoardPicture({
                     {0, 0, 0},
                     {1, 1, 0},
                     {0, 1, 0},
                 }),
                 {2, 0},
                 {0, 0},
                 {}},
        PathCase{"WalledInStart",
                 BoardPicture({
                     {0, 2, 0},
                     {2, 0, 0},
                     {0, 0, 0},
                 }),
                 {0, 2},
                 {2, 0},
                 {}}),
    [](const auto& info) { return info.param.name; });

// The searches as plainly written: visited tests by scanning the lists, a real queue, and
// a route only once the end leaves the queue. The fast versions must agree with them.
template <class Neighbours, class Condition>
Cells PlainArea(const Grid<int>& board, Coords start, Neighbours neighbours, Condition condition) {
    // The start goes in without being tested or read from the board.
    Cells result{start};
    Cells queue{start};
    while (!queue.empty()) {
        const Coords cell = queue.front();
        queue.erase(queue.begin());
        for (const Coords n : neighbours(cell)) {
            // Known cells are skipped before the board is read. A start that lies off the board
            // can therefore come back as a neighbour without at() throwing.
            if (std::find(result.begin(), result.end(), n) != result.end()) continue;
            if (!condition(board.at(n))) continue;
            queue.push_back(n);
            // Recorded on discovery, not on leaving the queue, so a cell with two queued
            // neighbours is still added once.
            result.push_back(n);
        }
    }
    return result;
}

template <class Neighbours, class Condition>
Cells PlainPath(const Grid<int>& board, Coords start, Coords end, Neighbours neighbours,
                Condition condition) {
    // Each node owns the one it was discovered from, and the start has none. Links run only
    // towards the start, so the shared pointers form no cycle.
    struct Node {
        Coords coords;
        std::shared_ptr<Node> previous;
    };
    std::vector<std::shared_ptr<Node>> nodes{std::make_shared<Node>(Node{start, nullptr})};
    // Copies the pointer, so both lists share the start's node.
    std::vector<std::shared_ptr<Node>> queue = nodes;
    std::shared_ptr<Node> reached;
    while (!reached) {
        if (queue.empty()) return {};
        // A copy of the pointer, not a reference, because the erase below removes the element from
        // the queue.
        const auto node = queue.front();
        queue.erase(queue.begin());
        // Checked before any neighbour is asked for, so a start equal to the end gives a route of
        // one cell, whatever the board holds there.
        if (node->coords == end) {
            reached = node;
            break;
        }
        for (const Coords n : neighbours(node->coords)) {
            const auto known = [&](const auto& other) { return other->coords == n; };
            // The first node to discover a cell stays its predecessor; a later one of equal length
            // does not replace it. This is what makes the route depend on neighbour order.
            if (std::find_if(nodes.begin(), nodes.end(), known) != nodes.end()) continue;
            if (!condition(board.at(n))) continue;
            nodes.push_back(std::make_shared<Node>(Node{n, node}));
            queue.push_back(nodes.back());
        }
    }
    Cells route;
    // Follows the links from end to start, hence the reversal afterwards.
    for (auto node = reached; node; node = node->previous) route.push_back(node->coords);
    std::reverse(route.begin(), route.end());
    return route;
}

// Six neighbours with every odd column shifted half a cell up, yielded in an order unlike
// the square board's, so that any reliance on a particular neighbourhood shows.
struct ShiftedColumnNeighbours {
    Coords size;

    Cells operator()(Coords c) const {
        // Gives 0 or 1 for the non-negative columns of a board. From {1, 2} the shift is 1 and the
        // candidates are {2, 3}, {1, 1}, {0, 2}, {1, 3}, {0, 3}, {2, 2}.
        const int shift = c.x % 2;
        const Coords candidates[] = {{c.x + 1, c.y + shift},     {c.x, c.y - 1},
                                     {c.x - 1, c.y + shift - 1}, {c.x, c.y + 1},
                                     {c.x - 1, c.y + shift},     {c.x + 1, c.y + shift - 1}};
        Cells result;
        for (const Coords n : candidates) {
            // Both searches read the board at the cells they are given, so off-board candidates
            // have to be dropped here.
            if (n.x >= 0 && n.y >= 0 && n.x < size.x && n.y < size.y) result.push_back(n);
        }
        return result;
    }
};

Grid<int> RandomBoard(std::mt19937& rng, Coords size, int numbers) {
    Grid<int> board(size);
    // Both bounds are included: with numbers at 2, a cell holds 0, 1 or 2.
    std::uniform_int_distribution<int> pick(0, numbers);
    for (int x = 0; x < size.x; ++x) {
        for (int y = 0; y < size.y; ++y) board.at(x, y) = pick(rng);
    }
    return board;
}

template <class Neighbours>
void ExpectSameAsPlainSearches(const Grid<int>& board, Neighbours neighbours) {
    // A failed ASSERT_EQ returns from this helper only, so the caller still goes on to its next
    // comparison.
    for (int sx = 0; sx < board.Width(); ++sx) {
        for (int sy = 0; sy < board.Height(); ++sy) {
            const Coords start{sx, sy};
            // The start's own number selects the group, so a start on an empty cell collects the
            // connected empty cells.
            const int number = board.at(start);
            const auto same = [number](int n) { return n == number; };
            ASSERT_EQ(WaveAlgorithm::GetArea(board, start, neighbours, same),
                      PlainArea(board, start, neighbours, same))
                << "area from " << start;
            for (int ex = 0; ex < board.Width(); ++ex) {
                for (int ey = 0; ey < board.Height(); ++ey) {
                    const Coords end{ex, ey};
                    // Routes only ever end on empty cells; the rest are refused alike.
                    if (!IsEmpty(board.at(end)) && end != start) continue;
                    ASSERT_EQ(WaveAlgorithm::GetPath(board, start, end, neighbours, IsEmpty),
                              PlainPath(board, start, end, neighbours, IsEmpty))
                        << "path from " << start << " to " << end;
                }
            }
        }
    }
}

TEST(WaveAlgorithmTest, AgreesWithThePlainSearchesOnRandomBoards) {
    std::mt19937 rng(20240611);
    // The highest number runs 1, 2, 3, 1, 2, 3 over the rounds, and one generator serves them all,
    // so repeated settings still draw from new values. The sides differ, 7 by 8, so that mixing up
    // width and height would show.
    for (int round = 0; round < 6; ++round) {
        // Few numbers give large groups and long, winding routes through the empty cells.
        const auto board = RandomBoard(rng, {7, 8}, 1 + round % 3);
        SCOPED_TRACE("round " + std::to_string(round));
        ExpectSameAsPlainSearches(board, SquareNeighbours{board.Size()});
        ExpectSameAsPlainSearches(board, ShiftedColumnNeighbours{board.Size()});
    }
}

// A neighbourhood that strays off the board is a caller error, reported by the board.
TEST(WaveAlgorithmTest, OffBoardNeighbourThrows) {
    const auto board = BoardPicture({
        {0, 0},
        {0, 0},
    });
    // Leads from {0, 0} to {-1, 0}, which is neither known nor on the board, so testing it makes
    // the board throw.
    const auto unchecked = [](Coords c) { return Cells{{c.x - 1, c.y}}; };
    EXPECT_THROW(WaveAlgorithm::GetArea(board, {0, 0}, unchecked, IsEmpty), std::out_of_range);
    EXPECT_THROW(WaveAlgorithm::GetPath(board, {0, 0}, {1, 1}, unchecked, IsEmpty),
                 std::out_of_range);
}

// A start off the board is never looked at, as with the plain searches; a neighbourhood
// that leads back to it must not count it twice.
TEST(WaveAlgorithmTest, StartOffTheBoardIsKeptApart) {
    const auto board = BoardPicture({
        {0, 0},
        {0, 0},
    });
    const Coords outside{-1, 0};
    const auto neighbours = [&](Coords c) {
        // The start leads to {0, 0}, and 1 - y swaps {0, 0} and {0, 1}. Both of those also yield
        // the start again, which has to be recognised as known before the board is read, or the
        // search would throw.
        return c == outside ? Cells{{0, 0}} : Cells{outside, {c.x, 1 - c.y}};
    };
    EXPECT_EQ(WaveAlgorithm::GetArea(board, outside, neighbours, IsEmpty),
              (Cells{outside, {0, 0}, {0, 1}}));
    EXPECT_EQ(WaveAlgorithm::GetPath(board, outside, {0, 1}, neighbours, IsEmpty),
              (Cells{outside, {0, 0}, {0, 1}}));
}

}  // namespace
}  // namespace brickyard

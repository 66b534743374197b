/*
 * Checks the rules of the 1010 game on its model alone, with no scene or screen. A typical case
 * puts a drawn board and a set of figures into a fresh model through At, makes one call, and
 * compares the returned plan, the board, the score and the undo points with values written out by
 * hand. Dealt figures and starting bricks come from the global Random, so a case whose answer
 * depends on a draw seeds it first. The last case plays thousands of random turns instead and
 * checks the rules that must hold in whatever position comes up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "framework/support/BoardPicture.h"
#include "games/block1010/Block1010Model.h"
#include "games/block1010/Figures1010.h"
#include "platform/Json.h"
#include "platform/Random.h"

namespace brickyard {
namespace {

using test::BoardPicture;
using Figure = Block1010Model::Figure;
using Board = Block1010Model::Board;

}  // namespace

// Figures print as what they are.
void PrintTo(const Block1010Model::Figure& f, std::ostream* os) {
    *os << "{shape " << f.shape << ", turn " << f.rotation << ", colour " << f.color << "}";
}

namespace {

// Shapes of the table, by name.
constexpr std::int32_t kSingle = 0;
// These numbers index Figures1010::Figures(), so reordering that table means changing them too.
// They skip the shapes that no case here needs by name.
constexpr std::int32_t kBar2 = 1;
constexpr std::int32_t kBar4 = 3;
constexpr std::int32_t kCorner = 4;
constexpr std::int32_t kSquare = 5;
constexpr std::int32_t kT = 10;
// A default figure is a used slot: shape -1, turn 0 and colour 0, which is how it shows up in the
// stored text checked further down.
constexpr Figure kUsed{};

// Boards are drawn as the record stores them: 0 empty, n a brick of colour n, -1 a brick
// of colour 0. Every board here is 5 x 5 unless a case says otherwise.
Block1010Model::Settings Rules(Coords size = {5, 5}, float coin = 0.0f) {
    // The default coin chance of 0 keeps coins out of the cases that are not about them.
    Block1010Model::Settings rules;
    rules.size = size;
    rules.coinProbability = coin;
    // On a 5 x 5 board this cross is the middle column and the middle row, 5 + 5 - 1 = 9 cells.
    // The last chance case below lists them.
    rules.lastChance = {LastChanceType::CrossLines, 1, 1};
    return rules;
}

// Builds a model that stands in the given position with score 0 and no undo point. Put does not
// judge the position: a full board on which nothing fits still counts as a game in play until a
// move finds it lost or a case sets the flag.
std::unique_ptr<Block1010Model> At(const Board& board, const std::vector<Figure>& figures,
                                   Block1010Model::Settings rules = Rules()) {
    // The board decides the size, so whatever size the given rules carry is overwritten and the
    // two cannot disagree.
    rules.size = board.Size();
    auto model = std::make_unique<Block1010Model>(std::make_shared<GameState1010>(), rules);
    model->Put(board, figures);
    return model;
}

// Counts the bricks straight from the table, whose cells are 1 for a brick and 0 for a gap. It
// does not go through ShapeCells, so it can serve as a check on it. A used slot's -1 must not be
// passed, since at() would throw.
int Bricks(std::int32_t shape) {
    int bricks = 0;
    for (const auto& row : Figures1010::Figures().at(static_cast<std::size_t>(shape))) {
        for (const auto cell : row) bricks += cell;
    }
    return bricks;
}

// The first row drawn is y = 4 and the last is y = 0, so the bottom left of a picture is cell (0,
// 0).
const Board kEmpty = BoardPicture({
    {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},
});

// ---- a placement ----

struct PlaceCase {
    const char* what;
    Board board;
    Figure figure;
    Coords cell;  // under the first brick
    Board after;
    // Compared in order, like the cleared cells, so both the set of cells and their sequence are
    // fixed. Cells that land and are cleared at once appear in both lists.
    std::vector<Coords> landed;
    std::vector<Coords> cleared;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.what;
}

class Block1010PlaceTest : public ::testing::TestWithParam<PlaceCase> {};

// Places the figure of slot 0 and holds the plan against the case, then the model against the
// plan.
TEST_P(Block1010PlaceTest, LandsClearsAndScores) {
    const PlaceCase& c = GetParam();
    // The single waiting in slot 1 keeps the set from being used up. Without it the placement
    // would deal three random figures and the check for an empty deal would fail.
    const auto model = At(c.board, {c.figure, {kSingle, 0, 1}, kUsed});
    const auto plan = model->Place(0, c.cell);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->cells, c.landed);
    EXPECT_EQ(plan->cleared, c.cleared);
    // One point for each brick landed and one for each cell cleared. The crossing row and column
    // score 2 + 9 = 11, the two rows 2 + 10 = 12, and the square at the origin 4 + 0 = 4.
    EXPECT_EQ(plan->points, static_cast<int>(c.landed.size() + c.cleared.size()));
    EXPECT_EQ(model->Score(), plan->points);
    EXPECT_EQ(model->board(), c.after);
    EXPECT_FALSE(model->figures()[0].Waiting());
    EXPECT_TRUE(plan->dealt.empty()) << "a figure still waits";
    EXPECT_EQ(model->record().UndoCount(), 1u);
}

// The last argument turns each case's text into its test name, so the texts must be unique and
// hold only letters, digits and underscores. In the crossing case the bar stands on (2, 1) and (2,
// 2), filling the gap in row 1 and both gaps in column 2. The 5 at (4, 0) lies on neither line and
// stays.
INSTANTIATE_TEST_SUITE_P(
    Rules, Block1010PlaceTest,
    ::testing::Values(
        PlaceCase{"SquareAtTheOrigin",
                  kEmpty,
                  {kSquare, 0, 3},
                  {0, 0},
                  BoardPicture({{0, 0, 0, 0, 0},
                                {0, 0, 0, 0, 0},
                                {0, 0, 0, 0, 0},
                                {3, 3, 0, 0, 0},
                                {3, 3, 0, 0, 0}}),
                  {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
                  {}},
        // Colour 0 is stored as -1, since 0 is an empty cell.
        PlaceCase{"BarOfFourTurnedStandsUp",
                  kEmpty,
                  {kBar4, 90, 0},
                  {4, 0},
                  BoardPicture({{0, 0, 0, 0, 0},
                                {0, 0, 0, 0, -1},
                                {0, 0, 0, 0, -1},
                                {0, 0, 0, 0, -1},
                                {0, 0, 0, 0, -1}}),
                  {{4, 0}, {4, 1}, {4, 2}, {4, 3}},
                  {}},
        // The first brick of a T turned half way is the top row's right end.
        PlaceCase{"TurnedFigureAnchorsAtItsFirstBrick",
                  kEmpty,
                  {kT, 180, 2},
                  {4, 4},
                  BoardPicture({{0, 0, 2, 2, 2},
                                {0, 0, 0, 2, 0},
                                {0, 0, 0, 0, 0},
                                {0, 0, 0, 0, 0},
                                {0, 0, 0, 0, 0}}),
                  {{4, 4}, {3, 4}, {2, 4}, {3, 3}},
                  {}},
        // A row and a column completed at once clear X + Y - 1 cells: the column first,
        // bottom up, then the row without the crossing cell.
        PlaceCase{"RowAndColumnAtOnce",
                  BoardPicture({{0, 0, 1, 0, 0},
                                {0, 0, 1, 0, 0},
                                {0, 0, 0, 0, 0},
                                {4, 4, 0, 4, 4},
                                {0, 0, 1, 0, 5}}),
                  {kBar2, 90, 2},
                  {2, 1},
                  BoardPicture({{0, 0, 0, 0, 0},
                                {0, 0, 0, 0, 0},
                                {0, 0, 0, 0, 0},
                                {0, 0, 0, 0, 0},
                                {0, 0, 0, 0, 5}}),
                  {{2, 1}, {2, 2}},
                  {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {0, 1}, {1, 1}, {3, 1}, {4, 1}}},
        PlaceCase{
            "TwoRowsAtOnceScoreEachCellOnce",
            BoardPicture({{0, 0, 0, 0, 0},
                          {0, 0, 0, 0, 0},
                          {0, 0, 0, 0, 0},
                          {1, 1, 1, 0, 1},
                          {1, 1, 1, 0, 1}}),
            {kBar2, 90, 2},
            {3, 0},
            kEmpty,
            {{3, 0}, {3, 1}},
            {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}}),
    [](const auto& info) { return std::string(info.param.what); });

// A refused drop must leave no trace at all. Comparing the whole stored text catches a change in
// any part of the record, not just in the board.
TEST(Block1010ModelTest, DropsThatDoNotFitChangeNothing) {
    const Board board = BoardPicture(
        {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 3, 0, 0, 0}, {0, 0, 0, 0, 0}});
    struct Case {
        const char* what;
        std::int32_t slot;
        Coords cell;
    };
    // The only brick is at (1, 1). The square from (0, 0) would cover it, from (3, 4) it would
    // need row 5, and from (4, 2) column 5. Slot 3 is one past the last of the three, and it has
    // to be refused like any other bad drop rather than throw.
    for (const Case& c :
         {Case{"over a brick", 0, {0, 0}}, Case{"one cell off the top", 0, {3, 4}},
          Case{"one cell off the right", 0, {4, 2}}, Case{"off the board", 0, {-1, 0}},
          Case{"a used slot", 1, {3, 3}}, Case{"no such slot", 3, {3, 3}}}) {
        SCOPED_TRACE(c.what);
        // A fresh model for each drop, so that one wrongly accepted could not affect the next.
        const auto model = At(board, {{kSquare, 0, 1}, kUsed, {kSingle, 0, 2}});
        const std::string before = model->ToStoredText();
        EXPECT_FALSE(model->Place(c.slot, c.cell));
        EXPECT_EQ(model->ToStoredText(), before) << "no undo point, no score";
    }
}

TEST(Block1010ModelTest, TheLastWaitingFigureDealsANewSetBeforeTheGameOverTest) {
    // After the single lands only a single fits; the new set is tried, not the old.
    const Board board = BoardPicture(
        {{0, 1, 0, 1, 0}, {1, 0, 1, 0, 1}, {0, 1, 0, 1, 0}, {1, 0, 1, 0, 1}, {0, 1, 0, 1, 0}});
    // The expected answer is worked out from what each seed deals, so the case holds whether or
    // not a single comes up.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const auto model = At(board, {kUsed, {kSingle, 0, 4}, kUsed});
        // Seeded after the model is built, so nothing drawn during setup can shift the deal.
        Random::InitState(seed);
        // Slot 1 holds the only waiting figure, so this drop uses up the set. The single fills one
        // of the 13 empty cells of the checkerboard and completes no line, leaving 12 empty cells
        // with no two side by side.
        const auto plan = model->Place(1, {0, 0});
        ASSERT_TRUE(plan);
        ASSERT_EQ(plan->dealt.size(), 3u);
        EXPECT_EQ(plan->dealt, model->figures());
        const bool singleDealt = std::any_of(plan->dealt.begin(), plan->dealt.end(),
                                             [](const Figure& f) { return f.shape == kSingle; });
        // The plan, the stored flag and the list of moves must tell the same story. A test made
        // before the deal would have found no waiting figure and reported a loss even when a
        // single was dealt.
        EXPECT_EQ(plan->gameOver, !singleDealt);
        EXPECT_EQ(model->IsGameOver(), !singleDealt);
        EXPECT_EQ(model->LegalMoves().empty(), !singleDealt);
    }
}

TEST(Block1010ModelTest, IsLostExactlyWhenNoWaitingFigureFitsAnywhere) {
    // No two empty cells touch, and every line keeps one empty cell to the end.
    const Board board = BoardPicture(
        {{0, 1, 0, 1, 0}, {1, 0, 1, 0, 1}, {0, 1, 0, 1, 0}, {1, 0, 1, 0, 1}, {0, 1, 0, 1, 0}});
    // The bar stays in slot 2 throughout, so the set is never used up and no new deal can rescue
    // the game.
    const auto model = At(board, {{kSingle, 0, 2}, {kSingle, 0, 2}, {kBar2, 0, 2}});
    ASSERT_TRUE(model->Place(0, {0, 0}));
    EXPECT_FALSE(model->IsGameOver()) << "the second single still fits";
    // Row 0 now reads 1 1 1 1 0, so no line clears. The bar needs two empty neighbours and the
    // checkerboard has none.
    const auto plan = model->Place(1, {2, 0});
    ASSERT_TRUE(plan);
    EXPECT_TRUE(plan->gameOver) << "the bar of two fits nowhere";
    EXPECT_TRUE(model->IsGameOver());
    EXPECT_TRUE(model->LegalMoves().empty());
    // The loss has to be in the stored text as well, because loading relies on it to start a new
    // game instead of resuming a dead one.
    EXPECT_TRUE(Json::parse(model->ToStoredText()).at("isGameOver").get<bool>());
}

TEST(Block1010ModelTest, APlacementWinsACoinAtTheCoinChance) {
    // Chances of 1 and 0 settle the outcome whatever is drawn, so no seed is needed. The second
    // single keeps a new deal out of it.
    const auto sure = At(kEmpty, {{kSingle, 0, 1}, {kSingle, 0, 1}, kUsed}, Rules({5, 5}, 1.0f));
    EXPECT_TRUE(sure->Place(0, {0, 0})->coin);
    const auto never = At(kEmpty, {{kSingle, 0, 1}, {kSingle, 0, 1}, kUsed}, Rules({5, 5}, 0.0f));
    EXPECT_FALSE(never->Place(0, {0, 0})->coin);
}

TEST(Block1010ModelTest, LegalMovesAreEveryFitOfEveryWaitingFigure) {
    const Board board = BoardPicture(
        {{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 0, 0, 1, 1}, {1, 0, 1, 1, 1}, {1, 1, 1, 1, 0}});
    // The empty cells are (1, 1), (1, 2), (2, 2) and (4, 0). The first three form the hole that
    // the corner fits, and the single fits all four.
    const auto model = At(board, {{kCorner, 270, 1}, kUsed, {kSingle, 0, 2}});
    // The order is compared too: slots ascending, and within a slot column by column from the
    // left, each from the bottom up.
    std::vector<GameMove> moves = model->LegalMoves();
    const auto move = [](std::int32_t slot, Coords cell) {
        GameMove m;
        m.piece = slot;
        m.cell = cell;
        return m;
    };
    // The corner turned three quarters (1 1 / 1 0) fits only in the hole, its first
    // brick (the left column's top) on (1, 2).
    EXPECT_EQ(moves, (std::vector<GameMove>{move(0, {1, 2}), move(2, {1, 1}), move(2, {1, 2}),
                                            move(2, {2, 2}), move(2, {4, 0})}));
    // Each listed move must be accepted by Play. It gets its own copy of the position, since
    // playing one move would change what the others may do.
    for (const GameMove& m : moves) {
        const auto copy = At(board, {{kCorner, 270, 1}, kUsed, {kSingle, 0, 2}});
        EXPECT_TRUE(copy->Play(m)) << m.piece << " " << m.cell;
    }
}

TEST(Block1010ModelTest, DriverCommandsDragTheSlotsFigureToTheCell) {
    // Slot 2 is used up here and the command is built all the same: DriverCommands translates a
    // move without asking whether it is legal. The slot number becomes the last part of the
    // object's path.
    const auto model = At(kEmpty, {{kSingle, 0, 1}, kUsed, kUsed});
    GameMove move;
    move.piece = 2;
    move.cell = {3, 1};
    EXPECT_EQ(model->DriverCommands(move),
              (std::vector<Json>{Json::parse(R"({"cmd":"dragToCell",)"
                                             R"("object":"Canvas/Game/Block1010/Board/Figures/2",)"
                                             R"("x":3,"y":1})")}));
}

// ---- boosters ----

struct BoosterCase {
    const char* what;
    BoosterType type;
    GameMove target;
    Board after;  // nothing acted on when equal to kBoosterBoard
    // Also decides what the case expects: an empty list means that the booster is refused and not
    // spent.
    std::vector<Coords> cleared;
};

// Row 3 and column 3 are empty, to give the line boosters something to refuse. The -1 at (0, 0) is
// a brick and not a gap.
const Board kBoosterBoard = BoardPicture(
    {{1, 0, 0, 0, 2}, {0, 0, 0, 0, 0}, {0, 3, 3, 0, 0}, {0, 3, 0, 0, 0}, {-1, 0, 0, 0, 4}});

// Sets only the cell. The slot number keeps its default, as these boosters aim at the board and
// not at a figure.
GameMove CellTarget(Coords cell) {
    GameMove move;
    move.cell = cell;
    return move;
}

void PrintTo(const BoosterCase& c, std::ostream* os) {
    *os << c.what;
}

class Block1010BoosterTest : public ::testing::TestWithParam<BoosterCase> {};

TEST_P(Block1010BoosterTest, ClearsItsCellsOrIsNotSpent) {
    const BoosterCase& c = GetParam();
    // Two figures wait and there is plenty of room for them, so no case here deals a new set or
    // ends the game.
    const auto model = At(kBoosterBoard, {{kSquare, 0, 1}, {kT, 90, 2}, kUsed});
    // Starting from 7 rather than 0 shows up a booster that resets the score as well as one that
    // adds to it.
    model->record().SetScore(7);
    const std::string before = model->ToStoredText();
    const auto plan = model->Boost(c.type, c.target);
    // A refused booster must leave the stored text as it was, and BoosterTargets must not offer
    // the target that Boost turned down. Otherwise a player could be shown a target that does
    // nothing.
    if (c.cleared.empty()) {
        EXPECT_FALSE(plan);
        EXPECT_EQ(model->ToStoredText(), before) << "nothing changed, nothing to spend";
        const std::vector<GameMove> targets = model->BoosterTargets(c.type);
        EXPECT_TRUE(std::none_of(targets.begin(), targets.end(),
                                 [&](const GameMove& t) { return t == c.target; }));
        return;
    }
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->cleared, c.cleared);
    EXPECT_EQ(model->board(), c.after);
    EXPECT_EQ(model->Score(), 7) << "boosters score nothing";
    // A booster that acts can be undone, just like a placement.
    EXPECT_EQ(model->record().UndoCount(), 1u);
    EXPECT_FALSE(plan->gameOver);
}

// Only filled cells are listed as cleared, and the tapped cell itself may be empty: a tap on (3,
// 2) clears (1, 2) and (2, 2). An explosion skips neighbours beyond the edge, so at (4, 0) only
// the centre goes. The tap on (5, 0) is refused even though row 0 holds bricks, because the cell
// is not on the board.
INSTANTIATE_TEST_SUITE_P(
    Rules, Block1010BoosterTest,
    ::testing::Values(BoosterCase{"RowOfTheTappedCell",
                                  BoosterType::ClearHorizontalLine,
                                  CellTarget({3, 2}),
                                  BoardPicture({{1, 0, 0, 0, 2},
                                                {0, 0, 0, 0, 0},
                                                {0, 0, 0, 0, 0},
                                                {0, 3, 0, 0, 0},
                                                {-1, 0, 0, 0, 4}}),
                                  {{1, 2}, {2, 2}}},
                      BoosterCase{"ColumnOfTheTappedCell",
                                  BoosterType::ClearVerticalLine,
                                  CellTarget({1, 4}),
                                  BoardPicture({{1, 0, 0, 0, 2},
                                                {0, 0, 0, 0, 0},
                                                {0, 0, 3, 0, 0},
                                                {0, 0, 0, 0, 0},
                                                {-1, 0, 0, 0, 4}}),
                                  {{1, 1}, {1, 2}}},
                      BoosterCase{"EmptyRowIsNotSpent",
                                  BoosterType::ClearHorizontalLine,
                                  CellTarget({0, 3}),
                                  kBoosterBoard,
                                  {}},
                      BoosterCase{"EmptyColumnIsNotSpent",
                                  BoosterType::ClearVerticalLine,
                                  CellTarget({3, 0}),
                                  kBoosterBoard,
                                  {}},
                      // The centre first, then its edge neighbours, then the diagonals.
                      BoosterCase{"ExplosionOnAnEmptyCell",
                                  BoosterType::Explosion,
                                  CellTarget({2, 1}),
                                  BoardPicture({{1, 0, 0, 0, 2},
                                                {0, 0, 0, 0, 0},
                                                {0, 0, 0, 0, 0},
                                                {0, 0, 0, 0, 0},
                                                {-1, 0, 0, 0, 4}}),
                                  {{2, 2}, {1, 1}, {1, 2}}},
                      BoosterCase{"ExplosionInACorner",
                                  BoosterType::Explosion,
                                  CellTarget({4, 0}),
                                  BoardPicture({{1, 0, 0, 0, 2},
                                                {0, 0, 0, 0, 0},
                                                {0, 3, 3, 0, 0},
                                                {0, 3, 0, 0, 0},
                                                {-1, 0, 0, 0, 0}}),
                                  {{4, 0}}},
                      BoosterCase{"ExplosionWithNothingNearIsNotSpent",
                                  BoosterType::Explosion,
                                  CellTarget({2, 4}),
                                  kBoosterBoard,
                                  {}},
                      BoosterCase{"OffTheBoardIsNotSpent",
                                  BoosterType::ClearHorizontalLine,
                                  CellTarget({5, 0}),
                                  kBoosterBoard,
                                  {}}),
    [](const auto& info) { return std::string(info.param.what); });

// Walks one set down to nothing through the booster: a refused slot, a removal that leaves the T
// waiting, and a removal that empties the set and so brings three new figures.
TEST(Block1010ModelTest, RemoveFigureUsesTheSlotAndTheLastOneDealsANewSet) {
    const auto model = At(kBoosterBoard, {{kSquare, 0, 1}, kUsed, {kT, 90, 2}});
    GameMove slot;
    slot.piece = 1;
    EXPECT_FALSE(model->Boost(BoosterType::RemoveFigure, slot)) << "a used slot";
    slot.piece = 0;
    const auto first = model->Boost(BoosterType::RemoveFigure, slot);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->slot, 0);
    EXPECT_TRUE(first->dealt.empty());
    // The square had turn 0, so its used slot equals the default figure. A used slot keeps the
    // turn it had, so a figure with another turn would leave a different value here.
    EXPECT_EQ(model->figures()[0], (Figure{-1, 0, 0}));
    EXPECT_EQ(model->figures()[2], (Figure{kT, 90, 2}));
    EXPECT_EQ(model->board(), kBoosterBoard);
    slot.piece = 2;
    const auto last = model->Boost(BoosterType::RemoveFigure, slot);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->dealt.size(), 3u);
    EXPECT_EQ(model->figures(), last->dealt);
    // One undo point for each removal that took effect. The refused attempt on slot 1 added none.
    EXPECT_EQ(model->record().UndoCount(), 2u);
}

TEST(Block1010ModelTest, ABoosterLeavesFullLinesAndMayLoseTheGame) {
    // Removing the figure that fitted leaves only the square, which fits nowhere; the
    // full bottom row (planted) is no business of a booster's.
    const Board board = BoardPicture(
        {{0, 1, 0, 1, 0}, {1, 0, 1, 0, 1}, {0, 1, 0, 1, 0}, {1, 0, 1, 0, 1}, {1, 1, 1, 1, 1}});
    // The square goes on waiting after the single is removed, so no new set is dealt and the
    // verdict rests on the square alone. It needs a 2 x 2 gap, and no two empty cells here touch
    // along an edge.
    const auto model = At(board, {{kSingle, 0, 1}, {kSquare, 0, 1}, kUsed});
    GameMove slot;
    slot.piece = 0;
    const auto plan = model->Boost(BoosterType::RemoveFigure, slot);
    ASSERT_TRUE(plan);
    EXPECT_TRUE(plan->gameOver);
    EXPECT_TRUE(model->IsGameOver());
    // A placement would have cleared the full bottom row. A booster takes only its own cells, and
    // this one takes none.
    EXPECT_EQ(model->board(), board);
}

TEST(Block1010ModelTest, UndoRestoresTheBoardScoreAndFiguresBeforeTheMove) {
    const Board board = BoardPicture(
        {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {1, 1, 1, 1, 0}});
    const std::vector<Figure> figures = {{kSquare, 0, 5}, {kSingle, 0, 0}, {kT, 90, 3}};
    const auto model = At(board, figures);
    // A score from before the move, so that going back to 30 can be told from going back to 0.
    model->record().SetScore(30);
    EXPECT_FALSE(model->Undo()) << "nothing to undo yet";
    EXPECT_TRUE(model->BoosterTargets(BoosterType::Undo).empty());
    ASSERT_TRUE(model->Place(1, {4, 0}));  // clears the bottom row
    // One point for the single and five for the row it completes, which makes 36. The best score
    // rises to 36 at once, before any game ends.
    ASSERT_EQ(model->Score(), 30 + 1 + 5);
    // Undo is offered as one target while there is a point to return to, and as none before the
    // first move.
    ASSERT_EQ(model->BoosterTargets(BoosterType::Undo).size(), 1u);
    const auto start = model->Undo();
    ASSERT_TRUE(start);
    EXPECT_TRUE(start->resumed);
    EXPECT_EQ(model->board(), board);
    EXPECT_EQ(model->Score(), 30);
    EXPECT_EQ(model->TopScore(), 36) << "the best stays";
    EXPECT_EQ(model->figures(), figures) << "the placed figure is back as well";
    EXPECT_FALSE(model->Undo()) << "one point, one step back";
}

// ---- the last chance ----

TEST(Block1010ModelTest, ALastChanceThatLeavesNoRoomIsLostAgainAndOneThatClearsNothingIsNone) {
    // Every cell is filled and the colours play no part, so the cells the last chance clears are
    // the only room there will be.
    const Board board = BoardPicture(
        {{1, 2, 1, 2, 1}, {2, 1, 2, 1, 2}, {1, 2, 1, 2, 1}, {2, 1, 2, 1, 2}, {1, 2, 1, 2, 1}});
    struct Case {
        const char* what;
        Figure figure;
        bool lostAgain;
    };
    // The cleared cross leaves row 2 empty across five cells, enough for the bar of four. The
    // square would need a 2 x 2 gap, but cells such as (1, 1) and (3, 3) stay filled beside the
    // arms.
    for (const Case& c : {Case{"the bar of four fits the cleared row", {kBar4, 0, 1}, false},
                          Case{"the square fits no cross", {kSquare, 0, 1}, true}}) {
        SCOPED_TRACE(c.what);
        const auto model = At(board, {c.figure, kUsed, kUsed});
        // Adds an undo point by hand, so that the count of 0 at the end proves it was dropped. If
        // it stayed, an undo could lead back to before the last chance.
        model->record().SaveGameState();
        // At leaves the game in play, so the loss has to be set by hand.
        model->record().SetIsGameOver(true);
        const Block1010Model::LastChancePlan plan =
            model->LastChanceOn(model->settings().lastChance);
        // These come column by column from the left, each from the bottom up. A placement lists a
        // crossing differently, with the whole column first and then the rest of the row.
        EXPECT_EQ(plan.cleared,
                  (std::vector<Coords>{
                      {0, 2}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {3, 2}, {4, 2}}));
        EXPECT_EQ(plan.gameOver, c.lostAgain);
        EXPECT_EQ(model->IsGameOver(), c.lostAgain);
        EXPECT_EQ(model->record().UndoCount(), 0u) << "the undo points are dropped";
    }
    const auto cleared = At(kEmpty, {{kSquare, 0, 1}, kUsed, kUsed});
    cleared->record().SetIsGameOver(true);
    EXPECT_FALSE(cleared->TakeLastChance()) << "nothing to clear";
    // The full board is as hopeless as before, but the flag is not set. It is the flag and not the
    // position that opens the last chance.
    const auto playing = At(board, {{kSquare, 0, 1}, kUsed, kUsed});
    EXPECT_FALSE(playing->TakeLastChance()) << "a game in play has no last chance";
}

// ---- starting and the stored record ----

TEST(Block1010ModelTest, ANewGameDealsThenScattersNineBricksInTheGamesDrawOrder) {
    // An empty text holds no game to resume, so this starts a new one. The seed comes first
    // because the draws are made during this call.
    Random::InitState(11);
    const auto model = Block1010Model::FromStoredText("", Rules({10, 10}));
    // The same seed again, so that the test can make the same draws itself and compare. This works
    // only if the order matches the model's exactly: shape, turn and colour for each slot, then
    // cell and colour for each brick. One extra draw anywhere would shift all that follow.
    Random::InitState(11);
    for (const Figure& figure : model->figures()) {
        EXPECT_EQ(figure.shape, Random::Range(0, Figures1010::kCount));
        // The upper end of Range is exclusive, so the draw is 0 to 3 and the turn 0, 90, 180 or
        // 270.
        EXPECT_EQ(figure.rotation, static_cast<float>(Random::Range(0, 4) * 90));
        EXPECT_EQ(figure.color, Random::Range(0, 6));
    }
    std::vector<Coords> cells;
    // The draw picks an index into this list, so its order matters as well: x on the outside and y
    // on the inside makes index 23 the cell (2, 3).
    for (std::int32_t x = 0; x < 10; ++x) {
        for (std::int32_t y = 0; y < 10; ++y) cells.push_back({x, y});
    }
    Board expected(10, 10);
    for (int n = 0; n < 9; ++n) {
        const auto i = static_cast<std::size_t>(Random::Range(0, static_cast<int>(cells.size())));
        expected.at(cells[i]) = Block1010Model::StoredOf(Random::Range(0, 6));
        // Taking the cell out keeps two bricks from sharing it and shortens the next draw, from
        // 100 cells down to 92 for the ninth brick. The remaining cells must keep their order, so
        // swapping with the last one would not do.
        cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(i));
    }
    EXPECT_EQ(model->board(), expected);
    EXPECT_EQ(model->Score(), 0);
    EXPECT_FALSE(model->IsGameOver());
}

TEST(Block1010ModelTest, TheStoredRecordReadsBackAsTheSameGame) {
    // Covers the awkward values: a colour of 0, a slot that starts used, and turns other than 0.
    const auto model = At(kBoosterBoard, {{kSquare, 90, 0}, kUsed, {kT, 270, 4}});
    // Turned by 90 the square has its first brick at the lower right, so from (3, 3) it covers
    // columns 2 and 3 and stays clear of the brick at (4, 4). The T still waits, so no deal
    // follows.
    ASSERT_TRUE(model->Place(0, {3, 3}));
    const std::string text = model->ToStoredText();
    // The placed figure is stored with shape -1 and colour 0 but keeps its turn of 90, unlike slot
    // 1, which was used from the start and has turn 0.
    EXPECT_NE(text.find(R"("figures":[-1,-1,10],"figureRotations":[90.0,0.0,270.0],)"
                        R"("figureIndexes":[0,0,4]})"),
              std::string::npos)
        << text;
    // The rules must give the size of the stored board. With another size this would start a new
    // game instead of resuming.
    const auto resumed = Block1010Model::FromStoredText(text, Rules());
    EXPECT_EQ(resumed->ToStoredText(), text);
    EXPECT_EQ(resumed->board(), model->board());
    EXPECT_EQ(resumed->figures(), model->figures());
}

TEST(Block1010ModelTest, ARecordThatCannotBeResumedStartsANewGameKeepingTheBest) {
    // Twenty-five zeros, the right length for 5 x 5, so that the cases using it fail for their own
    // reason and not for the size.
    const std::string field = [] {
        std::string cells;
        for (int i = 0; i < 25; ++i) cells += (i ? ",0" : "0");
        return cells;
    }();
    struct Case {
        const char* what;
        std::string text;
        std::int32_t best;
    };
    // Each stored record is spoilt in one way and carries its own best score, so a value kept by
    // mistake could be traced. Text that does not parse has no best score to save, hence 0.
    // Colours run from 0 to 5, which rules out the 9.
    for (const Case& c : {
             Case{"not a record", "{nonsense", 0},
             Case{"lost",
                  R"({"topScore":9,"isGameOver":true,"field":[)" + field +
                      R"(],"figures":[0,0,0],"figureRotations":[0,0,0],"figureIndexes":[1,1,1]})",
                  9},
             Case{"a board of another size", R"({"topScore":8,"field":[0,0,0]})", 8},
             Case{"figures for two slots",
                  R"({"topScore":7,"field":[)" + field +
                      R"(],"figures":[0,0],"figureRotations":[0,0],"figureIndexes":[1,1]})",
                  7},
             Case{"a colour no play leaves",
                  R"({"topScore":6,"field":[)" + field +
                      R"(],"figures":[0,0,0],"figureRotations":[0,0,0],"figureIndexes":[1,9,1]})",
                  6},
         }) {
        SCOPED_TRACE(c.what);
        const auto model = Block1010Model::FromStoredText(c.text, Rules());
        EXPECT_EQ(model->TopScore(), c.best);
        EXPECT_EQ(model->Score(), 0);
        int bricks = 0;
        for (std::int32_t x = 0; x < 5; ++x) {
            // Tests against 0 and not for a positive number, as a brick of colour 0 is stored as
            // -1.
            for (std::int32_t y = 0; y < 5; ++y) bricks += model->board().at(x, y) != 0;
        }
        // The stored boards hold no bricks at all, so finding the starting number shows that the
        // board was not taken from the record.
        EXPECT_EQ(bricks, Block1010Model::kStartingBricks) << "a new game";
    }
}

TEST(Block1010ModelTest, AResumedGameOwedItsDealGetsItAndIsLostWhenNothingFits) {
    // Three used slots are a set that is owed its deal. The argument fills the whole board: 0
    // leaves it empty and any other value leaves no room at all.
    const auto stored = [](int cell) {
        std::string field;
        for (int i = 0; i < 25; ++i) field += (i ? "," : "") + std::to_string(cell);
        return R"({"score":5,"field":[)" + field +
               R"(],"figures":[-1,-1,-1],"figureRotations":[0,0,0],"figureIndexes":[0,0,0]})";
    };
    // The model works on this very record and not on a copy, which is why the loss can be read
    // from the second record at the end.
    auto record = std::make_shared<GameState1010>();
    FromJsonText(stored(0), *record);
    Block1010Model roomy(record, Rules());
    // No seed is needed: on an empty board whatever is dealt fits, and on a full one nothing does.
    const Block1010Model::Start start = roomy.StartGame();
    EXPECT_TRUE(start.resumed && start.dealt && !start.gameOver);
    EXPECT_EQ(roomy.Score(), 5);
    EXPECT_FALSE(roomy.AllUsed());

    auto full = std::make_shared<GameState1010>();
    FromJsonText(stored(3), *full);
    Block1010Model lost(full, Rules());
    const Block1010Model::Start end = lost.StartGame();
    EXPECT_TRUE(end.resumed && end.dealt && end.gameOver);
    EXPECT_TRUE(full->IsGameOver());
}

TEST(Block1010ModelTest, SettingsAreReadAsTheGamesTemplateReadsThem) {
    ModelSettings settings;
    settings.preset.lastChance = {LastChanceType::LinesHorizontal, 1, 2};
    // There is no number of slots in the values. It is the length of the slots list, here 2.
    settings.values = Json::parse(R"({"columns":8,"rows":9,"coinProbability":0.5,)"
                                  R"("slots":[{"x":0,"y":0},{"x":1,"y":1}]})");
    const Block1010Model::Settings read = Block1010Model::Settings::From(settings);
    EXPECT_EQ(read.size, (Coords{8, 9}));
    EXPECT_EQ(read.slots, 2);
    EXPECT_EQ(read.coinProbability, 0.5f);
    EXPECT_EQ(read.lastChance.LastChanceType, LastChanceType::LinesHorizontal);
    EXPECT_EQ(read.lastChance.LinesCount, 2);
    // Values that make no playable board, or do not read, give the built-in layout.
    for (const char* values : {R"({"columns":2})", R"({"slots":[]})", R"({"rows":"ten"})"}) {
        SCOPED_TRACE(values);
        // Replaces the values as a whole, so the 8 columns and 9 rows read above do not linger.
        settings.values = Json::parse(values);
        const Block1010Model::Settings builtIn = Block1010Model::Settings::From(settings);
        EXPECT_EQ(builtIn.size, (Coords{10, 10}));
        EXPECT_EQ(builtIn.slots, 3);
        EXPECT_EQ(builtIn.coinProbability, 0.1f);
    }
}

// ---- every shape and turn ----

TEST(Block1010ModelTest, EveryShapeAndTurnCoversItsBricksFromTheBoxCorner) {
    for (std::int32_t shape = 0; shape < Figures1010::kCount; ++shape) {
        for (const float turn : {0.0f, 90.0f, 180.0f, 270.0f}) {
            SCOPED_TRACE(std::to_string(shape) + " turned " + std::to_string(turn));
            // Turning a figure moves its cells about its box, and they must be shifted back so
            // that the lowest x and the lowest y are both 0. A figure off by one here would be off
            // by one wherever it is placed.
            const std::vector<Coords>& cells = Block1010Model::ShapeCells(shape, turn);
            EXPECT_EQ(static_cast<int>(cells.size()), Bricks(shape));
            // Starts beyond the reach of a figure's cells, so the first cell replaces it in both
            // directions.
            Coords low{9, 9};
            for (const Coords c : cells) low = {std::min(low.x, c.x), std::min(low.y, c.y)};
            EXPECT_EQ(low, (Coords{0, 0}));
        }
    }
}

// ---- many random turns ----

// Plays random legal moves, with a booster now and then, checking what must hold after
// every one; a lost game takes its last chance or starts again.
TEST(Block1010ModelTest, ThousandsOfRandomMovesKeepTheGamesInvariants) {
    constexpr int kMoves = 5000;
    // The game draws from Random and the player from its own generator, so the player's choices
    // take nothing from the game's sequence.
    Random::InitState(99);
    std::mt19937 bot(3);
    // The count must not be 0, since count - 1 would wrap round to a huge number. The callers make
    // sure that there is something to pick from.
    const auto pick = [&bot](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(bot);
    };
    auto rules = Rules({10, 10}, 0.1f);
    auto model = Block1010Model::FromStoredText("", rules);
    // The score the game ought to have, added up from what each turn reports.
    std::int32_t scored = 0;
    int games = 1;
    int lastChances = 0;
    for (int n = 0; n < kMoves; ++n) {
        SCOPED_TRACE(n);
        if (model->IsGameOver()) {
            ASSERT_TRUE(model->LegalMoves().empty());
            // The counter goes up at every loss, so losses take turns: the 1st and 3rd try the
            // last chance, the 2nd and 4th start afresh. A last chance that is refused falls
            // through to the new game. One that leaves the game lost again is caught on the next
            // turn. It scores nothing, so the running sum stands.
            if (lastChances++ % 2 == 0 && model->TakeLastChance()) continue;
            // Goes through the stored text as a restart of the program would. The new game begins
            // at 0, so the running sum has to follow.
            model = Block1010Model::FromStoredText(model->ToStoredText(), rules);
            ASSERT_FALSE(model->IsGameOver()) << "a lost record is not resumed";
            scored = 0;
            ++games;
            continue;
        }
        // When the chosen booster has no target the turn passes without a move, and the checks at
        // the bottom still run. That happens with an undo before the first move.
        if (n % 17 == 0) {
            const BoosterType type =
                std::array{BoosterType::Undo, BoosterType::RemoveFigure, BoosterType::Explosion,
                           BoosterType::ClearHorizontalLine}[pick(4)];
            const std::vector<GameMove> targets = model->BoosterTargets(type);
            if (!targets.empty()) {
                // The difference is 0 for the boosters that clear and negative for an undo that
                // takes back points.
                const std::int32_t before = model->Score();
                ASSERT_TRUE(model->UseBooster(type, targets[pick(targets.size())]));
                scored += model->Score() - before;  // an undo takes its points back
            }
        } else {
            const std::vector<GameMove> moves = model->LegalMoves();
            ASSERT_FALSE(moves.empty()) << "a game in play has a figure that fits";
            const auto outcome = model->Play(moves[pick(moves.size())]);
            ASSERT_TRUE(outcome);
            scored += outcome->points;
            ASSERT_EQ(outcome->gameOver, model->IsGameOver());
            // No full line is left after a turn.
            const Board& board = model->board();
            // One empty cell is enough to make a line not full, and -1 counts as filled. Lines are
            // checked after placements because those are the turns that can complete one.
            for (std::int32_t x = 0; x < 10; ++x) {
                bool full = true;
                for (std::int32_t y = 0; y < 10; ++y) full = full && board.at(x, y) != 0;
                ASSERT_FALSE(full) << "column " << x;
            }
            for (std::int32_t y = 0; y < 10; ++y) {
                bool full = true;
                for (std::int32_t x = 0; x < 10; ++x) full = full && board.at(x, y) != 0;
                ASSERT_FALSE(full) << "row " << y;
            }
        }
        ASSERT_EQ(model->figures().size(), 3u);
        ASSERT_FALSE(model->AllUsed()) << "a used set is dealt again at once";
        for (const Figure& figure : model->figures()) {
            ASSERT_GE(figure.shape, -1);
            ASSERT_LT(figure.shape, Figures1010::kCount);
            ASSERT_GE(figure.color, 0);
            ASSERT_LT(figure.color, 6);
        }
        // The flag, the quick test for any fit and the full list of moves are three answers to one
        // question, so they are held against each other every time.
        ASSERT_EQ(model->IsGameOver(), !model->AnythingFits());
        ASSERT_EQ(model->IsGameOver(), model->LegalMoves().empty());
        ASSERT_EQ(model->Score(), scored);
        // Saving and loading now and then must give back exactly the same game. A lost one is left
        // out of the comparison, since its record comes back as a new game.
        if (n % 97 == 0) {
            const auto read = Block1010Model::FromStoredText(model->ToStoredText(), rules);
            if (!model->IsGameOver()) {
                ASSERT_EQ(read->ToStoredText(), model->ToStoredText());
                ASSERT_EQ(read->board(), model->board());
                ASSERT_EQ(read->figures(), model->figures());
            }
        }
    }
    // Without a single loss the branch for lost games would never have restarted one, and the run
    // would prove less than it seems to.
    EXPECT_GT(games, 1) << "lost at least once on the way";
}

}  // namespace
}  // namespace brickyard

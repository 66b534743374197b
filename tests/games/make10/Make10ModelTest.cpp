/*
 * Drives the game's rules engine without a window: each test builds a stored record from a drawn
 * board and three waiting figures, starts a model on it, makes a move and checks the returned plan
 * against the model's own state. Board pictures are drawn top row first, so the last row is y = 0.
 * The helpers run in one direction, from picture to column-wise field to record to started model,
 * and a model has to be started before it is played. Tests that need a record with unfinished
 * business build the model themselves, since the usual helper expects a quiet start. The closing
 * test plays thousands of seeded random moves and checks the invariants after each one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/support/BoardPicture.h"
#include "games/make10/FiguresMake10.h"
#include "games/make10/Make10Model.h"
#include "platform/Random.h"

namespace brickyard {
namespace {

using test::BoardPicture;

// Values index the table FiguresMake10::Figures(), so they must keep its order; the deal test
// looks shapes up there by the same number.
enum Shape : std::int32_t { kSingle = 0, kBar2 = 1, kBar3 = 2, kCorner = 3, kSquare = 4 };

// A waiting figure as a test writes it; shape -1 is a used slot.
struct Waiting {
    // The default matters: an empty pair of braces in a list of waiting figures means a slot
    // already used up, not a single brick.
    std::int32_t shape = -1;
    // Degrees in quarter turns; a record with 45 is refused further down.
    float rotation = 0.0f;
    // One number per brick, in the order of the figure's cells; a used slot has none.
    std::vector<std::int32_t> numbers;
};

// Sets just the boosters and the last chance. Slot count, board size and number bounds stay at the
// defaults of Settings, which the tests rely on as three slots, six by six cells and a sum of ten.
Make10Model::Settings Rules() {
    Make10Model::Settings rules;
    rules.boosters = {BoosterType::Undo,
                      BoosterType::RemoveFigure,
                      BoosterType::ClearBrick,
                      BoosterType::Explosion,
                      BoosterType::ClearNumber,
                      BoosterType::ClearHorizontalLine,
                      BoosterType::ClearVerticalLine};
    rules.lastChance = {LastChanceType::CrossLines, 4, 1};
    return rules;
}

// Flattens a board in the record's order, column by column and bottom up within a column. On a
// six-by-six board cell (3, 0) lands at index 3 * 6 + 0 = 18. Swapping the loops would transpose
// each board that goes through a record.
std::vector<std::int32_t> Stored(const Grid<int>& board) {
    std::vector<std::int32_t> field;
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) field.push_back(board.at(x, y));
    }
    return field;
}

// Builds a record with no undo point, so a test that later counts FieldSaves sees just what its
// own moves added. The number of waiting figures is not checked here, which lets a test store a
// record with too few slots.
std::shared_ptr<GameStateMake10> RecordOf(const Grid<int>& board,
                                          const std::vector<Waiting>& waiting, int score = 0) {
    auto record = std::make_shared<GameStateMake10>();
    record->SetField(Stored(board));
    std::vector<std::int32_t> shapes;
    std::vector<float> turns;
    std::vector<FigureState> states;
    // Shapes, turns and states are parallel arrays: entry i of each describes slot i, so all three
    // grow together, used slots included.
    for (const Waiting& w : waiting) {
        shapes.push_back(w.shape);
        turns.push_back(w.rotation);
        states.push_back({w.numbers});
    }
    // The states go between the shapes and the turns, not last.
    record->SetFigures(shapes, states, turns);
    record->SetScore(score);
    return record;
}

// A settled game resumed from the board and the waiting figures.
std::unique_ptr<Make10Model> ModelOf(const Grid<int>& board, const std::vector<Waiting>& waiting,
                                     int score = 0) {
    auto model = std::make_unique<Make10Model>(Rules(), RecordOf(board, waiting, score));
    // Start both reads the record and settles what it still owes, so the board given here must
    // have no row or column at ten, or the expectations below fail. With all slots used it would
    // also deal, which this helper does not report.
    const Make10Plan start = model->Start();
    // EXPECT rather than ASSERT, because a googletest ASSERT returns without a value and cannot
    // stand in a function that returns one.
    EXPECT_TRUE(start.resumed);
    EXPECT_TRUE(start.merges.empty());
    return model;
}

// Fillers for the slots a test does not play. While one of them waits, using another figure does
// not deal a new set, and with room on the board they keep the game from being lost.
const Waiting kSpareBar{kBar3, 0.0f, {1, 1, 1}};
const Waiting kSpareSingle{kSingle, 0.0f, {1}};

// One placement from slot 0 and everything expected of it. The merges are listed in the order they
// happen, which is part of what is tested.
struct PlaceCase {
    const char* what;
    Grid<int> board;
    Waiting figure;
    Coords anchor;
    Grid<int> after;
    // Placed bricks plus one per merge, written as that sum in the table: a bar of two completing
    // two rows gives 2 + 2.
    int points;
    // Per merge: its target and whether it waits for the pause first.
    std::vector<std::pair<Coords, bool>> merges;
};

// A line merges when its sum is exactly ten, and all its bricks vanish, the target included. Sums
// are taken again after each merge: in the third case the column 1 + 3 + 2 + 4 makes ten and
// removes the 1, so the bottom row falls from 11 to 4 + 6 = 10 and merges in turn. Where a row and
// a column meet in the placed brick, both go in one merge, for one point and one coin.
TEST(Make10ModelTest, PlacementsMergeTheLinesTheRulesSay) {
    const std::vector<PlaceCase> cases = {
        {"3, a gap, 4 and the placed 3 make ten: gaps do not matter",
         BoardPicture({{0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {3, 0, 4, 0, 0, 0}}),
         {kSingle, 0.0f, {3}},
         {3, 0},
         BoardPicture({{0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0}}),
         1 + 1,
         {{{3, 0}, false}}},
        {"eleven never merges by itself",
         BoardPicture({{0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {3, 0, 4, 0, 0, 0}}),
         {kSingle, 0.0f, {4}},
         {3, 0},
         BoardPicture({{0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {3, 0, 4, 4, 0, 0}}),
         1,
         {}},
        {"a column takes the 1 of a row of eleven, which then merges after the pause",
         BoardPicture({{0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {2, 0, 0, 0, 0, 0},
                       {3, 0, 0, 0, 0, 0},
                       {1, 4, 6, 0, 0, 0}}),
         {kSingle, 0.0f, {4}},
         {0, 3},
         BoardPicture({{0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0}}),
         1 + 2,
         {{{0, 3}, false}, {{1, 0}, true}}},
        {"a brick completing its row and its column is the target of one merge of both",
         BoardPicture({{0, 0, 0, 0, 0, 5},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {4, 0, 0, 0, 0, 0},
                       {2, 0, 0, 0, 0, 0},
                       {0, 3, 3, 0, 0, 0}}),
         {kSingle, 0.0f, {4}},
         {0, 0},
         BoardPicture({{0, 0, 0, 0, 0, 5},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0}}),
         1 + 1,
         {{{0, 0}, false}}},
        {"a turned bar of two completing two rows: its first brick's row first, the other "
         "from its first cell after the pause",
         BoardPicture({{0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {4, 0, 0, 0, 0, 0},
                       {5, 0, 0, 0, 0, 0}}),
         {kBar2, 90.0f, {5, 6}},
         {1, 0},
         BoardPicture({{0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0}}),
         2 + 2,
         {{{1, 0}, false}, {{0, 1}, true}}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The score starts at 7 so that the check below tells points added from points set. The
        // two fillers keep the move from being the last of the set.
        auto model = ModelOf(c.board, {c.figure, kSpareBar, kSpareSingle}, 7);
        const std::optional<Make10Plan> plan = model->Place(0, c.anchor);
        ASSERT_TRUE(plan);
        EXPECT_EQ(model->Cells(), c.after);
        // The plan carries the board as it stands after its merges, so it has to agree with the
        // model, which has already applied them.
        EXPECT_EQ(plan->board, c.after);
        EXPECT_EQ(plan->points, c.points);
        EXPECT_EQ(plan->coins, static_cast<int>(c.merges.size())) << "a coin per merge";
        EXPECT_EQ(model->Score(), 7 + c.points);
        // ASSERT, since the loop indexes both lists by the expected size.
        ASSERT_EQ(plan->merges.size(), c.merges.size());
        for (std::size_t i = 0; i < c.merges.size(); ++i) {
            EXPECT_EQ(plan->merges[i].target, c.merges[i].first) << "merge " << i;
            // A merge through the placed brick runs at once; one that follows it waits for the
            // pause.
            EXPECT_EQ(plan->merges[i].afterPause, c.merges[i].second) << "merge " << i;
        }
        EXPECT_TRUE(model->Figures()[0].Used());
        EXPECT_FALSE(plan->dealt) << "two figures still wait";
        EXPECT_EQ(model->Record()->FieldSaves().size(), 1u) << "one undo point before the move";
    }
}

// Each brick other than the target has its own path, which starts at its own cell, ends at the
// target and names the cells between, occupied or not: the 3 passes through (2, 0), where the 4
// stood.
TEST(Make10ModelTest, MergingBricksSlideStraightAlongTheirLineToTheTarget) {
    auto model = ModelOf(BoardPicture({{0, 0, 0, 0, 0, 0},
                                       {0, 0, 0, 0, 0, 0},
                                       {0, 0, 0, 0, 0, 0},
                                       {0, 0, 0, 0, 0, 0},
                                       {0, 0, 0, 0, 0, 0},
                                       {3, 0, 4, 0, 0, 0}}),
                         {{kSingle, 0.0f, {3}}, kSpareBar, kSpareSingle});
    const std::optional<Make10Plan> plan = model->Place(0, {3, 0});
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->merges.size(), 1u);
    const std::vector<std::vector<Coords>> paths = {{{0, 0}, {1, 0}, {2, 0}, {3, 0}},
                                                    {{2, 0}, {3, 0}}};
    EXPECT_EQ(plan->merges[0].paths, paths);
}

// A refusal must come before any change. Comparing the whole stored text also catches a changed
// score, a slot marked used or an undo point left behind, which a look at the board would miss.
TEST(Make10ModelTest, RefusedPlacementsChangeNothing) {
    const Grid<int> board = BoardPicture({{0, 0, 0, 0, 0, 0},
                                          {0, 0, 0, 0, 0, 0},
                                          {0, 0, 0, 0, 0, 0},
                                          {0, 0, 0, 0, 0, 0},
                                          {0, 0, 0, 0, 0, 0},
                                          {0, 2, 0, 0, 0, 0}});
    // Slot 0 holds a flat bar reaching one cell to the right of its anchor, slot 1 is used, and
    // index 3 is one past the last slot.
    auto model = ModelOf(board, {{kBar2, 0.0f, {1, 2}}, {}, kSpareSingle});
    const std::string before = model->ToStoredText();
    EXPECT_FALSE(model->Place(0, {0, 0})) << "its second brick lands on the 2";
    EXPECT_FALSE(model->Place(0, {5, 3})) << "its second brick is off the board";
    EXPECT_FALSE(model->Place(1, {3, 3})) << "a used slot";
    EXPECT_FALSE(model->Place(3, {3, 3})) << "no such slot";
    EXPECT_EQ(model->ToStoredText(), before);
}

// Checks the deal by replaying it: the same seed and the same draws in the same order must give
// the same figures. Any extra or reordered random draw in the move or the deal breaks this test.
TEST(Make10ModelTest, TheLastFigureDealsANewSetInTheGamesDrawOrder) {
    auto model = ModelOf(Grid<int>(6, 6), {{}, {kSingle, 0.0f, {2}}, {}});
    // Seeded after the model has started, so the deal inside Place begins at the first draw of the
    // sequence.
    Random::InitState(44);
    const std::optional<Make10Plan> plan = model->Place(1, {2, 2});
    ASSERT_TRUE(plan);
    EXPECT_TRUE(plan->dealt);

    Random::InitState(44);
    // A slot is drawn completely before the next one: shape, then turn, then numbers. Drawing all
    // shapes first would use the sequence differently.
    for (const Make10Figure& figure : model->Figures()) {
        const std::int32_t shape = Random::Range(0, FiguresMake10::kCount);
        // The upper bound is exclusive, so the turns are 0, 90, 180 and 270.
        const float rotation = static_cast<float>(Random::Range(0, 4) * 90);
        const std::vector<std::int32_t> numbers = Make10Rules::DrawNumbers(
            FiguresMake10::Figures()[static_cast<std::size_t>(shape)], {}, {});
        EXPECT_EQ(figure.shape, shape);
        EXPECT_EQ(figure.rotation, rotation);
        EXPECT_EQ(figure.numbers, numbers);
        // The cells are derived from shape and turn, not drawn, so they take nothing from the
        // random sequence.
        EXPECT_EQ(figure.cells, Make10Model::ShapeCells(shape, rotation));
    }
}

TEST(Make10ModelTest, TheGameIsLostExactlyWhenNoWaitingFigureFits) {
    // Threes everywhere but one cell: the single 2 fills it, and the bar of two then
    // fits nowhere.
    Grid<int> board(6, 6, 3);
    board.at(5, 0) = 0;
    auto model = ModelOf(board, {{kSingle, 0.0f, {2}}, {kBar2, 0.0f, {1, 1}}, {}}, 40);
    // The single has one free cell and the bar of two has no pair of free cells, which leaves one
    // move in all.
    EXPECT_EQ(model->LegalMoves().size(), 1u);
    // The bottom row then sums to 5 * 3 + 2 = 17 and column 5 to the same, so no merge frees a
    // cell and the bar stays stuck.
    const std::optional<Make10Plan> plan = model->Place(0, {5, 0});
    ASSERT_TRUE(plan);
    // Place only reports the loss in its plan; the caller marks it with MarkLost. Play, used in
    // later tests, marks it by itself.
    EXPECT_TRUE(plan->gameOver);
    EXPECT_FALSE(model->IsGameOver()) << "marked when the window has shown the loss";
    model->MarkLost();
    EXPECT_TRUE(model->IsGameOver());
    EXPECT_TRUE(model->Record()->IsGameOver());
    EXPECT_TRUE(model->LegalMoves().empty());
    // Slot 1 still holds its bar, but a lost game takes no moves.
    EXPECT_FALSE(model->Play({GameMove::kNoCell, {0, 0}, 1, 0}));
}

// A move's cell is where the figure's first brick lands, which need not be the lower-left corner
// of its bounding box once the figure is turned. The corner is found by taking the first brick's
// offset away.
TEST(Make10ModelTest, LegalMovesAnchorOnTheFirstBrickAndEachPlays) {
    auto model = ModelOf(BoardPicture({{0, 0, 0, 0, 0, 0},
                                       {0, 0, 0, 0, 0, 0},
                                       {0, 0, 0, 0, 0, 0},
                                       {0, 0, 0, 0, 0, 0},
                                       {0, 0, 0, 0, 0, 0},
                                       {0, 0, 0, 0, 0, 0}}),
                         {{kCorner, 180.0f, {1, 2, 3}}, {}, {}});
    const std::vector<GameMove> moves = model->LegalMoves();
    // A two-by-two box has 5 * 5 = 25 positions on an empty six-by-six board.
    ASSERT_EQ(moves.size(), 25u) << "a two-by-two figure on a six-by-six board";
    const std::vector<Coords> cells = model->Figures()[0].cells;
    for (const GameMove& move : moves) {
        EXPECT_EQ(move.piece, 0);
        const Coords origin = move.cell - cells.front();
        // The corner may go no further than 4, since the box also covers the next cell and the
        // last index is 5.
        EXPECT_TRUE(origin.x >= 0 && origin.y >= 0 && origin.x <= 4 && origin.y <= 4);
    }
    // The commands address the slot by its scene path and pass on the move's cell, so they use the
    // same first-brick anchor as the move.
    const std::vector<Json> commands = model->DriverCommands(moves.front());
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0]["cmd"], "dragToCell");
    EXPECT_EQ(commands[0]["object"], "Canvas/Game/Make10/Board/Figures/0");
    EXPECT_EQ(commands[0]["x"], moves.front().cell.x);

    ASSERT_TRUE(model->Play(moves.back()));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Coords origin = moves.back().cell - cells.front();
        // The numbers are 1, 2, 3, so brick i must show i + 1. A turn that reordered the bricks
        // without their numbers would show up here.
        EXPECT_EQ(model->Cells().at(origin + cells[i]), static_cast<int>(i) + 1)
            << "numbers in brick order";
    }
}

// ---- boosters and the last chance ----

const Grid<int> kBoosterBoard = BoardPicture({{0, 0, 0, 0, 0, 0},
                                              {0, 0, 0, 6, 0, 0},
                                              {0, 0, 0, 2, 0, 0},
                                              {0, 0, 0, 0, 0, 0},
                                              {3, 4, 3, 0, 5, 0},
                                              {0, 0, 0, 0, 0, 2}});

// One use of a booster on the shared board. Where it does not act, the board expected afterwards
// is the shared board itself.
struct BoosterCase {
    const char* what;
    BoosterType type;
    // These boosters aim with the second member, the cell; piece stays at -1 because no waiting
    // figure is involved.
    GameMove target;
    bool acts;
    Grid<int> after;
    int merges;
};

// Row 1 holds 3 + 4 + 3 + 5 = 15, so removing the 5 leaves ten and merges the rest, while removing
// both threes leaves 9 and merges nothing. The line boosters take any cell of their line, even an
// empty one: (5, 1) clears row 1 and (5, 5) clears column 5. Clearing a brick or an explosion
// needs a brick in reach.
TEST(Make10ModelTest, BoostersClearWhatTheyAimAtAndLinesLeftAtTenMerge) {
    const Grid<int> empty(6, 6);
    const std::vector<BoosterCase> cases = {
        {"ClearBrick on the 5: the row of 3, 4, 3 then makes ten",
         BoosterType::ClearBrick,
         {GameMove::kNoCell, {4, 1}, -1, 0},
         true,
         BoardPicture({{0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 6, 0, 0},
                       {0, 0, 0, 2, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 2}}),
         1},
        {"ClearBrick on an empty cell finds nothing",
         BoosterType::ClearBrick,
         {GameMove::kNoCell, {0, 0}, -1, 0},
         false,
         kBoosterBoard,
         0},
        {"Explosion around the 2 takes it and the 6",
         BoosterType::Explosion,
         {GameMove::kNoCell, {3, 3}, -1, 0},
         true,
         BoardPicture({{0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {3, 4, 3, 0, 5, 0},
                       {0, 0, 0, 0, 0, 2}}),
         0},
        {"Explosion over empty cells only finds nothing",
         BoosterType::Explosion,
         {GameMove::kNoCell, {0, 4}, -1, 0},
         false,
         kBoosterBoard,
         0},
        {"ClearNumber on a 3 takes both threes",
         BoosterType::ClearNumber,
         {GameMove::kNoCell, {0, 1}, -1, 0},
         true,
         BoardPicture({{0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 6, 0, 0},
                       {0, 0, 0, 2, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 4, 0, 0, 5, 0},
                       {0, 0, 0, 0, 0, 2}}),
         0},
        {"ClearHorizontalLine through row 1 leaves column 3 at eight",
         BoosterType::ClearHorizontalLine,
         {GameMove::kNoCell, {5, 1}, -1, 0},
         true,
         BoardPicture({{0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 6, 0, 0},
                       {0, 0, 0, 2, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 0, 0, 2}}),
         0},
        {"ClearVerticalLine through column 5 takes its 2",
         BoosterType::ClearVerticalLine,
         {GameMove::kNoCell, {5, 5}, -1, 0},
         true,
         BoardPicture({{0, 0, 0, 0, 0, 0},
                       {0, 0, 0, 6, 0, 0},
                       {0, 0, 0, 2, 0, 0},
                       {0, 0, 0, 0, 0, 0},
                       {3, 4, 3, 0, 5, 0},
                       {0, 0, 0, 0, 0, 0}}),
         0},
    };
    for (const BoosterCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto model = ModelOf(kBoosterBoard, {kSpareBar, kSpareSingle, kSpareSingle}, 20);
        const std::string before = model->ToStoredText();
        // Asks whether the booster has any target on this board, not whether the chosen cell is
        // one, so it holds for the refused cases too.
        const bool offered = !model->BoosterTargets(c.type).empty();
        EXPECT_TRUE(offered);
        // A refused use returns no plan, which tells the caller that the booster was not spent.
        const std::optional<Make10Plan> plan = model->UseBoosterPlan(c.type, c.target);
        ASSERT_EQ(plan.has_value(), c.acts);
        EXPECT_EQ(model->Cells(), c.after);
        if (!plan) {
            EXPECT_EQ(model->ToStoredText(), before) << "nothing to spend, no undo point";
            continue;
        }
        EXPECT_EQ(static_cast<int>(plan->merges.size()), c.merges);
        EXPECT_EQ(plan->coins, c.merges);
        // Cleared bricks earn nothing; only the merges that follow do, one point each.
        EXPECT_EQ(model->Score(), 20 + c.merges);
        // No brick was placed, so there is no merge to run at once: even the first waits for the
        // pause after the clearing.
        for (const Make10Merge& merge : plan->merges) EXPECT_TRUE(merge.afterPause);
        EXPECT_EQ(model->Record()->FieldSaves().size(), 1u);
        EXPECT_FALSE(plan->gameOver);
    }
}

// A set runs out by removal just as by placement, and either way a new one is dealt in the same
// step, so the game is not left without figures. The board is not touched.
TEST(Make10ModelTest, RemovingTheLastWaitingFigureDealsANewSet) {
    auto model = ModelOf(kBoosterBoard, {kSpareBar, {}, {}});
    // This booster aims with the piece, a slot index, and leaves both cells at kNoCell.
    EXPECT_FALSE(model->UseBoosterPlan(BoosterType::RemoveFigure,
                                       {GameMove::kNoCell, GameMove::kNoCell, 1, 0}))
        << "a used slot";
    const std::optional<Make10Plan> plan = model->UseBoosterPlan(
        BoosterType::RemoveFigure, {GameMove::kNoCell, GameMove::kNoCell, 0, 0});
    ASSERT_TRUE(plan);
    EXPECT_TRUE(plan->dealt);
    EXPECT_FALSE(model->AllUsed());
    EXPECT_EQ(model->Cells(), kBoosterBoard);
}

// The move scores one for the brick and one for the merge, taking 5 to 7. Undo restores the board,
// the slot and the 5, but the best score keeps the 7. It also uses up its undo point, so the list
// of saves is empty again.
TEST(Make10ModelTest, UndoAfterAMergingPlacementBringsBoardFigureAndScoreBack) {
    const Grid<int> board = BoardPicture({{0, 0, 0, 0, 0, 0},
                                          {0, 0, 0, 0, 0, 0},
                                          {0, 0, 0, 0, 0, 0},
                                          {0, 0, 0, 0, 0, 0},
                                          {0, 0, 0, 0, 0, 0},
                                          {3, 0, 4, 0, 0, 0}});
    auto model = ModelOf(board, {{kSingle, 0.0f, {3}}, kSpareBar, kSpareSingle}, 5);
    EXPECT_TRUE(model->BoosterTargets(BoosterType::Undo).empty()) << "nothing to undo yet";
    EXPECT_FALSE(model->UseBoosterPlan(BoosterType::Undo, {}));
    // Copied before the move, since the model changes its own list when it places.
    const std::vector<Make10Figure> figures = model->Figures();
    ASSERT_TRUE(model->Place(0, {3, 0}));
    ASSERT_EQ(model->BoosterTargets(BoosterType::Undo).size(), 1u);
    const std::optional<Make10Plan> plan = model->UseBoosterPlan(BoosterType::Undo, {});
    ASSERT_TRUE(plan);
    EXPECT_EQ(model->Cells(), board);
    EXPECT_EQ(model->Figures(), figures);
    EXPECT_EQ(model->Score(), 5);
    EXPECT_EQ(model->TopScore(), 7) << "the best stays";
    EXPECT_TRUE(model->Record()->FieldSaves().empty());
}

TEST(Make10ModelTest, LastChanceClearsTheMiddleLinesAndDropsTheUndoPoints) {
    Grid<int> full(6, 6, 3);
    full.at(5, 0) = 0;
    // The bar in slot 1 is what cannot be placed after the single fills the last gap; it fits
    // again once the lines are cleared.
    auto playing = ModelOf(full, {{kSingle, 0.0f, {2}}, {kBar2, 0.0f, {1, 1}}, {}});
    // Play marks the loss at once, which TakeLastChance requires; after Place alone the game would
    // not count as lost yet.
    ASSERT_TRUE(playing->Play({GameMove::kNoCell, {5, 0}, 0, 0}));
    ASSERT_TRUE(playing->IsGameOver());
    EXPECT_TRUE(playing->BoosterTargets(BoosterType::ClearBrick).empty()) << "lost";
    ASSERT_TRUE(playing->TakeLastChance());
    EXPECT_FALSE(playing->IsGameOver());
    // With the undo points gone, an undo cannot bring back the lost board.
    EXPECT_TRUE(playing->Record()->FieldSaves().empty());
    // Row 3 and column 3 are the lines cleared. The other lines keep five bricks and sum to 14 or
    // 15, so nothing merges and no further cell empties.
    for (std::int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(playing->Cells().at(i, 3), 0);
        EXPECT_EQ(playing->Cells().at(3, i), 0);
    }
    EXPECT_FALSE(playing->TakeLastChance()) << "not lost any more";
}

TEST(Make10ModelTest, ALastChanceLeavingALineAtTenMergesIt) {
    // Column 0 holds 3, 3, 4 and a 6 in the middle row: clearing that row leaves ten.
    Grid<int> board(6, 6, 0);
    board.at(0, 0) = 3;
    board.at(0, 1) = 3;
    board.at(0, 2) = 4;
    board.at(0, 3) = 6;
    auto model = ModelOf(board, {kSpareSingle, {}, {}});
    // The plan is asked for directly, which works without a lost game; TakeLastChance is the one
    // that checks for the loss.
    const Make10Plan plan = model->LastChancePlan(Rules().lastChance);
    // Only cells that held a brick are listed, so a row and a column of eleven cells give one
    // entry here.
    EXPECT_EQ(plan.cleared, std::vector<Coords>({{0, 3}}));
    ASSERT_EQ(plan.merges.size(), 1u);
    // No brick was placed to gather at, so the line's first cell is the target. The column went
    // from 3 + 3 + 4 + 6 = 16 to 10.
    EXPECT_EQ(plan.merges[0].target, (Coords{0, 0}));
    EXPECT_EQ(model->Cells(), Grid<int>(6, 6));
}

// ---- starting and the stored record ----

TEST(Make10ModelTest, ResumingFinishesWhatARecordCutShortStillOwes) {
    // The bottom row sums to 3 + 4 + 3 = 10, as if the game had stopped between a placement and
    // its merge.
    const Grid<int> atTen = BoardPicture({{0, 0, 0, 0, 0, 0},
                                          {0, 0, 0, 0, 0, 0},
                                          {0, 0, 0, 0, 0, 0},
                                          {0, 0, 0, 0, 0, 0},
                                          {0, 0, 0, 0, 0, 0},
                                          {3, 0, 4, 3, 0, 0}});
    // Built without ModelOf, which expects a start with no merges.
    Make10Model model(Rules(), RecordOf(atTen, {kSpareBar, {}, {}}, 4));
    const Make10Plan plan = model.Start();
    EXPECT_TRUE(plan.resumed);
    ASSERT_EQ(plan.merges.size(), 1u);
    EXPECT_TRUE(plan.merges[0].afterPause);
    // The owed merge is scored on resuming, 4 + 1, just as in play.
    EXPECT_EQ(model.Score(), 5);
    EXPECT_EQ(model.Cells(), Grid<int>(6, 6));

    // Another debt: all three slots are used but no new set was stored, so Start deals one.
    Make10Model allUsed(Rules(), RecordOf(Grid<int>(6, 6), {{}, {}, {}}));
    EXPECT_TRUE(allUsed.Start().dealt);
    EXPECT_FALSE(allUsed.AllUsed());
}

// A record that cannot be resumed, and whether Start should say why. Nothing stored and a finished
// game are ordinary and stay silent; malformed data is reported.
struct UnresumableCase {
    const char* what;
    std::shared_ptr<GameStateMake10> record;
    bool noted;
};

TEST(Make10ModelTest, AnUnresumableRecordGivesANewGameKeepingTheBest) {
    const Grid<int> board = BoardPicture({{0, 0, 0, 0, 0, 0},
                                          {0, 0, 0, 0, 0, 0},
                                          {0, 0, 0, 0, 0, 0},
                                          {0, 0, 0, 0, 0, 0},
                                          {0, 0, 0, 0, 0, 0},
                                          {3, 0, 4, 0, 0, 0}});
    std::vector<UnresumableCase> cases;
    cases.push_back({"nothing stored", std::make_shared<GameStateMake10>(), false});
    cases.push_back({"lost", RecordOf(board, {kSpareBar, {}, {}}, 9), false});
    // The case shares the record by pointer, so marking it here reaches the entry already in the
    // list.
    cases.back().record->SetIsGameOver(true);
    cases.push_back({"two slots", RecordOf(board, {kSpareBar, {}}, 9), true});
    cases.push_back({"shape 5", RecordOf(board, {{5, 0.0f, {1}}, {}, {}}, 9), true});
    cases.push_back({"turned 45", RecordOf(board, {{kBar2, 45.0f, {1, 1}}, {}, {}}, 9), true});
    cases.push_back({"a figure of 11", RecordOf(board, {{kSingle, 0.0f, {11}}, {}, {}}, 9), true});
    cases.push_back({"a short board", RecordOf(Grid<int>(5, 6), {kSpareBar, {}, {}}, 9), true});
    for (const UnresumableCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Read before the start, because the model works on this same record and resets its score.
        const int best = c.record->TopScore();
        Make10Model model(Rules(), c.record);
        std::string problem;
        const Make10Plan plan = model.Start(&problem);
        EXPECT_FALSE(plan.resumed);
        EXPECT_TRUE(plan.dealt);
        // The problem text must be filled exactly when the case is noted, so a needless report
        // fails as well as a missing one.
        EXPECT_EQ(problem.empty(), !c.noted) << problem;
        EXPECT_EQ(model.Cells(), Grid<int>(6, 6));
        EXPECT_EQ(model.Score(), 0);
        EXPECT_EQ(model.TopScore(), best);
        EXPECT_FALSE(model.IsGameOver());
        // The record itself is rewritten to a full board of 6 * 6 cells, even where it held none
        // or only 30.
        EXPECT_EQ(model.Record()->GetField().size(), 36u);
    }
}

// Pins the stored format: key order, turns written with a decimal point, and the -1 and empty
// state of a used slot. The board has no line at ten, its bottom row being 1 + 4 + 6 = 11, so
// loading has nothing to merge and the text can come back unchanged.
TEST(Make10ModelTest, AStoredRecordReadsBackByteForByte) {
    // As the game stores it, with an undo point.
    const std::string stored =
        R"({"score":4,"topScore":12,"field":[1,3,2,0,0,0,4,0,0,0,0,0,6,0,0,0,0,0,0,0,0,0,0,0,)"
        R"(0,0,0,0,0,5,0,0,0,0,2,3],"nextBricks":[],"fieldSaves":[{"score":3,"field":[1,3,2,0,)"
        R"(0,0,4,0,0,0,0,0,6,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,5,0,0,0,0,2,3],"nextBricks":[]}],)"
        R"("isGameOver":false,"themeId":"Dark","saves":[{"figureRotations":[0.0,90.0,180.0],)"
        R"("figures":[0,1,3],"figureStates":[{"State":[4]},{"State":[1,2]},{"State":[1,1,1]}]}],)"
        R"("figureRotations":[0.0,90.0,180.0],"figures":[-1,1,3],"figureStates":[{"State":[]},)"
        R"({"State":[1,2]},{"State":[1,1,1]}]})";
    const ModelSettings settings{{}, Json::parse(R"({"minValue":1,"maxValue":6,"maxNumber":10})")};
    const std::unique_ptr<Make10Model> model = Make10Model::FromStored(settings, stored);
    EXPECT_EQ(model->ToStoredText(), stored);
    EXPECT_EQ(model->Score(), 4);
    // The last of the 36 stored values, which confirms the column-wise order at its far end.
    EXPECT_EQ(model->Cells().at(5, 5), 3);
    EXPECT_TRUE(model->Figures()[0].Used());
    EXPECT_EQ(model->Figures()[2].numbers, std::vector<std::int32_t>({1, 1, 1}));
}

// ---- thousands of random moves ----

bool SomeLineMakesTen(const Make10Model::Board& board, std::int32_t maxNumber) {
    // Looks for an exact hit only; a line above maxNumber is allowed on the board and does not
    // merge.
    for (std::int32_t y = 0; y < board.Height(); ++y) {
        if (Make10Rules::RowSum(board, y) == maxNumber) return true;
    }
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        if (Make10Rules::ColumnSum(board, x) == maxNumber) return true;
    }
    return false;
}

// No row or column of a waiting figure reaches maxNumber by itself.
bool FigureKeepsBelowTen(const Make10Figure& figure, std::int32_t maxNumber) {
    // A figure on its own, in a grid of four by four that its cells must fit. There must be a
    // number for each cell, which the random walk asserts before calling.
    Grid<int> own(4, 4);
    for (std::size_t i = 0; i < figure.cells.size(); ++i)
        own.at(figure.cells[i]) = figure.numbers[i];
    // The two halves together mean strictly below: the first rules out a sum equal to maxNumber,
    // the second anything greater.
    return !SomeLineMakesTen(own, maxNumber) && [&] {
        for (std::int32_t k = 0; k < 4; ++k) {
            if (Make10Rules::RowSum(own, k) > maxNumber ||
                Make10Rules::ColumnSum(own, k) > maxNumber)
                return false;
        }
        return true;
    }();
}

// The fixed seed makes a failure repeatable, and the trace names the turn. Each turn picks one
// legal move at random, or restarts a lost game. The score is tracked apart from the model, from
// the reported points alone, so points added without being reported show up.
TEST(Make10ModelTest, RandomPlayKeepsTheRulesInvariants) {
    Random::InitState(20270104);
    const ModelSettings settings{{}, Json::object()};
    // An empty text gives a new game, already dealt and ready to play.
    std::unique_ptr<Make10Model> model = Make10Model::FromStored(settings, "");
    // Taken from the model, so the checks follow the limits it really plays by.
    const Make10Model::Settings rules = model->GetSettings();
    std::int64_t expectedScore = model->Score();
    int games = 0;
    for (int turn = 0; turn < 4000; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        const std::vector<GameMove> moves = model->LegalMoves();
        // Two ways of asking the same question must agree; a game that is lost also has nothing
        // that fits.
        ASSERT_EQ(moves.empty(), !model->AnythingFits());
        if (model->IsGameOver()) {
            ++games;
            // The player restarts: the record is marked lost and its undo points dropped.
            model->Record()->Reset();
            model = Make10Model::FromStored(settings, model->ToStoredText());
            ASSERT_FALSE(model->IsGameOver()) << "a lost record starts a new game";
            ASSERT_EQ(model->Score(), 0);
            expectedScore = 0;
            // A restart uses up a turn, so the walk plays fewer than 4000 moves.
            continue;
        }
        ASSERT_FALSE(moves.empty()) << "a game in play has a move";
        const GameMove move = moves[static_cast<std::size_t>(
            Random::Range(0, static_cast<std::int32_t>(moves.size())))];
        const std::optional<TurnOutcome> outcome = model->Play(move);
        ASSERT_TRUE(outcome);
        expectedScore += outcome->points;

        // Merges must run until no line is left at ten, not only through the lines of the placed
        // brick.
        ASSERT_FALSE(SomeLineMakesTen(model->Cells(), rules.bounds.maxNumber));
        ASSERT_EQ(model->Figures().size(), static_cast<std::size_t>(rules.slots));
        ASSERT_FALSE(model->AllUsed()) << "a used-up set is dealt anew";
        for (const Make10Figure& figure : model->Figures()) {
            // A used slot has no numbers or cells to check.
            if (figure.Used()) continue;
            ASSERT_EQ(figure.numbers.size(), figure.cells.size());
            ASSERT_TRUE(FigureKeepsBelowTen(figure, rules.bounds.maxNumber));
        }
        // A loss must be marked in the very move that causes it, and not while any waiting figure
        // still fits.
        ASSERT_EQ(model->IsGameOver(), !model->AnythingFits());
        ASSERT_EQ(outcome->gameOver, model->IsGameOver());
        ASSERT_EQ(model->Score(), expectedScore);
        ASSERT_GE(model->TopScore(), model->Score());
        // Saving and loading is sampled every seventh turn. Lost games are left out because
        // loading one starts a new game, so its text could not match.
        if (!model->IsGameOver() && turn % 7 == 0) {
            const std::string text = model->ToStoredText();
            const std::unique_ptr<Make10Model> read = Make10Model::FromStored(settings, text);
            ASSERT_EQ(read->ToStoredText(), text);
            ASSERT_EQ(read->Cells(), model->Cells());
            ASSERT_EQ(read->Figures(), model->Figures());
        }
    }
    // Guards the test itself: without enough losses the restart and the loss checks above would
    // hardly be exercised.
    EXPECT_GT(games, 10) << "the walk reaches many losses";
}

}  // namespace
}  // namespace brickyard

// The 2048-bricks model with no scene: turns, boosters and last chances decided on
// boards drawn as pictures, and what the record holds after them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Grid.h"
#include "framework/support/BoardPicture.h"
#include "games/bricks2048/Bricks2048Model.h"
#include "games/bricks2048/GameState2048Bricks.h"
#include "platform/Json.h"
#include "platform/Random.h"

namespace brickyard {
namespace {

using test::BoardPicture;
using Board = Bricks2048Model::Board;
using Plan = Bricks2048Plan;

// The bottom rows of the 5 x 7 board, top row first; the rows above are empty.
Board Bottom(std::initializer_list<std::initializer_list<int>> rows) {
    // The picture puts its last row at y = 0, as the board does, so cells copy across without
    // turning the picture over. A row list may hold at most 5 columns and 7 rows, or the copy
    // would write outside the board.
    const Grid<int> picture = BoardPicture(rows);
    Board board(5, 7);
    for (std::int32_t x = 0; x < picture.Width(); ++x) {
        for (std::int32_t y = 0; y < picture.Height(); ++y) board.at(x, y) = picture.at(x, y);
    }
    return board;
}

// Puts a board in the order in which the record stores its field: column by column, each from the
// bottom up. On the 5 x 7 board, cell (x, y) lands at index x * 7 + y, so the spawn cell (2, 6) is
// entry 20. A loop the other way round would still give 35 numbers but compare the wrong cells.
std::vector<std::int32_t> Flatten(const Board& board) {
    std::vector<std::int32_t> cells;
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) cells.push_back(board.at(x, y));
    }
    return cells;
}

// Holds one model and the record it writes to. A test may call Open several times; each call
// replaces both, so nothing from an earlier board, score or undo history carries over.
class Bricks2048ModelTest : public ::testing::Test {
protected:
    // A fixed seed makes the numbers that the model draws the same in each run, so a failure can
    // be repeated.
    void SetUp() override { Random::InitState(11); }

    // A model resumed on the board with the falling and next numbers, as the window
    // resumes a stored game.
    Bricks2048Model& Open(const Board& board, int falling, int next, int score = 0,
                          float coinProbability = 0.0f) {
        // The record is filled before the model sees it, because StartGame decides from its
        // contents whether to resume or deal. The score defaults to 0 and the coin probability to
        // 0, which keeps coins out of tests that don't ask for them.
        record = std::make_shared<GameState2048Bricks>();
        record->SetField(Flatten(board));
        record->SetCurrentBrick(falling);
        record->SetNextBrick(next);
        record->SetScore(score);
        Bricks2048Model::Settings settings;
        settings.coinProbability = coinProbability;
        // The preset that TakeLastChance uses later: two top rows. The last-chance test relies on
        // these values when it expects the same board as its "the top rows" case.
        settings.lastChance = {LastChanceType::LinesHorizontal, 4, 2};
        model = std::make_unique<Bricks2048Model>(settings, record);
        const Bricks2048Model::Started started = model->StartGame();
        // A picture the model refuses would be replaced by a dealt row, and the test would then
        // check a board it never drew. EXPECT is used because ASSERT returns without a value and
        // so can't stand in a function that returns a reference.
        EXPECT_FALSE(started.dealt);
        return *model;
    }

    // Shared with the model, so a test can read what a turn stored without asking the model for
    // it.
    std::shared_ptr<GameState2048Bricks> record;
    std::unique_ptr<Bricks2048Model> model;
};

// One row per rule of a landing: where the brick comes to rest, what merges with it and
// what that sets off.
TEST_F(Bricks2048ModelTest, ALandingMergesEqualNeighboursAndChains) {
    // Points are the sum of the numbers made, one for each merged group. In the second case the 8
    // lands at (2, 1) on the 8 and makes 16, the 16 drops to (2, 0) and meets the 16 at (3, 0),
    // and the 32 they make stays: 16 + 32 points in 2 passes. Three 2s add up to 6, halfway
    // between 4 and 8, and become 8; four 2s add up to 8 exactly.
    const struct {
        const char* name;
        Board board;
        int falling;
        int column;
        Board after;
        int points;
        std::size_t passes;
    } cases[] = {
        {"no equal neighbour: it only lands", Bottom({{2, 4, 8, 16, 32}}), 4, 0,
         Bottom({{4, 0, 0, 0, 0}, {2, 4, 8, 16, 32}}), 0, 0},
        {"a pair doubles in the landing cell, falls into the freed cell and meets its side",
         Bottom({{2, 4, 8, 16, 32}}), 8, 2, Bottom({{2, 4, 32, 0, 32}}), 16 + 32, 2},
        {"the fallen brick meets its new neighbours: a chain down the column",
         Bottom({{0, 0, 4, 0, 0}, {0, 0, 8, 0, 0}, {0, 0, 16, 0, 0}}), 4, 2,
         Bottom({{0, 0, 32, 0, 0}}), 8 + 16 + 32, 3},
        {"three make four times the number (a tie counts up)", Bottom({{2, 0, 2, 0, 0}}), 2, 1,
         Bottom({{0, 8, 0, 0, 0}}), 8, 1},
        {"four make four times the number", Bottom({{2, 0, 2, 0, 0}, {4, 2, 4, 0, 0}}), 2, 1,
         Bottom({{4, 8, 4, 0, 0}}), 8, 1},
        {"the brick falls straight down its column to the lowest empty cell",
         Bottom({{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 16, 0}}), 2, 4,
         Bottom({{0, 0, 0, 16, 2}}), 0, 0},
        {"a merge that empties a support lets what stood on it fall and merge",
         Bottom({{0, 4, 0, 0, 0}, {0, 2, 0, 0, 0}, {4, 8, 16, 0, 0}}), 2, 2,
         Bottom({{0, 0, 8, 0, 0}, {4, 8, 16, 0, 0}}), 4 + 8, 2},
    };
    // In the last case the 2 rests at (2, 1) beside the 2 at (1, 1). They make 4 at (2, 1), the 4
    // at (1, 2) loses its support and falls to (1, 1), and the two 4s make 8 at (2, 1). That gives
    // 4 + 8 points in 2 passes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.board, c.falling, 16);
        // Land takes the column directly; the brick doesn't have to be steered there first. Column
        // 0 is two steps from the spawn column.
        const std::optional<Plan> plan = model->Land(c.column);
        ASSERT_TRUE(plan.has_value());
        // The plan's board and the model's own board are compared separately: the plan is what a
        // caller plays back, the model is what the next turn starts from, and the two must not
        // drift apart.
        EXPECT_EQ(plan->board, c.after);
        EXPECT_EQ(model->GetBoard(), c.after);
        EXPECT_EQ(plan->points, c.points);
        EXPECT_EQ(model->Score(), c.points);
        EXPECT_EQ(plan->passes.size(), c.passes);
        EXPECT_EQ(record->GetField(), Flatten(c.after)) << "stored with the turn";
    }
}

TEST_F(Bricks2048ModelTest, APlanSaysWhoMovesWhereAndWhatFalls) {
    // The 4 lands on the 4 of column 1; their 8 drops into the freed cell, meets the 8 on
    // its right, and the 16 they make meets the 16 below it.
    Open(Bottom({{0, 4, 8, 0, 0}, {2, 16, 4, 0, 0}}), 4, 2);
    // Steering first shows that the landing starts from where the brick stands. From the spawn
    // cell (2, 6) one step left gives (1, 6), the start checked below.
    ASSERT_TRUE(model->SteerBy(-1));
    const std::optional<Plan> plan = model->Land(1);
    ASSERT_TRUE(plan.has_value());
    ASSERT_TRUE(plan->landing.has_value());
    EXPECT_EQ(plan->landing->from, (Coords{1, 6}));
    // Column 1 holds 16 at y = 0 and 4 at y = 1, so its lowest empty cell is y = 2.
    EXPECT_EQ(plan->landing->to, (Coords{1, 2}));
    ASSERT_EQ(plan->passes.size(), 3u);
    const Plan::Pass& first = plan->passes[0];
    ASSERT_EQ(first.groups.size(), 1u);
    EXPECT_EQ(first.groups[0].target, (Coords{1, 2}));
    ASSERT_EQ(first.groups[0].paths.size(), 1u);
    EXPECT_EQ(first.groups[0].paths[0].from, (Coords{1, 1}));
    // A path leaves out its starting cell and ends with the target, so a brick one cell away has a
    // path of one cell.
    EXPECT_EQ(first.groups[0].paths[0].cells, (std::vector<Coords>{{1, 2}}));
    EXPECT_EQ(first.groups[0].number, 8);
    ASSERT_EQ(first.falls.size(), 1u);
    // The fall belongs to the same pass as the merge before it. The 8 made at (1, 2) drops into
    // (1, 1), which the merged 4 has just left, and only then does the next pass look for equal
    // neighbours.
    EXPECT_EQ(first.falls[0].from, (Coords{1, 2}));
    EXPECT_EQ(first.falls[0].to, (Coords{1, 1}));
    // The fallen brick is the target: the 8 beside it slides over.
    const Plan::Pass& second = plan->passes[1];
    ASSERT_EQ(second.groups.size(), 1u);
    EXPECT_EQ(second.groups[0].target, (Coords{1, 1}));
    ASSERT_EQ(second.groups[0].paths.size(), 1u);
    EXPECT_EQ(second.groups[0].paths[0].from, (Coords{2, 1}));
    EXPECT_EQ(second.groups[0].number, 16);
    // Nothing stood above the 8 that slid out of (2, 1), and the new 16 at (1, 1) rests on the 16
    // at (1, 0), so this pass has no falls.
    EXPECT_TRUE(second.falls.empty());
    const Plan::Pass& third = plan->passes[2];
    // The 16 at (1, 1) takes in the 16 below it and becomes 32 in the upper cell, then falls to
    // the floor. It ends between 2 and 4, so no fourth pass follows.
    EXPECT_EQ(third.groups.at(0).number, 32);
    ASSERT_EQ(third.falls.size(), 1u);
    EXPECT_EQ(third.falls[0].to, (Coords{1, 0}));
    EXPECT_EQ(plan->board, Bottom({{2, 32, 4, 0, 0}}));
    EXPECT_EQ(plan->points, 8 + 16 + 32);
}

TEST_F(Bricks2048ModelTest, GroupsOfOnePassAreAllRaised) {
    // Clearing the 16 drops both 2s at once onto the 2s below them, two groups in one pass.
    Open(Bottom({{2, 0, 0, 2, 0}, {16, 0, 0, 16, 0}, {2, 64, 8, 2, 32}}), 4, 2);
    // The target cell only picks the number: (0, 1) holds 16, so the 16 at (3, 1) goes as well.
    // Without that second clearing, column 3 would not move and there would be a single group.
    const std::optional<Plan> plan = model->Boost(BoosterType::ClearNumber, {0, 1});
    ASSERT_TRUE(plan.has_value());
    ASSERT_EQ(plan->passes.size(), 1u);
    EXPECT_EQ(plan->passes[0].groups.size(), 2u);
    // Each pair makes 4 at y = 1 and then drops to y = 0 within the same pass. Neither 4 has an
    // equal neighbour there, so the chain ends after one pass with 4 + 4 points.
    EXPECT_EQ(plan->board, Bottom({{4, 64, 8, 4, 32}}));
    EXPECT_EQ(plan->points, 8);
}

TEST_F(Bricks2048ModelTest, TheTurnEndsWithTheNextBrickOrTheLoss) {
    Open(Bottom({{2, 4, 8, 16, 32}}), 4, 8);
    // The 4 comes to rest on the 2 of column 0 with no equal neighbour. The turn then consists of
    // the landing alone, and what is checked next is only how it hands over to the following
    // brick.
    const std::optional<Plan> plan = model->Land(0);
    ASSERT_TRUE(plan.has_value());
    EXPECT_TRUE(plan->newBrick);
    EXPECT_FALSE(plan->gameOver);
    EXPECT_EQ(plan->fallingCell, (Coords{2, 6}));
    EXPECT_EQ(plan->fallingNumber, 8) << "the next number falls";
    EXPECT_EQ(model->FallingNumber(), 8);
    // The new next number is drawn at random, so the test compares plan, model and record with
    // each other and names no value.
    EXPECT_EQ(plan->nextNumber, model->NextNumber());
    EXPECT_EQ(record->CurrentBrick(), 8);
    EXPECT_EQ(record->NextBrick(), model->NextNumber());
    EXPECT_EQ(record->UndoCount(), 1u) << "the landing's undo point";

    // The middle column full to one below the spawn cell: the brick lands in the spawn
    // cell, and the game is lost without a new number drawn.
    Open(Bottom({{0, 0, 4, 0, 0},
                 {0, 0, 2, 0, 0},
                 {0, 0, 4, 0, 0},
                 {0, 0, 2, 0, 0},
                 {0, 0, 4, 0, 0},
                 {0, 0, 2, 0, 0}}),
         8, 16);
    // Seeding after Open leaves Land as the only call that could use the generator before the
    // value is read.
    Random::InitState(5);
    const std::optional<Plan> lost = model->Land(2);
    ASSERT_TRUE(lost.has_value());
    EXPECT_TRUE(lost->gameOver);
    EXPECT_FALSE(lost->newBrick);
    // If Land had drawn a number, this would be the second value after the seed or a later one. It
    // has to equal the first value after seeding again with 5.
    const float drawnNext = Random::Value();
    Random::InitState(5);
    EXPECT_EQ(drawnNext, Random::Value()) << "nothing drawn";
    EXPECT_TRUE(model->IsGameOver());
    EXPECT_TRUE(record->IsGameOver());
    EXPECT_FALSE(model->HasFallingBrick());
    EXPECT_EQ(record->CurrentBrick(), 8) << "the stored number stays the one that landed";
    EXPECT_TRUE(model->LegalMoves().empty());
    // A lost game takes no further landing. The empty result tells the caller that no turn took
    // place, and the list of legal moves just above agrees with it.
    EXPECT_FALSE(model->Land(2).has_value());
}

TEST_F(Bricks2048ModelTest, TheFallAndSteeringGoOnlyThroughEmptyCells) {
    // Column 3 is full; column 1 holds an 8 at the bottom.
    Open(Bottom({{0, 0, 0, 4, 0},
                 {0, 0, 0, 2, 0},
                 {0, 0, 0, 4, 0},
                 {0, 0, 0, 8, 0},
                 {0, 0, 0, 16, 0},
                 {0, 0, 0, 2, 0},
                 {0, 8, 0, 4, 0}}),
         2, 4);
    // The brick enters at (2, 6) and moves sideways along that row. The 4 at (3, 6) blocks the
    // way, so column 4 is out of reach although it is empty, while column 1 stays legal because
    // its 8 lies at the bottom.
    std::vector<std::int32_t> columns;
    for (const GameMove& move : model->LegalMoves()) columns.push_back(move.cell.x);
    EXPECT_EQ(columns, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_FALSE(model->SteerTo(4)) << "behind column 3";
    EXPECT_FALSE(model->SteerBy(1));
    // Play has to refuse the same columns that LegalMoves leaves out. The brick keeps its cell and
    // no undo point is added, as the next two checks show.
    EXPECT_FALSE(model->Play(GameMove{GameMove::kNoCell, {4, 6}, -1, 0}).has_value());
    EXPECT_EQ(model->FallingCell(), (Coords{2, 6}));
    EXPECT_EQ(record->UndoCount(), 0u) << "a move that is not legal changes nothing";

    // A step sideways is recorded with the next fall step, as the game stores it then.
    EXPECT_TRUE(model->SteerTo(0));
    EXPECT_EQ(record->CurrentBrickCoords(), (Coords{2, 6}));
    EXPECT_TRUE(model->FallStep());
    EXPECT_EQ(model->FallingCell(), (Coords{0, 5}));
    EXPECT_EQ(record->CurrentBrickCoords(), (Coords{0, 5}));
    // From y = 5, five steps reach y = 0. The sixth call returns false and moves nothing: that is
    // the sign that the brick has come to rest and can be landed.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(model->FallStep());
    EXPECT_EQ(model->FallingCell(), (Coords{0, 0}));
    EXPECT_FALSE(model->FallStep()) << "on the floor it lands";
    EXPECT_FALSE(model->SteerBy(1)) << "the 8 of column 1";
    EXPECT_FALSE(model->SteerBy(-1)) << "off the board";
    // The brick already lies in its landing cell. The plan still carries a landing, with start and
    // end equal, so a caller can read it without treating this case apart.
    const std::optional<Plan> plan = model->Land(0);
    ASSERT_TRUE(plan.has_value());
    EXPECT_EQ(plan->landing->from, (Coords{0, 0}));
    EXPECT_EQ(plan->landing->to, (Coords{0, 0}));
}

TEST_F(Bricks2048ModelTest, CoinsAreDrawnOncePerMergedGroup) {
    // With probability 1 each merge yields a coin. The chain 8, 16, 32 has three passes of one
    // group each, so three coins are expected, however many bricks went into a group.
    Open(Bottom({{0, 0, 4, 0, 0}, {0, 0, 8, 0, 0}, {0, 0, 16, 0, 0}}), 4, 2, 0, 1.0f);
    const std::optional<Plan> sure = model->Land(2);
    ASSERT_TRUE(sure.has_value());
    EXPECT_EQ(sure->coins, 3);
    for (const Plan::Pass& pass : sure->passes) EXPECT_TRUE(pass.groups.at(0).coin);

    // The same chain with probability 0 shows that the coins come from the draw and not from the
    // merge itself.
    Open(Bottom({{0, 0, 4, 0, 0}, {0, 0, 8, 0, 0}, {0, 0, 16, 0, 0}}), 4, 2, 0, 0.0f);
    const std::optional<Plan> never = model->Land(2);
    ASSERT_TRUE(never.has_value());
    EXPECT_EQ(never->coins, 0);
}

// Every booster on the same board: what it clears, and what falls and merges after it.
TEST_F(Bricks2048ModelTest, BoostersClearThenSettleAndMerge) {
    // Column 0 holds 4, 2, 4: taking the 2 lets the upper 4 fall onto the lower one; their
    // 8 falls into the bottom cell and meets the 8 beside it.
    const Board board = Bottom({{4, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {4, 8, 0, 0, 16}});
    // The first three boosters give the same board by different routes: the 2 at (0, 1) is the
    // brick aimed at, the only 2 on the board and the only brick in row 1. ClearVerticalLine takes
    // the 8 of column 1 and nothing can fall. Explosion at (0, 1) also reaches the diagonal cell
    // (1, 0), so only the 16 in column 4 is left.
    const struct {
        const char* name;
        BoosterType type;
        Coords target;
        Board after;
        int points;
        Plan::Clear clear;
    } cases[] = {
        {"ClearBrick",
         BoosterType::ClearBrick,
         {0, 1},
         Bottom({{16, 0, 0, 0, 16}}),
         8 + 16,
         Plan::Clear::AtOnce},
        {"ClearNumber",
         BoosterType::ClearNumber,
         {0, 1},
         Bottom({{16, 0, 0, 0, 16}}),
         8 + 16,
         Plan::Clear::AtOnce},
        {"ClearHorizontalLine",
         BoosterType::ClearHorizontalLine,
         {0, 1},
         Bottom({{16, 0, 0, 0, 16}}),
         8 + 16,
         Plan::Clear::AtOnce},
        {"ClearVerticalLine",
         BoosterType::ClearVerticalLine,
         {1, 0},
         Bottom({{4, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {4, 0, 0, 0, 16}}),
         0,
         Plan::Clear::AtOnce},
        {"Explosion",
         BoosterType::Explosion,
         {0, 1},
         Bottom({{0, 0, 0, 0, 16}}),
         0,
         Plan::Clear::Blast},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(board, 4, 8, 20);
        const std::optional<Plan> plan = model->Boost(c.type, c.target);
        ASSERT_TRUE(plan.has_value());
        // How the cells are cleared is part of the plan: the explosion is marked as a blast and
        // the other boosters clear at once.
        EXPECT_EQ(plan->clear, c.clear);
        EXPECT_EQ(plan->board, c.after);
        // Starting from 20 shows that the merges add to the score. The cleared bricks earn
        // nothing: ClearVerticalLine and Explosion leave it at 20.
        EXPECT_EQ(model->Score(), 20 + c.points);
        EXPECT_EQ(record->GetField(), Flatten(c.after));
        EXPECT_EQ(record->UndoCount(), 1u) << "the booster's undo point";
        EXPECT_EQ(model->FallingNumber(), 4) << "the falling brick is left alone";
        EXPECT_EQ(plan->points, c.points);
    }
}

TEST_F(Bricks2048ModelTest, ABoosterWithNothingToActOnChangesNothing) {
    const Board board = Bottom({{2, 0, 0, 0, 0}});
    const struct {
        const char* name;
        BoosterType type;
        Coords target;
    } cases[] = {
        {"ClearBrick on an empty cell", BoosterType::ClearBrick, {3, 3}},
        {"ClearNumber on an empty cell", BoosterType::ClearNumber, {1, 0}},
        {"ClearHorizontalLine on an empty row", BoosterType::ClearHorizontalLine, {0, 4}},
        {"ClearVerticalLine on an empty column", BoosterType::ClearVerticalLine, {3, 0}},
        {"Explosion far from any brick", BoosterType::Explosion, {4, 5}},
        {"a cell off the board", BoosterType::ClearBrick, {5, 0}},
        {"RemoveFigure: no figures here", BoosterType::RemoveFigure, {0, 0}},
        {"Undo with no landing to undo", BoosterType::Undo, GameMove::kNoCell},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(board, 4, 8, 20);
        // The stored text covers the whole record at once, so a refused booster that touched the
        // score, the history or the falling number would show up here as well as one that changed
        // the board.
        const std::string stored = model->ToStoredText();
        EXPECT_FALSE(model->Boost(c.type, c.target).has_value());
        EXPECT_EQ(model->ToStoredText(), stored);
    }
    Open(board, 4, 8);
    EXPECT_TRUE(model->BoosterTargets(BoosterType::Undo).empty());
    EXPECT_TRUE(model->BoosterTargets(BoosterType::RemoveFigure).empty());
    // The board holds a single brick, so ClearBrick has a single target. Targets list only cells
    // where the booster would do something, in step with the refusals above.
    ASSERT_EQ(model->BoosterTargets(BoosterType::ClearBrick).size(), 1u);
    EXPECT_EQ(model->BoosterTargets(BoosterType::ClearBrick)[0].cell, (Coords{0, 0}));
}

TEST_F(Bricks2048ModelTest, UndoStepsBackOneLandingOnly) {
    const Board board = Bottom({{0, 0, 4, 0, 0}, {0, 0, 8, 0, 0}, {0, 0, 16, 0, 0}});
    Open(board, 4, 2, 5);
    ASSERT_TRUE(model->Land(2).has_value());
    ASSERT_EQ(model->BoosterTargets(BoosterType::Undo).size(), 1u);
    // Undo has no cell to aim at, so it is called with kNoCell. The landing made 8, 16 and 32,
    // which took the score from 5 to 61.
    const std::optional<Plan> undone = model->Boost(BoosterType::Undo, GameMove::kNoCell);
    ASSERT_TRUE(undone.has_value());
    EXPECT_TRUE(undone->restored);
    EXPECT_EQ(model->GetBoard(), board);
    EXPECT_EQ(model->Score(), 5);
    // The score goes back to 5 while the best stays at 61: undo restores the turn but not the
    // record mark.
    EXPECT_EQ(model->TopScore(), 5 + 56) << "the best stays";
    EXPECT_EQ(model->FallingNumber(), 4);
    EXPECT_EQ(model->NextNumber(), 2);
    EXPECT_EQ(model->FallingCell(), (Coords{2, 6}));
    // Undo ends in a fresh start on the restored board. Because that start drops the history, a
    // second undo right after it is refused.
    EXPECT_EQ(record->UndoCount(), 0u) << "the start empties the history";
    EXPECT_FALSE(model->Boost(BoosterType::Undo, GameMove::kNoCell).has_value());

    // The landing that lost the game is stepped back as well; no other booster acts on a
    // lost game.
    const Board column = Bottom({{0, 0, 4, 0, 0},
                                 {0, 0, 2, 0, 0},
                                 {0, 0, 4, 0, 0},
                                 {0, 0, 2, 0, 0},
                                 {0, 0, 4, 0, 0},
                                 {0, 0, 2, 0, 0}});
    Open(column, 16, 8);
    ASSERT_TRUE(model->Land(2).has_value());
    ASSERT_TRUE(model->IsGameOver());
    // BoosterTargets and Boost must agree on a lost game: no target is offered, and a direct call
    // with a cell that does hold a brick is refused too.
    EXPECT_TRUE(model->BoosterTargets(BoosterType::ClearBrick).empty());
    EXPECT_FALSE(model->Boost(BoosterType::ClearBrick, {2, 0}).has_value());
    ASSERT_TRUE(model->Boost(BoosterType::Undo, GameMove::kNoCell).has_value());
    EXPECT_FALSE(model->IsGameOver());
    EXPECT_FALSE(record->IsGameOver());
    EXPECT_EQ(model->GetBoard(), column);
    EXPECT_EQ(model->FallingNumber(), 16);
}

TEST_F(Bricks2048ModelTest, ALastChanceClearsAndTheGameGoesOnOrIsLostAgain) {
    // Column 2 full to one below the spawn cell: the 16 lands in the spawn cell, lost.
    const Board column = Bottom({{0, 0, 4, 0, 0},
                                 {0, 0, 2, 0, 0},
                                 {0, 0, 4, 0, 0},
                                 {0, 0, 2, 0, 0},
                                 {0, 0, 4, 0, 0},
                                 {0, 0, 2, 0, 8}});
    // The lost board as drawn above, plus the 16 that came to rest in the spawn cell. It is also
    // the expected result when the offer clears nothing.
    Board full = column;
    full.at(2, 6) = 16;
    // Plays the losing turn afresh for each offer. An ASSERT that fails in here leaves only this
    // lambda, and the calling test goes on.
    const auto lose = [&] {
        Open(column, 16, 4);
        ASSERT_TRUE(model->Land(2).has_value());
        ASSERT_TRUE(model->IsGameOver());
    };
    // Two top rows are y = 6 and y = 5. They hold the 16 and the uppermost 4, so four bricks stay
    // in column 2 and the spawn cell is free again.
    Board cleared = full;
    cleared.at(2, 6) = 0;
    cleared.at(2, 5) = 0;
    const struct {
        const char* name;
        LastChance offer;
        Board after;
        bool lostAgain;
    } cases[] = {
        {"the top rows", {LastChanceType::LinesHorizontal, 4, 2}, cleared, false},
        {"no rows at all: lost again", {LastChanceType::LinesHorizontal, 4, 0}, full, true},
        {"the numbers up to 4", {LastChanceType::Numbers, 4, 1}, Bottom({{0, 0, 16, 0, 8}}), false},
    };
    // Whether the game goes on depends on the spawn cell after clearing and settling. The offer on
    // numbers up to 4 takes all the 2s and 4s, and the 16 drops from y = 6 to the floor; the offer
    // with 0 rows leaves the 16 in the spawn cell, so the game is lost a second time.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lose();
        EXPECT_EQ(model->GetBoard(), full);
        const std::optional<Plan> plan = model->LastChance(c.offer);
        ASSERT_TRUE(plan.has_value());
        EXPECT_EQ(plan->board, c.after);
        EXPECT_EQ(plan->gameOver, c.lostAgain);
        EXPECT_EQ(model->IsGameOver(), c.lostAgain);
        EXPECT_EQ(record->IsGameOver(), c.lostAgain);
        // The history is gone whether or not the game goes on, so the losing landing can't be
        // undone afterwards.
        EXPECT_EQ(record->UndoCount(), 0u) << "a last chance empties the history";
        if (!c.lostAgain) {
            EXPECT_EQ(model->FallingNumber(), 4) << "the next number falls";
            EXPECT_EQ(model->FallingCell(), (Coords{2, 6}));
        }
    }

    // Through the tools' interface the last chance is the preset's, taken only on a lost
    // game.
    Open(Bottom({{2, 4, 8, 16, 32}}), 2, 4);
    EXPECT_FALSE(model->TakeLastChance().has_value()) << "not lost";
    lose();
    const std::optional<TurnOutcome> taken = model->TakeLastChance();
    ASSERT_TRUE(taken.has_value());
    EXPECT_FALSE(taken->gameOver);
    // The preset given in Open has two rows, so the result is the board of the first case.
    EXPECT_EQ(model->GetBoard(), cleared);
}

TEST_F(Bricks2048ModelTest, StartingResumesDealsOrSettlesAsTheWindowDoes) {
    // A new game: one full bottom row of 2 to 32 in some order, dealt numbers of 2 to 16.
    auto fresh = std::make_shared<GameState2048Bricks>();
    // Default settings and an empty record, built without Open, since Open expects a game that
    // resumes.
    Bricks2048Model dealt({}, fresh);
    const Bricks2048Model::Started started = dealt.StartGame();
    EXPECT_TRUE(started.dealt);
    EXPECT_FALSE(started.unresumable.has_value()) << "nothing stored is no fault";
    std::vector<std::int32_t> row;
    for (std::int32_t x = 0; x < 5; ++x) row.push_back(dealt.GetBoard().at(x, 0));
    // The order of the opening row is random, so it is sorted before the comparison; this still
    // catches a missing or doubled number.
    std::sort(row.begin(), row.end());
    EXPECT_EQ(row, (std::vector<std::int32_t>{2, 4, 8, 16, 32}));
    for (const std::int32_t n : {dealt.FallingNumber(), dealt.NextNumber()})
        EXPECT_TRUE(n == 2 || n == 4 || n == 8 || n == 16) << n;
    // The dealt board is in the record as soon as StartGame returns, before any turn.
    EXPECT_EQ(fresh->GetField(), Flatten(dealt.GetBoard()));

    // A stored game that cannot be resumed (its spawn cell taken) says why and deals.
    auto taken = std::make_shared<GameState2048Bricks>();
    taken->SetField(Flatten(Bottom({{0, 0, 2, 0, 0},
                                    {0, 0, 0, 0, 0},
                                    {0, 0, 0, 0, 0},
                                    {0, 0, 0, 0, 0},
                                    {0, 0, 0, 0, 0},
                                    {0, 0, 0, 0, 0},
                                    {0, 0, 0, 0, 0}})));
    // Both numbers are valid, which leaves the taken spawn cell as the only reason to refuse the
    // game.
    taken->SetCurrentBrick(2);
    taken->SetNextBrick(2);
    Bricks2048Model damaged({}, taken);
    const Bricks2048Model::Started redealt = damaged.StartGame();
    EXPECT_TRUE(redealt.dealt);
    ASSERT_TRUE(redealt.unresumable.has_value());

    // A board stored while bricks still hung settles (and merges) on resume, before the
    // brick falls on.
    Open(Bottom({{0, 4, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 4, 0, 0, 0}}), 2, 2);
    // The upper 4 falls from y = 2 to y = 1, merges with the 4 below into 8, and the 8 drops to
    // the floor. Those 8 points count, and Open has already checked that this is a resumed game
    // and not a dealt one.
    EXPECT_EQ(model->GetBoard(), Bottom({{0, 8, 0, 0, 0}}));
    EXPECT_EQ(model->Score(), 8);
    EXPECT_EQ(record->GetField(), Flatten(Bottom({{0, 8, 0, 0, 0}})));
}

TEST_F(Bricks2048ModelTest, TheStoredTextIsTheRecordsAndReadsBack) {
    Open(Bottom({{0, 0, 4, 0, 0}, {0, 0, 8, 0, 0}, {0, 0, 16, 0, 0}}), 4, 2, 3);
    ASSERT_TRUE(model->Land(2).has_value());
    const std::string text = model->ToStoredText();
    EXPECT_EQ(text, record->ToStoredText());
    const Json stored = Json::parse(text);
    EXPECT_EQ(stored["score"], 3 + 56);
    EXPECT_EQ(stored["field"], Json(Flatten(Bottom({{0, 0, 32, 0, 0}}))));
    // The undo point carries the pair of numbers from before the landing, 4 falling and 2 next.
    // The record itself has moved on: its current brick is now the 2.
    EXPECT_EQ(stored["saves"], Json::array({{{"currentBrick", 4}, {"nextBrick", 2}}}));
    EXPECT_EQ(stored["currentBrick"], 2);

    const auto read = Bricks2048Model::ReadRecord(text, {5, 7});
    // Writing the record that was read must give the same text again, so no field may get lost or
    // change its form on the way.
    EXPECT_EQ(read->ToStoredText(), text);
    // Text that is no record, or one holding what no play leaves, reads as a fresh record
    // keeping the best.
    EXPECT_EQ(Bricks2048Model::ReadRecord("{not json", {5, 7})->GetField(),
              std::vector<std::int32_t>{});
    // Entry 0 is cell (0, 0), and 3 is not a number that merging can produce. One such cell is
    // enough to drop the whole board, while the best score, 3 + 56 = 59, is carried into the fresh
    // record.
    Json damaged = stored;
    damaged["field"][0] = 3;
    const auto fresh = Bricks2048Model::ReadRecord(damaged.dump(), {5, 7});
    EXPECT_TRUE(fresh->GetField().empty());
    EXPECT_EQ(fresh->TopScore(), 59);
}

TEST_F(Bricks2048ModelTest, DriverCommandsSteerWithKeysAndDrop) {
    Open(Bottom({{2, 4, 8, 16, 32}}), 4, 8);
    // From column 2 to column 0 takes two left keys, then down to drop and settle to wait for the
    // end of the turn: four commands.
    const std::vector<Json> left = model->DriverCommands(GameMove{GameMove::kNoCell, {0, 6}});
    ASSERT_EQ(left.size(), 4u);
    EXPECT_EQ(left[0], Json({{"cmd", "key"}, {"key", "left"}}));
    EXPECT_EQ(left[1], left[0]);
    EXPECT_EQ(left[2], Json({{"cmd", "key"}, {"key", "down"}}));
    EXPECT_EQ(left[3], Json({{"cmd", "settle"}}));
    // One key to the right is enough, so the list is again counted from column 2: asking for
    // commands doesn't move the brick.
    const std::vector<Json> right = model->DriverCommands(GameMove{GameMove::kNoCell, {3, 6}});
    ASSERT_EQ(right.size(), 3u);
    EXPECT_EQ(right[0], Json({{"cmd", "key"}, {"key", "right"}}));
}

}  // namespace
}  // namespace brickyard

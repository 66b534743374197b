/*
 * Plays whole Make 10 games on drawn boards and checks the board, the counters, the score, the
 * coins and the stored record after drops, boosters, last chances and restarts. A typical case
 * starts a game, sets a board, deals chosen figures into the slots, drops one and runs frames
 * until the chain of merges has played out. Two views are compared throughout: the record, which
 * holds the end of a turn as soon as the drop is made, and the board on screen, which reaches that
 * state merge by merge. Baselines for score and coins must therefore be read before the drop, and
 * the shown board after settling. Resume cases write a record's text into the store, restart the
 * progress and start the game on it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/FigurePlacement.h"
#include "framework/LastChance.h"
#include "framework/NumberCounter.h"
#include "games/make10/Make10Fixture.h"
#include "platform/Random.h"
#include "platform/Text.h"

namespace brickyard {
namespace {

using test::BoardPicture;
using test::kBar2;
using test::kBar3;
using test::kCorner;
using test::kSingle;
using test::kSquare;
using test::ShapeBricks;

// Adds to the fixture the sums the counters ought to show and a way to play a chain out while
// checking them. The sums are worked out here from the board, so a counter that is wrong cannot
// confirm itself.
class GameController_Make10Test : public test::Make10Fixture {
protected:
    // A board with every slot holding a single brick that fits nowhere but the cell
    // asked for; the other slots are used.
    void OnlySlot0(std::int32_t shape, float rotation, std::vector<std::int32_t> numbers) {
        // Slot 0 becomes the last waiting figure, so placing or removing it also triggers the deal
        // of a new set. Cases that need the other slots to keep their figures call Deal for each
        // slot instead.
        Deal(0, shape, rotation, std::move(numbers));
        Use(1);
        Use(2);
    }
    // Coins belong to the user's progress and not to the game's record, which is why an undo
    // leaves them alone. Cases compare differences, since the balance carries on from one game to
    // the next.
    int Coins() const { return UserProgress::Current().Coins(); }
    // Sums of the board's columns (left to right) and rows (bottom up).
    std::vector<int> ColumnSums() const {
        std::vector<int> sums;
        // One copy of the board serves the whole sum, so all columns are measured at the same
        // moment.
        const Grid<int> board = Board();
        for (std::int32_t x = 0; x < board.Width(); ++x) {
            int sum = 0;
            for (std::int32_t y = 0; y < board.Height(); ++y) sum += board.at(x, y);
            sums.push_back(sum);
        }
        return sums;
    }
    // The loops are swapped against ColumnSums: y is fixed outside, so entry 0 is the bottom row,
    // matching the order of the row counters.
    std::vector<int> RowSums() const {
        std::vector<int> sums;
        const Grid<int> board = Board();
        for (std::int32_t y = 0; y < board.Height(); ++y) {
            int sum = 0;
            for (std::int32_t x = 0; x < board.Width(); ++x) sum += board.at(x, y);
            sums.push_back(sum);
        }
        return sums;
    }
    // Runs frame by frame until the chain is over; after every merge (a score step) the
    // counters must already show the board. Returns the number of merges seen.
    // The merge targets on screen: bricks showing maxNumber, which no brick at rest does.
    int TargetsShown() const {
        // Counts by looking at the board's child objects and not its cells. A child may be null or
        // already marked as destroyed while still listed, so both are passed over; counting them
        // would hide the moment a target goes.
        int count = 0;
        for (const auto& child : game->fieldTransform->gameObject().Children()) {
            const NumberedBrick* brick = child ? child->GetComponent<NumberedBrick>() : nullptr;
            if (brick && !brick->IsDestroyed() && brick->Number() == game->maxNumber) ++count;
        }
        return count;
    }

    // Plays the chain out; each merge ends when its target goes, and the counters then
    // show the sums of what the board shows.
    int PlayOutCheckingCounters() {
        // Merges are counted by the falls in the number of targets from one frame to the next: a
        // run of 0, 1, 1, 0, 1, 0 gives two.
        int merges = 0;
        // Read before the first frame, because the drop may already have put a target on the
        // board; starting from zero would miss its disappearance if it went in that frame.
        int targets = TargetsShown();
        // The limit keeps a chain that never ends from hanging the test; the caller's comparisons
        // then fail instead.
        for (int frame = 0; frame < 600; ++frame) {
            Frames(1);
            const int shown = TargetsShown();
            // Any fall counts as one merge whatever its size, so the result is right only while
            // merges play one after another.
            if (shown < targets) {
                ++merges;
                EXPECT_EQ(ColumnCounters(), ColumnSums()) << "after merge " << merges;
                EXPECT_EQ(RowCounters(), RowSums()) << "after merge " << merges;
            }
            targets = shown;
            // Tested after the comparison, so that a target going in the same frame in which the
            // chain ends is still counted.
            if (!game->IsChainRunning()) break;
        }
        Settle();
        return merges;
    }

    // Pictures are written top row first, while cells count y from the bottom: the first number of
    // the last line is cell (0, 0) and the last number of the first line is (5, 5).
    const Grid<int> kEmpty = BoardPicture({{0, 0, 0, 0, 0, 0},
                                           {0, 0, 0, 0, 0, 0},
                                           {0, 0, 0, 0, 0, 0},
                                           {0, 0, 0, 0, 0, 0},
                                           {0, 0, 0, 0, 0, 0},
                                           {0, 0, 0, 0, 0, 0}});
};

TEST_F(GameController_Make10Test, NewGameHasAnEmptyBoardZeroCountersAndAFigureInEverySlot) {
    // Several seeds are tried because shapes, numbers and turns come from the random generator;
    // the ranges checked below have to hold whatever is drawn.
    for (const std::uint64_t seed : {1u, 2u, 5u, 9u}) {
        SCOPED_TRACE(seed);
        Random::InitState(seed);
        StartGame();
        EXPECT_EQ(Board(), kEmpty);
        EXPECT_EQ(ColumnCounters(), std::vector<int>(6, 0));
        EXPECT_EQ(RowCounters(), std::vector<int>(6, 0));
        ASSERT_EQ(SlotCount(), 3);
        for (int i = 0; i < SlotCount(); ++i) {
            // A waiting figure is recorded as a shape index from 0 to 4, while a used slot is
            // recorded as -1, so the lower bound also proves that the slot was filled.
            const std::int32_t shape = game->figures.at(static_cast<std::size_t>(i));
            ASSERT_GE(shape, 0);
            ASSERT_LT(shape, 5);
            EXPECT_EQ(static_cast<int>(Slot(i).bricks.size()), ShapeBricks(shape));
            for (const int n : Numbers(i)) {
                EXPECT_GE(n, 1);
                EXPECT_LE(n, 6);
            }
            // The turn is applied to the slot's own rectangle, and the record keeps the same angle
            // per slot; a resumed figure can only look the same while the two agree.
            EXPECT_FLOAT_EQ(Slot(i).slotRect().localRotation,
                            game->figureRotations.at(static_cast<std::size_t>(i)));
        }
        EXPECT_EQ(State().Score(), 0);
        EXPECT_EQ(State().GetField(), std::vector<std::int32_t>(36, 0)) << "stored at once";
        EXPECT_EQ(State().GetFigures(), game->figures);
        CloseGame();
        FreshProgress::Restart();
    }
}

TEST_F(GameController_Make10Test, AuthoredLayoutLinesFiguresAndCountersUpWithTheCells) {
    StartGame();
    const Vec2 cell = game->GetBrickSize();
    for (int i = 0; i < SlotCount(); ++i) {
        // A slot is two cells wide, so a brick that takes up half of it has the size of a board
        // cell and does not change scale when it is dropped.
        const Vec2 half = Slot(i).slotRect().Size() * 0.5f;
        EXPECT_FLOAT_EQ(half.x, cell.x) << "half a slot is one board cell";
        // Corner 1 supplies the upper edge and corner 0 the lower one, so this compares the slot's
        // top with the board's bottom.
        EXPECT_LT(Slot(i).slotRect().GetWorldCorners()[1].y,
                  game->fieldTransform->GetWorldCorners()[0].y)
            << "slot " << i << " rests below the board";
    }
    // Column counters over their columns, row counters level with their rows.
    const RectTransform& first = game->columnNumbers[2]->transform();
    // Half a unit of tolerance absorbs rounding in the layout. Only the axis along which the
    // counters are spread is compared with the cell; on the other axis being outside the board is
    // enough.
    EXPECT_NEAR(first.position().x, CellWorld({2, 0}).x, 0.5f);
    EXPECT_GT(first.position().y, game->fieldTransform->GetWorldCorners()[1].y);
    const RectTransform& row = game->rawNumbers[4]->transform();
    EXPECT_NEAR(row.position().y, CellWorld({0, 4}).y, 0.5f);
    EXPECT_GT(row.position().x, game->fieldTransform->GetWorldCorners()[2].x);
    EXPECT_LE(row.GetWorldCorners()[2].x, 720.0f) << "on screen";
}

// One drop and everything it must lead to. The figure goes into slot 0 with the other slots used,
// and both results are gains over the values before the drop, so a case does not depend on earlier
// score or coins.
struct DropCase {
    // Also serves as the suffix of the test's name, so it must be unique within the suite and hold
    // only letters, digits and underscores.
    const char* what;
    Grid<int> board;
    std::int32_t shape;
    float rotation;
    // One number per brick, in the order in which the shape builds its bricks; for the square that
    // is the lower pair from left to right, then the upper pair.
    std::vector<std::int32_t> numbers;
    // The cell the figure's first brick lands on; the others follow from shape and turn.
    Coords at;
    Grid<int> after;
    int score;  // gained: one per placed brick and per merge
    // Doubles as the expected number of merges, as each merge pays one coin.
    int coins;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of the type.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.what;
}

// Joins the game fixture to the parameter interface, so each case runs on a fresh fixture with its
// own board.
class Make10DropTest : public GameController_Make10Test,
                       public ::testing::WithParamInterface<DropCase> {};

TEST_P(Make10DropTest, LinesMakingTenMergeWithTheirCoinsAndCountersFollow) {
    const DropCase& c = GetParam();
    StartGame();
    SetBoard(c.board);
    OnlySlot0(c.shape, c.rotation, c.numbers);
    // Taken after the board and figure are set up and before the drop, because the drop credits
    // the score and coins of the whole chain at once.
    const int score = State().Score();
    const int coins = Coins();
    DropOn(0, c.at);
    ASSERT_TRUE(Slot(0).bricks.empty() || !game->figureControllers.empty());
    // The counters are checked at each merge on the way, which the comparisons further down, made
    // only at the end, could not do.
    const int merges = PlayOutCheckingCounters();
    EXPECT_EQ(Board(), c.after);
    // The cells and the screen are separate: a brick could leave its cell and still be drawn, so
    // the objects are counted against the occupied cells of the expected board.
    EXPECT_EQ(BrickObjectsOnBoard(), static_cast<int>(Make10Rules::OccupiedCells(c.after).size()))
        << "merged bricks are gone from the screen too";
    EXPECT_EQ(State().Score() - score, c.score);
    EXPECT_EQ(Coins() - coins, c.coins);
    EXPECT_EQ(merges, c.coins) << "one coin per merge";
    EXPECT_EQ(ColumnCounters(), ColumnSums());
    EXPECT_EQ(RowCounters(), RowSums());
    // The record keeps the board column by column, each from the bottom up, so cell (x, y) is at x
    // * 6 + y; the lambda flattens the expected board in that order.
    EXPECT_EQ(State().GetField(), [&] {
        std::vector<std::int32_t> stored;
        for (std::int32_t x = 0; x < 6; ++x)
            for (std::int32_t y = 0; y < 6; ++y) stored.push_back(c.after.at(x, y));
        return stored;
    }()) << "the board is stored as it ends";
}

// The sums 9 and 11 bracket the only one that merges. Score is placed bricks plus merges: in the
// chain case column 0 makes 1 + 3 + 2 + 4 = 10 and takes the 1 out of the row's 11, leaving 4 + 6
// = 10, so one brick and two merges give 3 points and 2 coins. Where 4 at (1, 0) completes row 6 +
// 4 and column 4 + 3 + 3 together, both lines go in a single merge, for 2 points and 1 coin. The
// square's four bricks score 4 without any merge.
INSTANTIATE_TEST_SUITE_P(
    Boards, Make10DropTest,
    ::testing::Values(DropCase{"ThreeGapFourThree",
                               BoardPicture({{0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {3, 0, 4, 0, 0, 0}}),
                               kSingle,
                               0,
                               {3},
                               {3, 0},
                               BoardPicture({{0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0}}),
                               2,
                               1},
                      DropCase{"NineStays",
                               BoardPicture({{0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {3, 0, 4, 0, 0, 0}}),
                               kSingle,
                               0,
                               {2},
                               {3, 0},
                               BoardPicture({{0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {3, 0, 4, 2, 0, 0}}),
                               1,
                               0},
                      DropCase{"ElevenStays",
                               BoardPicture({{0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {3, 0, 4, 0, 0, 0}}),
                               kSingle,
                               0,
                               {4},
                               {3, 0},
                               BoardPicture({{0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {3, 0, 4, 4, 0, 0}}),
                               1,
                               0},
                      // Column 0 takes the row's 1, and the row, now ten, merges in the same chain.
                      DropCase{"ElevenMergesOnceAColumnTakesItsOne",
                               BoardPicture({{0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {2, 0, 0, 0, 0, 0},
                                             {3, 0, 0, 0, 0, 0},
                                             {1, 4, 6, 0, 0, 0}}),
                               kSingle,
                               0,
                               {4},
                               {0, 3},
                               BoardPicture({{0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0}}),
                               3,
                               2},
                      DropCase{"RowAndColumnInOneMerge",
                               BoardPicture({{0, 0, 0, 0, 5, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 3, 0, 0, 0, 0},
                                             {0, 3, 0, 0, 0, 0},
                                             {6, 0, 0, 0, 0, 0}}),
                               kSingle,
                               0,
                               {4},
                               {1, 0},
                               BoardPicture({{0, 0, 0, 0, 5, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0}}),
                               2,
                               1},
                      DropCase{"SquareThatFitsAndMakesNoLine",
                               BoardPicture({{0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0}}),
                               kSquare,
                               0,
                               {1, 2, 3, 4},
                               {2, 2},
                               BoardPicture({{0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 3, 4, 0, 0},
                                             {0, 0, 1, 2, 0, 0},
                                             {0, 0, 0, 0, 0, 0},
                                             {0, 0, 0, 0, 0, 0}}),
                               4,
                               0}),
    [](const auto& info) { return std::string(info.param.what); });

// The model decides where a figure fits, the slot shows it. If the two disagreed on a cell for
// some shape and turn, a drop would land elsewhere than the player sees, so all shapes are
// compared in all four quarter turns.
TEST_F(GameController_Make10Test, TheModelsFigureCellsAreThoseOfTheFigureBuiltInItsSlot) {
    StartGame();
    for (std::int32_t shape = 0; shape < FiguresMake10::kCount; ++shape) {
        for (const float rotation : {0.0f, 90.0f, 180.0f, 270.0f}) {
            SCOPED_TRACE("shape " + std::to_string(shape) + " turned " + std::to_string(rotation));
            // Four numbers are enough for the largest shape, the square; the values do not matter
            // here, only the cells do.
            const std::vector<std::int32_t> numbers(4, 1);
            Deal(0, shape, rotation, numbers);
            EXPECT_EQ(FigurePlacement::FigureCells(Slot(0)),
                      Make10Model::ShapeCells(shape, rotation));
            // Checks the cells kept for the dealt figure as well as those worked out from the
            // shape, since Deal has to update the model together with the slot.
            EXPECT_EQ(game->Model().Figures()[0].cells, Make10Model::ShapeCells(shape, rotation));
        }
    }
}

TEST_F(GameController_Make10Test, ElevenIsShownHighlighted) {
    StartGame();
    SetBoard(BoardPicture({{0, 0, 0, 0, 0, 0},
                           {0, 0, 0, 0, 0, 0},
                           {0, 0, 0, 0, 0, 0},
                           {0, 0, 0, 0, 0, 0},
                           {0, 0, 0, 0, 0, 0},
                           {3, 0, 4, 4, 0, 0}}));
    // Index 0 is the bottom row, whose 3 + 4 + 4 makes 11. A counter has two labels of which one
    // is active at a time, so both are checked.
    const NumberCounter& row = *game->rawNumbers[0];
    EXPECT_EQ(row.Value(), 11);
    EXPECT_TRUE(row.highlightedLabel->gameObject().activeSelf());
    EXPECT_FALSE(row.label->gameObject().activeSelf());
    EXPECT_EQ(row.highlightedLabel->text, "11");
    EXPECT_TRUE(game->columnNumbers[3]->label->gameObject().activeSelf()) << "4 is plain";
}

// The bar's 3 lands at (1, 0) and its 2 at (1, 1), so row 0 makes 7 + 3 and row 1 makes 8 + 2. The
// lines share no brick and become two merges, played in the order of the figure's bricks.
TEST_F(GameController_Make10Test, VerticalBarCompletingTwoRowsMergesTheFirstBricksRowFirst) {
    StartGame();
    SetBoard(BoardPicture({{0, 0, 0, 0, 0, 0},
                           {0, 0, 0, 0, 0, 0},
                           {0, 0, 0, 0, 0, 0},
                           {0, 0, 0, 0, 0, 0},
                           {8, 0, 0, 0, 0, 0},
                           {7, 0, 0, 0, 0, 0}}));
    // Turned a quarter, the bar's first brick (3) is the lower one.
    OnlySlot0(kBar2, 90, {3, 2});
    // The gain is 4, two bricks and two merges, and it is checked both right after the drop and
    // after settling, to show that playing the merges does not credit them again.
    const int score = State().Score();
    const int coins = Coins();
    DropOn(0, {1, 0});
    // The turn's end is stored at once, with both coins.
    EXPECT_EQ(State().Score() - score, 4);
    EXPECT_EQ(Coins() - coins, 2);
    // Stops at the first frame in which the 7 has left the board, which is between the two merges;
    // the limit covers the case that it never leaves.
    for (int frame = 0; frame < 300 && Board().at(0, 0) != 0; ++frame) Frames(1);
    EXPECT_EQ(Board(), BoardPicture({{0, 0, 0, 0, 0, 0},
                                     {0, 0, 0, 0, 0, 0},
                                     {0, 0, 0, 0, 0, 0},
                                     {0, 0, 0, 0, 0, 0},
                                     {8, 2, 0, 0, 0, 0},
                                     {0, 0, 0, 0, 0, 0}}))
        << "row 0 went first; row 1 waits for the next look";
    // Lets the second merge play. By then the record has nothing left to change, only the screen
    // catches up.
    Settle();
    EXPECT_EQ(Board(), kEmpty);
    EXPECT_EQ(State().Score() - score, 4);
    EXPECT_EQ(Coins() - coins, 2);
}

// A drop must be checked in full before anything is saved. If the undo point were taken first, a
// refused drop would give the player a step back that changes nothing.
TEST_F(GameController_Make10Test, RefusedDropLeavesNoUndoPointAndTheRecordUntouched) {
    StartGame();
    SetBoard(BoardPicture({{0, 0, 0, 0, 0, 0},
                           {0, 0, 0, 0, 0, 0},
                           {0, 0, 0, 0, 0, 0},
                           {0, 0, 0, 0, 0, 0},
                           {0, 0, 0, 0, 0, 0},
                           {0, 0, 0, 0, 0, 5}}));
    // Unturned, the bar lies flat: dropped at (5, 0) it would need (5, 0), which holds the 5, and
    // (6, 0), which is outside the six columns.
    Deal(0, kBar2, 0, {1, 2});
    // The stored value is kept whole and compared at the end, so any rewrite that changed a member
    // of the record would show.
    const auto stored = FreshProgress::Store().Get(Make10Scene::kGameId);
    DropOn(0, {5, 0});  // sticks out over the edge and onto the 5
    Settle();
    EXPECT_EQ(Slot(0).bricks.size(), 2u);
    EXPECT_EQ(Slot(0).slotRect().anchoredPosition, Slot(0).cachedPosition()) << "back home";
    EXPECT_TRUE(State().FieldSaves().empty());
    EXPECT_EQ(FreshProgress::Store().Get(Make10Scene::kGameId), stored);
}

// Placing the last figure leaves three empty slots for a moment. The new set has to be dealt
// before asking whether any waiting figure fits, or that question would find none and end the
// game.
TEST_F(GameController_Make10Test, LastFigureDealsANewSetBeforeTheGameOverTest) {
    StartGame();
    SetBoard(kEmpty);
    OnlySlot0(kSingle, 0, {2});
    DropOn(0, {4, 4});
    Settle();
    for (int i = 0; i < SlotCount(); ++i) EXPECT_FALSE(Slot(i).bricks.empty()) << i;
    EXPECT_EQ(GameOverCount, 0) << "tested on the empty slots the game would be lost";
    EXPECT_EQ(State().GetFigures(), game->figures) << "the new set is stored";
}

// Cell (5, 5) is the only gap. The single fills it, row 5 and column 5 then make 6 like the other
// lines, so nothing merges and no room is left for the bar or the corner.
TEST_F(GameController_Make10Test, GameIsLostOnceWhenNoWaitingFigureFits) {
    StartGame();
    SetBoard(BoardPicture({{1, 1, 1, 1, 1, 0},
                           {1, 1, 1, 1, 1, 1},
                           {1, 1, 1, 1, 1, 1},
                           {1, 1, 1, 1, 1, 1},
                           {1, 1, 1, 1, 1, 1},
                           {1, 1, 1, 1, 1, 1}}));
    Deal(0, kSingle, 0, {1});
    Deal(1, kBar2, 0, {1, 1});
    Deal(2, kCorner, 0, {1, 1, 1});
    DropOn(0, {5, 5});
    Settle();
    // Exactly one report is expected although frames go on running afterwards; a test repeated
    // later in the chain would raise the count.
    EXPECT_EQ(GameOverCount, 1);
    EXPECT_TRUE(State().IsGameOver());
    EXPECT_EQ(game->field.at(5, 5)->Number(), 1);
}

TEST_F(GameController_Make10Test, StoredGameResumesWithTheSameNumbersPlacesAndTurns) {
    StartGame();
    SetBoard(BoardPicture({{0, 0, 0, 0, 0, 0},
                           {0, 0, 0, 0, 0, 0},
                           {0, 0, 2, 0, 0, 0},
                           {0, 0, 0, 0, 0, 0},
                           {0, 9, 0, 0, 0, 0},
                           {4, 0, 0, 0, 0, 1}}));
    // Turned figures and a used slot are mixed on purpose: each slot has to come back with its own
    // shape, turn and numbers, without shifting into the gap.
    Deal(0, kCorner, 270, {3, 1, 5});
    Use(1);
    Deal(2, kBar3, 90, {1, 2, 6});
    State().SetScore(17);
    // The score was set directly on the state, so the record has to be written here for the
    // restart to find it.
    game->SaveGame();
    const Grid<int> board = Board();
    std::vector<Vec2> places;
    // Positions are copied before the game closes, because the bricks are destroyed with it.
    for (const auto& brick : Slot(0).bricks) places.push_back(brick->rectTransform().position());
    CloseGame();

    // After this the next start has to rely on what was stored and not on the record the closed
    // game was using.
    FreshProgress::Restart();
    StartGame();
    EXPECT_EQ(Board(), board);
    EXPECT_EQ(State().Score(), 17);
    // The used slot keeps its place in the list as -1, so the indices still match the slots.
    EXPECT_EQ(game->figures, (std::vector<std::int32_t>{kCorner, -1, kBar3}));
    EXPECT_EQ(Numbers(0), (std::vector<int>{3, 1, 5}));
    EXPECT_TRUE(Slot(1).bricks.empty());
    EXPECT_EQ(Numbers(2), (std::vector<int>{1, 2, 6}));
    EXPECT_FLOAT_EQ(Slot(0).slotRect().localRotation, 270);
    EXPECT_FLOAT_EQ(Slot(2).slotRect().localRotation, 90);
    ASSERT_EQ(Slot(0).bricks.size(), places.size());
    // World positions catch a turn that was stored but not applied to the bricks, or applied
    // twice, which the numbers and angles alone would miss.
    for (std::size_t i = 0; i < places.size(); ++i)
        EXPECT_NEAR(Vec2::Distance(Slot(0).bricks[i]->rectTransform().position(), places[i]), 0,
                    0.01f)
            << "brick " << i;
    EXPECT_EQ(RowCounters(), RowSums());
    EXPECT_EQ(ColumnCounters(), ColumnSums());
}

// The undo point has to hold the state before the placement, not before the merge. The drop makes
// 3 + 4 + 3 = 10 and raises the score to 22; undo goes back to 20 with the 3 in its slot again.
TEST_F(GameController_Make10Test, UndoAfterAMergingPlacementBringsBoardFigureAndScoreBack) {
    StartGame();
    const Grid<int> before = BoardPicture({{0, 0, 0, 0, 0, 0},
                                           {0, 0, 0, 0, 0, 0},
                                           {0, 0, 0, 0, 0, 0},
                                           {0, 0, 0, 0, 0, 0},
                                           {0, 0, 0, 0, 0, 0},
                                           {3, 0, 4, 0, 0, 0}});
    SetBoard(before);
    Deal(0, kSingle, 0, {3});
    Deal(1, kBar2, 90, {2, 5});
    // Leaves one slot empty so that undo is also shown to bring back a used slot as used and not
    // to fill it.
    Use(2);
    State().SetScore(20);
    game->SaveGame();
    const int coins = Coins();
    DropOn(0, {3, 0});
    Settle();
    ASSERT_EQ(Board(), kEmpty);
    ASSERT_EQ(Coins(), coins + 1);

    // The optional tells the two outcomes apart: true means the booster did its work and is used
    // up, no value means that nothing happened and it stays armed.
    EXPECT_EQ(UseBooster(BoosterType::Undo, nullptr), std::optional<bool>(true));
    // A frame has to pass before objects are counted, so that bricks replaced by the undo are no
    // longer on the board.
    Frames(1);
    EXPECT_EQ(Board(), before);
    EXPECT_EQ(BrickObjectsOnBoard(), 2);
    EXPECT_EQ(State().Score(), 20);
    EXPECT_EQ(Coins(), coins + 1) << "coins won are kept";
    EXPECT_EQ(Numbers(0), (std::vector<int>{3}));
    EXPECT_EQ(Numbers(1), (std::vector<int>{2, 5}));
    EXPECT_FLOAT_EQ(Slot(1).slotRect().localRotation, 90);
    EXPECT_TRUE(Slot(2).bricks.empty());
    EXPECT_EQ(RowCounters()[0], 7);
    // An undo point has a part in each of the two lists, and both have to be taken off together,
    // or a later undo would pair a board with the wrong figures.
    EXPECT_TRUE(State().FieldSaves().empty());
    EXPECT_TRUE(State().Saves().empty());
}

// Starts from a game without any placement, so both lists are empty. Reporting the booster as used
// here would cost the player one for nothing.
TEST_F(GameController_Make10Test, UndoWithoutAnUndoPointLeavesTheGameAndIsNotUsedUp) {
    StartGame();
    SetBoard(BoardPicture({{0, 0, 0, 0, 0, 0},
                           {0, 0, 0, 0, 0, 0},
                           {0, 0, 0, 0, 0, 0},
                           {0, 0, 0, 0, 0, 0},
                           {0, 0, 0, 0, 0, 0},
                           {3, 0, 4, 0, 0, 0}}));
    const Grid<int> board = Board();
    const std::vector<int> numbers = Numbers(0);
    ASSERT_TRUE(State().FieldSaves().empty());
    // Nothing to step back to: the booster reports nothing and stays armed.
    EXPECT_EQ(UseBooster(BoosterType::Undo, nullptr), std::nullopt);
    Frames(1);
    EXPECT_EQ(Board(), board);
    EXPECT_EQ(BrickObjectsOnBoard(), 2);
    EXPECT_EQ(Numbers(0), numbers);
}

// Removing a figure empties its slot just as a drop does, so it needs the same deal when no other
// figure waits; otherwise the player would be left with nothing to place.
TEST_F(GameController_Make10Test, RemovingTheLastWaitingFigureDealsANewSet) {
    StartGame();
    SetBoard(kEmpty);
    OnlySlot0(kSquare, 0, {1, 2, 3, 4});
    EXPECT_EQ(UseBooster(BoosterType::RemoveFigure, &Slot(0)), std::optional<bool>(true));
    Settle();
    for (int i = 0; i < SlotCount(); ++i) EXPECT_FALSE(Slot(i).bricks.empty()) << i;
    EXPECT_EQ(State().GetFigures(), game->figures);
    // One entry in each list, so the deal that follows the removal does not add an undo point of
    // its own.
    EXPECT_EQ(State().FieldSaves().size(), 1u) << "the removal can be undone";
    EXPECT_EQ(State().Saves().size(), 1u);
}

// Merging is not tied to drops: whatever takes a brick away can bring a line down to ten. Here row
// 0 holds 1 + 4 + 6 = 11, and without the 1 it makes 10; the 5 in row 1 must stay.
TEST_F(GameController_Make10Test, BoosterOrLastChanceLeavingALineAtTenMergesIt) {
    const Grid<int> eleven = BoardPicture({{0, 0, 0, 0, 0, 0},
                                           {0, 0, 0, 0, 0, 0},
                                           {0, 0, 0, 0, 0, 0},
                                           {0, 0, 0, 0, 0, 0},
                                           {0, 0, 0, 0, 0, 5},
                                           {1, 4, 6, 0, 0, 0}});
    const Grid<int> after = BoardPicture({{0, 0, 0, 0, 0, 0},
                                          {0, 0, 0, 0, 0, 0},
                                          {0, 0, 0, 0, 0, 0},
                                          {0, 0, 0, 0, 0, 0},
                                          {0, 0, 0, 0, 0, 5},
                                          {0, 0, 0, 0, 0, 0}});
    StartGame();
    {
        SCOPED_TRACE("ClearBrick");
        SetBoard(eleven);
        const int coins = Coins();
        EXPECT_EQ(UseBooster(BoosterType::ClearBrick, game->field.at(0, 0).Get()),
                  std::optional<bool>(true));
        Settle();
        EXPECT_EQ(Board(), after);
        EXPECT_EQ(Coins(), coins + 1);
        EXPECT_EQ(RowCounters()[0], 0);
        // Index 31 is 5 * 6 + 1, the 5 in cell (5, 1), and index 0 is cell (0, 0), where the
        // cleared 1 stood.
        EXPECT_EQ(State().GetField()[31], 5) << "stored when the chain ends";
        EXPECT_EQ(State().GetField()[0], 0);
    }
    {
        SCOPED_TRACE("LastChance");
        // The first part emptied row 0, so the board is set again; coins are read anew for the
        // same reason.
        SetBoard(eleven);
        // A last chance is taken on a lost game, so the record is first marked as lost and stored;
        // the call has to lift that mark.
        State().SetIsGameOver(true);
        State().SaveGameState();
        const int coins = Coins();
        game->LastChance(LastChance{LastChanceType::Numbers, 1, 1});
        Settle();
        EXPECT_EQ(Board(), after);
        EXPECT_EQ(Coins(), coins + 1);
        EXPECT_FALSE(State().IsGameOver());
        EXPECT_TRUE(State().FieldSaves().empty()) << "a last chance drops the undo points";
        EXPECT_EQ(GameOverCount, 0) << "no game-over test follows";
    }
}

// Lines are looked at only once all cells of the blast are empty. Looking after each cleared cell
// would merge column 1 and pay a second coin.
TEST_F(GameController_Make10Test, ExplosionMergesOnlyWhatStillMakesTenOnceTheBlastHasLanded) {
    StartGame();
    // Blasting (1, 3) first takes the 1 out of column 1 (leaving 4 and 6, ten for a
    // moment), then its neighbours, the 4 among them: column 1 ends at 6 and stays.
    // Row 4 loses its 1 to the blast and makes ten afterwards.
    SetBoard(BoardPicture({{0, 0, 0, 0, 0, 0},
                           {0, 0, 1, 4, 6, 0},
                           {0, 1, 0, 0, 0, 0},
                           {0, 4, 0, 0, 0, 0},
                           {0, 6, 0, 0, 0, 0},
                           {0, 0, 0, 0, 0, 0}}));
    const int score = State().Score();
    const int coins = Coins();
    ASSERT_EQ(UseBooster(BoosterType::Explosion, game->field.at(1, 3).Get()),
              std::optional<bool>(true));
    Settle();
    EXPECT_EQ(Board(), BoardPicture({{0, 0, 0, 0, 0, 0},
                                     {0, 0, 0, 0, 0, 0},
                                     {0, 0, 0, 0, 0, 0},
                                     {0, 0, 0, 0, 0, 0},
                                     {0, 6, 0, 0, 0, 0},
                                     {0, 0, 0, 0, 0, 0}}));
    // A merge target shows the maximum number, so a brick still reading 6 proves that this one was
    // never turned into a target.
    EXPECT_EQ(game->field.at(1, 1)->Number(), 6) << "not shown as a merged ten";
    // No brick was placed, so the single point comes from the merge of 4 + 6 in row 4.
    EXPECT_EQ(State().Score() - score, 1) << "row 4 merged, column 1 did not";
    EXPECT_EQ(Coins() - coins, 1);
    EXPECT_EQ(BrickObjectsOnBoard(), 1);
    EXPECT_EQ(ColumnCounters(), ColumnSums());
    EXPECT_EQ(quiet.Errors(), std::vector<std::string>{});
}

// The model already holds the turn's end while the screen still plays it. Input taken in between
// would act on bricks that are about to go, so drops and booster taps are refused until the chain
// is over.
TEST_F(GameController_Make10Test, WhileAChainRunsADropGlidesHomeAndABoosterTapWaits) {
    StartGame();
    SetBoard(BoardPicture({{0, 0, 0, 0, 0, 0},
                           {0, 0, 0, 0, 0, 0},
                           {0, 0, 0, 0, 0, 0},
                           {0, 0, 0, 0, 0, 0},
                           {0, 0, 0, 0, 0, 5},
                           {3, 0, 4, 0, 0, 0}}));
    Deal(0, kSingle, 0, {3});
    Deal(1, kSingle, 0, {2});
    Deal(2, kSingle, 0, {1});
    DropOn(0, {3, 0});
    ASSERT_TRUE(game->IsChainRunning());
    // The running drop has saved its own undo point already, so the refused one is checked against
    // this count and not against zero.
    const std::size_t saves = State().FieldSaves().size();

    // Dropped mid-chain on a free cell: refused.
    DropOn(1, {0, 4});
    EXPECT_EQ(Slot(1).bricks.size(), 1u);
    EXPECT_FALSE(game->field.at(0, 4));
    EXPECT_EQ(State().FieldSaves().size(), saves) << "no undo point";
    // A booster tap mid-chain: nothing happens and the booster stays armed.
    EXPECT_EQ(UseBooster(BoosterType::ClearBrick, game->field.at(5, 1).Get()), std::nullopt);
    // The selection survives the refused tap, so the player can tap again once the chain is over.
    EXPECT_TRUE(game->isBoosterSelected);
    EXPECT_TRUE(game->field.at(5, 1));
    // Puts the still armed booster away, so that the last drop of the test is an ordinary one.
    game->HighlightBoosterTarget(BoosterType::ClearBrick, false);

    Settle();
    EXPECT_FALSE(game->IsChainRunning());
    EXPECT_EQ(game->field.at(5, 1)->Number(), 5);
    EXPECT_EQ(RowCounters()[0], 0);
    // Once it is over the same drop lands.
    DropOn(1, {0, 4});
    EXPECT_EQ(game->field.at(0, 4)->Number(), 2);
}

// An explosion leaves no line at ten here, yet the game counts as busy while its effect plays. The
// 2 at (4, 2) is blasted and the row's 3 + 4 waits for the second, accepted drop.
TEST_F(GameController_Make10Test, ADropWhileAnExplosionPlaysWaitsForItsEnd) {
    StartGame();
    SetBoard(BoardPicture({{0, 0, 0, 0, 0, 0},
                           {0, 0, 0, 0, 0, 0},
                           {0, 0, 0, 0, 0, 0},
                           {0, 0, 0, 0, 2, 0},
                           {0, 0, 0, 0, 0, 0},
                           {3, 0, 4, 0, 0, 0}}));
    OnlySlot0(kSingle, 0, {3});
    // Read before the blast, so the single coin at the end covers the blast, the refused drop and
    // the accepted one together.
    const int coins = Coins();
    ASSERT_EQ(UseBooster(BoosterType::Explosion, game->field.at(4, 2).Get()),
              std::optional<bool>(true));
    // The blast's effect is part of its plan: a drop meanwhile glides home.
    DropOn(0, {3, 0});
    EXPECT_FALSE(Slot(0).bricks.empty());
    Settle();
    DropOn(0, {3, 0});
    ASSERT_TRUE(game->IsChainRunning());
    Settle();
    EXPECT_EQ(Board(), kEmpty);
    EXPECT_EQ(Coins() - coins, 1) << "the row merged once";
    EXPECT_EQ(BrickObjectsOnBoard(), 0);
    EXPECT_FALSE(game->IsChainRunning());
}

// A stored record that must not be resumed. Two kinds exist: one of a finished game, which is
// simply replaced, and one that breaks a rule of the format, which is also set aside and reported.
struct DamagedRecord {
    const char* what;
    // Raw JSON members without a leading comma or closing brace, since the test adds both around
    // them.
    std::string members;  // after the field
    bool kept;            // set aside under the damaged key, with an error
};

void PrintTo(const DamagedRecord& damaged, std::ostream* os) {
    *os << damaged.what;
}

class Make10DamagedTest : public test::Make10Fixture,
                          public ::testing::WithParamInterface<DamagedRecord> {};

TEST_P(Make10DamagedTest, UnresumableRecordGivesANewGameOnAnEmptyBoard) {
    std::string field;
    // The pattern puts a 3 at each fourth index, nine in all, so there are bricks to clear away if
    // the board was restored before the record was turned down.
    for (int i = 0; i < 36; ++i) field += std::string(i ? "," : "") + (i % 4 == 0 ? "3" : "0");
    // Adds a 37th value, one more than the board has cells; the other cases keep a sound field so
    // that only their own members are at fault.
    if (std::string(GetParam().what) == "WrongLength") field += ",1";
    const std::string text = std::string(R"({"score":12,"topScore":40,"field":[)") + field + "]," +
                             GetParam().members + "}";
    FreshProgress::Store().SetString(Make10Scene::kGameId, text);
    // Has to come after the text is in the store, so that the game started next reads it.
    FreshProgress::Restart();
    StartGame();
    Frames(1);
    EXPECT_EQ(Board(), Grid<int>(6, 6));
    EXPECT_EQ(BrickObjectsOnBoard(), 0) << "the restored bricks are gone";
    EXPECT_EQ(ColumnCounters(), std::vector<int>(6, 0));
    EXPECT_EQ(RowCounters(), std::vector<int>(6, 0));
    // The record's score of 12 goes with the game it belonged to, while its best score of 40 is
    // carried into the new game, even from a damaged record.
    EXPECT_EQ(State().Score(), 0);
    EXPECT_EQ(State().TopScore(), 40);
    for (int i = 0; i < SlotCount(); ++i) EXPECT_FALSE(Slot(i).bricks.empty());
    // The damaged text is kept under a key of its own, because the new game writes its record
    // under the usual one.
    const auto kept = FreshProgress::Store().Get(std::string(Make10Scene::kGameId) + ".damaged");
    if (GetParam().kept) {
        ASSERT_TRUE(kept);
        // Compared as text and not as parsed values: the copy has to be exactly what was stored.
        EXPECT_EQ(std::get<std::string>(*kept), text);
        ASSERT_EQ(quiet.Errors().size(), 1u);
        EXPECT_NE(quiet.Errors()[0].find("cannot be resumed"), std::string::npos);
    } else {
        EXPECT_FALSE(kept);
        EXPECT_TRUE(quiet.Errors().empty());
    }
    quiet.Clear();
}

// Fits figures 0, 1 and -1: one number for the single, two for the bar and an empty list for the
// used slot. Cases that reuse it are therefore wrong only in the members they write themselves.
constexpr const char* kFine = R"("figureStates":[{"State":[1]},{"State":[1,2]},{"State":[]}])";

// Apart from the lost game, each record breaks one rule: 36 cells, three slots, numbers for the
// figures, a turn for each slot, a shape from 0 to 4, quarter turns only, and numbers above zero.
// A new rule for resuming needs a case here.
INSTANTIATE_TEST_SUITE_P(
    Records, Make10DamagedTest,
    ::testing::Values(
        DamagedRecord{"Lost",
                      std::string(R"("isGameOver":true,"figures":[0,1,-1],)") +
                          R"("figureRotations":[0,0,0],)" + kFine,
                      false},
        DamagedRecord{"WrongLength",
                      std::string(R"("figures":[0,1,-1],"figureRotations":[0,0,0],)") + kFine,
                      true},
        DamagedRecord{"TwoSlots",
                      R"("figures":[0,1],"figureRotations":[0,0],)"
                      R"("figureStates":[{"State":[1]},{"State":[1,2]}])",
                      true},
        DamagedRecord{"StatesMissing", R"("figures":[0,1,-1],"figureRotations":[0,0,0])", true},
        DamagedRecord{"TurnsShort",
                      std::string(R"("figures":[0,1,-1],"figureRotations":[0],)") + kFine, true},
        DamagedRecord{"UnknownShape",
                      std::string(R"("figures":[0,5,-1],"figureRotations":[0,0,0],)") + kFine,
                      true},
        DamagedRecord{"OddTurn",
                      std::string(R"("figures":[0,1,-1],"figureRotations":[0,45,0],)") + kFine,
                      true},
        DamagedRecord{"NumberZero",
                      R"("figures":[0,1,-1],"figureRotations":[0,0,0],)"
                      R"("figureStates":[{"State":[0]},{"State":[1,2]},{"State":[]}])",
                      true}),
    [](const auto& info) { return std::string(info.param.what); });

// The record is sound, so it must be resumed, but with three used slots the player could not move.
// The deal has to follow the resume and be stored, or another restart would meet the same empty
// slots.
TEST_F(GameController_Make10Test, ResumedRecordWithEverySlotUsedDealsANewSet) {
    FreshProgress::Store().SetString(
        Make10Scene::kGameId,
        std::string(R"({"score":5,"field":[3)") +
            [] {
                // Fills the field up to 36 values after the leading 3, which is cell (0, 0).
                std::string rest;
                for (int i = 1; i < 36; ++i) rest += ",0";
                return rest;
            }() +
            R"(],"isGameOver":false,"figures":[-1,-1,-1],"figureRotations":[0,0,0],)"
            R"("figureStates":[{"State":[]},{"State":[]},{"State":[]}]})");
    FreshProgress::Restart();
    StartGame();
    for (int i = 0; i < SlotCount(); ++i) EXPECT_FALSE(Slot(i).bricks.empty()) << i;
    EXPECT_EQ(State().Score(), 5) << "resumed, not restarted";
    EXPECT_EQ(game->field.at(0, 0)->Number(), 3);
    EXPECT_EQ(State().GetFigures(), game->figures) << "the deal is stored";
    EXPECT_EQ(GameOverCount, 0);
}

TEST_F(GameController_Make10Test, ResumingATurnCutShortMidChainFinishesIt) {
    // Stored between two merges: a line still at ten, or a board where nothing fits
    // that the game-over test never saw.
    struct Case {
        const char* what;
        std::vector<int> field;
        int merges;
        // Both the number of game-over reports expected and, as 1 or 0, whether the record ends up
        // marked as lost.
        int lost;
    };
    std::vector<int> lineAtTen(36, 0);
    // The factor is the column and 6 the column's height, so these are cells (0, 0), (2, 0) and
    // (3, 0) of the bottom row: 3 + 4 + 3 = 10.
    lineAtTen[0 * 6] = 3;
    lineAtTen[2 * 6] = 4;
    lineAtTen[3 * 6] = 3;
    // All lines make 6, so nothing merges, and no cell is free for the waiting bar of two.
    const std::vector<int> full(36, 1);
    for (const Case& c : {Case{"LineAtTen", lineAtTen, 1, 0}, Case{"NothingFits", full, 0, 1}}) {
        SCOPED_TRACE(c.what);
        std::string field;
        for (const int v : c.field) field += (field.empty() ? "" : ",") + std::to_string(v);
        FreshProgress::Store().SetString(
            Make10Scene::kGameId,
            R"({"score":5,"field":[)" + field +
                R"(],"isGameOver":false,"figures":[1,-1,-1],"figureRotations":[0,0,0],)"
                R"("figureStates":[{"State":[1,2]},{"State":[]},{"State":[]}]})");
        FreshProgress::Restart();
        // Read after the restart and before the start, as resuming may pay the coin for the
        // unfinished merge straight away.
        const int coins = Coins();
        StartGame();
        Settle();
        // Nothing is placed, so only merges score: 6 for the line at ten and an unchanged 5 for
        // the full board.
        EXPECT_EQ(State().Score(), 5 + c.merges);
        EXPECT_EQ(Coins() - coins, c.merges);
        EXPECT_EQ(GameOverCount, c.lost);
        EXPECT_EQ(State().IsGameOver(), c.lost == 1);
        EXPECT_EQ(Numbers(0), (std::vector<int>{1, 2})) << "the waiting figure is kept";
        CloseGame();
    }
}

// Because the drop stores the end of the turn, closing the game cuts off only what is shown. The
// player must neither lose the merges that had not played yet nor be paid twice for them.
TEST_F(GameController_Make10Test, AGameClosedAtAnyFrameOfItsChainResumesAtTheTurnsEnd) {
    // The column of 1, 3, 2 and the placed 4 merges and takes the row's 1; the row of 4
    // and 6 merges after the pause: two merges over about a second.
    const Grid<int> board = BoardPicture({{0, 0, 0, 0, 0, 0},
                                          {0, 0, 0, 0, 0, 0},
                                          {0, 0, 0, 0, 0, 0},
                                          {2, 0, 0, 0, 0, 0},
                                          {3, 0, 0, 0, 0, 0},
                                          {1, 4, 6, 0, 0, 0}});
    // The waits run from the moment of the drop, before any frame has passed, through both merges
    // and the pause between them.
    for (const int frames : {0, 1, 10, 30, 50, 70}) {
        SCOPED_TRACE(std::to_string(frames) + " frames");
        FreshProgress::Restart();
        StartGame();
        SetBoard(board);
        Deal(0, kSingle, 0, {4});
        // Keeps a figure waiting, so that the drop does not lead to a new deal and slot 0 can be
        // checked to be empty after the restart.
        Deal(1, kBar2, 0, {1, 2});
        Use(2);
        const int score = State().Score();
        const int coins = Coins();
        // A baseline is needed because progress is kept across the passes of this loop, and the
        // record may still carry points from the pass before.
        const std::size_t undoPoints = State().FieldSaves().size();
        DropOn(0, {0, 3});
        Frames(frames);
        CloseGame();

        FreshProgress::Restart();
        StartGame();
        // The record already holds the finished board, so the resume finds no line at ten and
        // starts no chain.
        EXPECT_FALSE(game->IsChainRunning()) << "nothing is left to play";
        EXPECT_EQ(Board(), kEmpty);
        // One placed brick and two merges give 3 points, and the merges give 2 coins, whichever
        // frame the game was closed at.
        EXPECT_EQ(State().Score(), score + 3);
        EXPECT_EQ(Coins(), coins + 2);
        EXPECT_TRUE(Slot(0).bricks.empty());
        EXPECT_EQ(Numbers(1), (std::vector<int>{1, 2}));
        // Undo points are part of the stored record, so the placement can still be taken back
        // after a restart.
        EXPECT_EQ(State().FieldSaves().size(), undoPoints + 1) << "the placement's undo point";
        CloseGame();
    }
}

TEST_F(GameController_Make10Test, StoredGiantNumbersAreKeptAsideAsDamaged) {
    // Cells hold 1 to 10: a record holding more is none the game could have left.
    std::string field = "2147483647,2147483647";
    // The two giants are cells (0, 0) and (0, 1), both in column 0; the zeros bring the field to
    // its full 36 values, so that its length is not what gets it turned down.
    for (int i = 2; i < 36; ++i) field += ",0";
    const std::string text =
        std::string(R"({"score":2147483647,"topScore":2147483647,"field":[)") + field +
        R"(],"isGameOver":false,"figures":[0,-1,-1],"figureRotations":[0,0,0],)"
        R"("figureStates":[{"State":[2]},{"State":[]},{"State":[]}]})";
    FreshProgress::Store().SetString(Make10Scene::kGameId, text);
    FreshProgress::Restart();
    StartGame();
    // The range is checked before the numbers are used: adding the two for the counter of column 0
    // would go past the largest 32-bit integer.
    EXPECT_EQ(Board(), Grid<int>(6, 6));
    EXPECT_EQ(ColumnCounters(), std::vector<int>(6, 0));
    EXPECT_EQ(State().Score(), 0);
    // Only cells are limited to 10. A best score at the top of the integer range is a value like
    // any other and must survive the rejected board.
    EXPECT_EQ(State().TopScore(), 2147483647) << "the best score reads";
    EXPECT_EQ(FreshProgress::Store().GetString(std::string(Make10Scene::kGameId) + ".damaged"),
              text);
    ASSERT_EQ(quiet.Errors().size(), 1u);
    // The message names the first bad cell with its value and the allowed range, which is all
    // there is to go by when such a record turns up.
    EXPECT_NE(quiet.Errors()[0].find("field[0] is 2147483647, not 0 to 10"), std::string::npos)
        << quiet.Errors()[0];
    quiet.Clear();
}

}  // namespace
}  // namespace brickyard

/*
 * Plays a brick-merging board one situation at a time: single turns, new games, losses, last
 * chances and resumed records. A test opens a board with OpenOn or Open, acts on it inside
 * InFrame, then steps the scene with Frames or lets it come to rest with Settle before comparing
 * the numbers, the score, the undo points and the stored record. Boards are drawn with the top row
 * first, while coordinates count from the bottom-left, so {0, 0} is the first number of the last
 * row. isAnimating is both the sign of a running turn and the lock that stays on once a game is
 * lost. Table-driven tests give each case its own FreshProgress and close the board before it goes
 * out of scope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>

#include "framework/LastChance.h"
#include "framework/StoredRecord.h"
#include "games/get11/Get11Rules.h"
#include "platform/Random.h"
#include "support/Get11Fixture.h"

namespace brickyard {
namespace {

using test::BoardPicture;

// Adds two board checks to the shared fixture. Both use EXPECT rather than ASSERT, so a failing
// case reports every wrong cell and the remaining cases still run; `name` tells which case failed.
class Get11Test : public test::Get11Fixture {
protected:
    // Whether the cells that hold a number in `expected` hold it on the board, and every
    // other cell a new brick from 1 to `newMax`.
    void ExpectBoard(const Grid<int>& expected, int newMax, const char* name = "") {
        const Grid<int> board = Numbers();
        for (std::int32_t x = 0; x < board.Width(); ++x) {
            for (std::int32_t y = 0; y < board.Height(); ++y) {
                // New bricks are random, so a 0 in the picture asks for a range instead of a
                // number. An unfilled cell reads as 0 and fails the lower bound of 1, so this also
                // proves that the refill took place.
                if (expected.at(x, y) != 0) {
                    EXPECT_EQ(board.at(x, y), expected.at(x, y))
                        << name << " at (" << x << ", " << y << ")";
                } else {
                    EXPECT_GE(board.at(x, y), 1) << name << " at (" << x << ", " << y << ")";
                    EXPECT_LE(board.at(x, y), newMax) << name << " at (" << x << ", " << y << ")";
                }
            }
        }
    }
    // The board is still, whole, on screen and stored as it is.
    void ExpectStill(const char* name = "") {
        const Grid<int> board = Numbers();
        // The three checks catch different faults: a cell left without a brick, a brick too many
        // or too few on screen although the grid looks full, and a record that lags behind the
        // board.
        EXPECT_EQ(Count(board, 0), 0) << name;
        EXPECT_EQ(BricksOnScreen(), board.Width() * board.Height()) << name;
        EXPECT_EQ(StoredField(), Flatten(board)) << name;
    }
};

// ---- turns ----

TEST_F(Get11Test, TheLOfThreeTwosMergesIntoAThreeAndTheColumnsFallAndRefill) {
    const Grid<int> board = BoardPicture({
        {1, 4, 1},
        {3, 1, 4},
        {2, 4, 3},
        {2, 2, 1},
    });
    OpenOn(board, 10);
    // The tap hits the bottom-left 2. Its group is (0, 0), (1, 0) and (0, 1), so column 0 loses
    // one cell above the merged brick and column 1 loses its bottom cell.
    InFrame([&] { Tap({0, 0}); });
    EXPECT_TRUE(game->isAnimating);
    Settle();
    // The tapped corner becomes a 3; the bricks above the two emptied cells fall one row;
    // the two cells left at the top of those columns get new bricks of 1 to 3.
    ExpectBoard(BoardPicture({
                    {0, 0, 1},
                    {1, 4, 4},
                    {3, 1, 3},
                    {3, 4, 1},
                }),
                3);
    // A merge adds the new number, not the size of the group: 10 + 3 = 13. Here both happen to be
    // 3, but the row of five 2s in the next test also scores 3.
    EXPECT_EQ(game->gameState->Score(), 13);
    EXPECT_EQ(game->gameState->TopScore(), 13);
    // An ASSERT, because back() on an empty list is undefined. The single undo point must hold the
    // state before the tap: the untouched board and the score of 10, not 13.
    ASSERT_EQ(game->gameState->FieldSaves().size(), 1u);
    EXPECT_EQ(game->gameState->FieldSaves().back().field, Flatten(board));
    EXPECT_EQ(game->gameState->FieldSaves().back().score, 10);
    EXPECT_EQ(audio->lastClip, "Merging");
    EXPECT_FALSE(game->isAnimating);
    ExpectStill();
}

TEST_F(Get11Test, AGroupSlidesInLockStepFarthestFirstAndArrivesTogether) {
    OpenOn(BoardPicture({
        {1, 3, 1, 3, 1},
        {2, 2, 2, 2, 2},
    }));
    // Refs are kept because the bricks are destroyed during the turn; the loop below asks each Ref
    // whether its brick still exists. Index i stands for the brick in column i + 1, so index 3 is
    // the farthest from the tapped cell.
    std::vector<Ref<NumberedBrick>> sliding;
    for (std::int32_t x = 1; x < 5; ++x) sliding.push_back(game->field.at(x, 0));
    std::vector<Vec2> starts;
    for (const auto& brick : sliding) starts.push_back(brick->rectTransform().anchoredPosition);
    const Vec2 target = game->field.at(0, 0)->rectTransform().anchoredPosition;
    // -1 means "not seen yet". Frame numbers are the loop index, with 0 being the state right
    // after the tap.
    std::vector<int> movedAt(4, -1), goneAt(4, -1);
    std::vector<Vec2> last(4);
    InFrame([&] { Tap({0, 0}); });
    for (int frame = 0; frame < 200; ++frame) {
        for (std::size_t i = 0; i < sliding.size(); ++i) {
            const NumberedBrick* brick = sliding[i].Get();
            if (!brick || brick->IsDestroyed()) {
                if (goneAt[i] < 0) goneAt[i] = frame;
                continue;
            }
            // Overwritten on each pass while the brick lives, so it ends up as the last position
            // seen before the brick vanished.
            last[i] = brick->rectTransform().anchoredPosition;
            if (movedAt[i] < 0 && last[i] != starts[i]) movedAt[i] = frame;
        }
        Frames(1);
    }
    // The brick four cells away leaves first, then three, two and one cells away.
    EXPECT_GE(movedAt[3], 0);
    // The check that movedAt[3] is at least 0 carries this chain: a farthest brick that never
    // moved would keep -1 and still be "less" than the others. With it, all four must have moved.
    EXPECT_LT(movedAt[3], movedAt[2]);
    EXPECT_LT(movedAt[2], movedAt[1]);
    EXPECT_LT(movedAt[1], movedAt[0]);
    // On the last cell they glide as one and vanish in the same frame.
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(last[i], last[0]) << i;
        EXPECT_EQ(goneAt[i], goneAt[0]) << i;
    }
    // The last sighting lies between the tapped cell and the start of its nearest neighbour. So
    // the group was on its final stretch, and the bricks are gone before a frame shows them
    // resting on the target.
    EXPECT_GT(last[0].x, target.x);
    EXPECT_LT(last[0].x, starts[0].x);
    // Needed beside the equality checks above, which would also hold if no brick had vanished and
    // all four values were still -1.
    EXPECT_GE(goneAt[0], 0);
    EXPECT_EQ(Numbers().at(0, 0), 3);
    EXPECT_EQ(game->gameState->Score(), 3);
}

TEST_F(Get11Test, NumbersKeepGrowingPastEleven) {
    OpenOn(BoardPicture({
               {11, 11, 14},
               {7, 12, 9},
           }),
           100);
    // Taps the 11 in the middle of the top row. It merges with the 11 on its left into a 12, and
    // the score goes from 100 to 112.
    InFrame([&] { Tap({1, 1}); });
    Settle();
    EXPECT_EQ(Numbers().at(1, 1), 12);
    // The colour index is one below the number, and it too goes on growing: 12 gives 11.
    EXPECT_EQ(game->field.at(1, 1)->ColorIndex(), 11);
    EXPECT_EQ(game->gameState->Score(), 112);
    EXPECT_EQ(gameOvers, 0);  // 12 beside 12: the game goes on
}

TEST_F(Get11Test, ALoneTapChangesNothingTakesNoUndoPointButStoresAndTests) {
    const struct {
        const char* name;
        Grid<int> board;
        bool lost;
    } cases[] = {
        {"a pair elsewhere", BoardPicture({{1, 2, 1}, {2, 3, 3}}), false},
        {"no pair left", BoardPicture({{1, 2, 1}, {2, 3, 2}}), true},
    };
    // The tapped cell {0, 1} is the top-left 1, whose neighbours are both 2s in either board, so
    // there is no group to merge.
    for (const auto& c : cases) {
        test::FreshProgress process;
        OpenOn(c.board, 5);
        // The tap stores the record (text equal to what the key holds is not rewritten);
        // a lost board is stored marked over.
        InFrame([&] { Tap({0, 1}); });
        Settle();
        EXPECT_EQ(Numbers(), c.board) << c.name;
        EXPECT_EQ(game->gameState->Score(), 5) << c.name;
        // An undo point here would make the player undo a tap that did nothing.
        EXPECT_TRUE(game->gameState->FieldSaves().empty()) << c.name;
        EXPECT_EQ(StoredField(), Flatten(c.board)) << c.name;
        EXPECT_EQ(Stored().at("isGameOver").get<bool>(), c.lost) << c.name;
        // The board without a pair must count as lost exactly once over opening and tapping
        // together.
        EXPECT_EQ(gameOvers, c.lost ? 1 : 0) << c.name;
        EXPECT_EQ(game->isAnimating, c.lost) << c.name;
        Close();
        // The counter belongs to the fixture and outlives the board, so it has to be cleared
        // before the next case.
        gameOvers = 0;
    }
}

TEST_F(Get11Test, TapsDuringATurnAreIgnored) {
    const Grid<int> board = BoardPicture({
        {1, 4, 1},
        {3, 1, 4},
        {2, 4, 3},
        {2, 2, 1},
    });
    OpenOn(board);
    InFrame([&] { Tap({0, 0}); });
    // Every frame of the turn, a tap on every brick there is, the dropping ones included.
    int frames = 0;
    // The taps must stop when isAnimating clears, since from then on a tap would start a turn of
    // its own. The limit of 300 frames keeps a turn that never ends from hanging the test.
    while (game->isAnimating && frames++ < 300) {
        InFrame([&] {
            // Walks the scene objects instead of the grid, so that bricks the grid does not list
            // are tapped as well. A child may be null or carry no NumberedBrick.
            for (const auto& child : game->fieldTransform->gameObject().Children()) {
                if (auto* brick = child ? child->GetComponent<NumberedBrick>() : nullptr)
                    TapBrick(*brick);
            }
        });
    }
    Settle();
    ExpectBoard(BoardPicture({
                    {0, 0, 1},
                    {1, 4, 4},
                    {3, 1, 3},
                    {3, 4, 1},
                }),
                3);
    // One merge into a 3 and one undo point: any further tap that got through and merged would
    // raise one or both.
    EXPECT_EQ(game->gameState->Score(), 3);
    EXPECT_EQ(game->gameState->FieldSaves().size(), 1u);
}

TEST_F(Get11Test, NewBricksDropInFromOneRowAboveTheTopKeepingTheirPlacesAndLandTogether) {
    // Column 0 loses two bricks, column 1 one: the lowest new brick, at (0, 1), starts one
    // row above the top row; the others start as far above their cells as it does.
    OpenOn(BoardPicture({
        {2, 4, 1},
        {2, 3, 4},
        {2, 2, 1},
    }));
    // The group is the whole of column 0 plus the bottom of column 1. The 3 stays at (0, 0), so
    // cells (0, 1), (0, 2) and (1, 2) need new bricks.
    InFrame([&] { Tap({0, 0}); });
    std::map<std::pair<int, int>, Ref<NumberedBrick>> spawned;
    int frame = 0;
    // Stops at the first frame that shows a brick away from its home in one of these cells. The
    // size check after the loop then demands that all three appear in that same frame, which the
    // position check relies on.
    for (; frame < 300 && spawned.empty(); ++frame) {
        Frames(1);
        for (const Coords c : {Coords{0, 1}, Coords{0, 2}, Coords{1, 2}}) {
            NumberedBrick* brick = game->field.at(c).Get();
            if (brick && brick->rectTransform().anchoredPosition !=
                             game->GetBrickPosition({float(c.x), float(c.y)}))
                spawned[{c.x, c.y}] = *brick;
        }
    }
    ASSERT_EQ(spawned.size(), 3u);
    // One frame of the glide has passed: each is that share of the way from its start.
    const float share = static_cast<float>(kStep) / Layout({3, 3}).moveDuration;
    for (const auto& [cell, brick] : spawned) {
        const Vec2 home = game->GetBrickPosition({float(cell.first), float(cell.second)});
        // The lowest new brick belongs in row 1 and starts in row 3, just above top row 2, a shift
        // of 2 rows that all share. So the bricks for row 2 start in row 4.
        const Vec2 start = game->GetBrickPosition({float(cell.first), float(cell.second + 2)});
        const Vec2 at = brick->rectTransform().anchoredPosition;
        EXPECT_NEAR(at.x, home.x, 1e-3f);
        // The glide is linear. If the share were 0.1, the brick for (0, 1) would be at row 3 - 0.1
        // * 2 = 2.8.
        EXPECT_NEAR(at.y, start.y + (home.y - start.y) * share, 1e-2f)
            << cell.first << ", " << cell.second;
    }
    EXPECT_TRUE(game->isAnimating);
    // They land in the same frame; the board takes taps once the first has landed.
    std::map<std::pair<int, int>, int> landedAt;
    // `frame` runs on from the loop above. The exact comparison works because a glide must end
    // precisely on the cell's position, and the count() test keeps the first frame in which that
    // is so.
    for (; frame < 400 && landedAt.size() < 3; ++frame) {
        Frames(1);
        for (const auto& [cell, brick] : spawned) {
            if (!landedAt.count(cell) &&
                brick->rectTransform().anchoredPosition ==
                    game->GetBrickPosition({float(cell.first), float(cell.second)}))
                landedAt[cell] = frame;
        }
    }
    ASSERT_EQ(landedAt.size(), 3u);
    EXPECT_EQ(landedAt[std::make_pair(0, 1)], landedAt[std::make_pair(0, 2)]);
    EXPECT_EQ(landedAt[std::make_pair(0, 1)], landedAt[std::make_pair(1, 2)]);
    Settle();
    EXPECT_FALSE(game->isAnimating);
}

TEST_F(Get11Test, ACoinIsWonByChancePerMerge) {
    // Chances of 0 and 1 take the luck out of the draw, so both outcomes can be checked exactly.
    for (const float chance : {0.0f, 1.0f}) {
        test::FreshProgress process;
        OpenOn(BoardPicture({{1, 3, 1}, {2, 2, 4}}), 0, chance);
        const int coins = UserProgress::Current().Coins();
        InFrame([&] { Tap({0, 0}); });
        int effects = 0;
        for (int i = 0; i < 200 && game->isAnimating; ++i) {
            Frames(1);
            // The effect is looked for beside the field, among the children of its parent, and in
            // every frame of the turn, as it may be gone by the end. The max makes `effects` a
            // flag that stays at 1 once an effect was seen, not a count.
            for (const auto& child : game->fieldTransform->parent()->gameObject().Children()) {
                effects = std::max(
                    effects, child && child->name().find("CoinVFX") != std::string::npos ? 1 : 0);
            }
        }
        Settle();
        EXPECT_EQ(UserProgress::Current().Coins(), coins + (chance > 0.0f ? 1 : 0)) << chance;
        EXPECT_EQ(effects, chance > 0.0f ? 1 : 0) << chance;
        Close();
    }
}

// ---- new numbers ----

TEST_F(Get11Test, ANewGameFillsEveryCellWithOneToThree) {
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        test::FreshProgress process;
        // Seeded before Open, because the opening itself draws the numbers; a failing seed can
        // then be replayed.
        Random::InitState(seed);
        Open(Layout({5, 5}));
        const Grid<int> board = Numbers();
        EXPECT_TRUE(InRange(board, 1, 3)) << seed;
        // The product is above 0 only if 1, 2 and 3 all occur among the 25 cells, so a fill that
        // leaves one of them out fails.
        EXPECT_GT(Count(board, 1) * Count(board, 2) * Count(board, 3), 0) << seed;
        EXPECT_EQ(game->gameState->Score(), 0);
        EXPECT_TRUE(game->gameState->FieldSaves().empty());
        ExpectStill();
        Close();
    }
}

// ---- loss and last chance ----

TEST_F(Get11Test, ATurnThatLeavesNoPairLosesTheGameOnce) {
    // The 6s merge into a 7 beside the 8 that falls and the 9; the new brick is at most 5
    // under a 10: no two neighbours match.
    OpenOn(BoardPicture({
        {8, 10, 8},
        {6, 6, 9},
    }));
    // The left 6 disappears, the 8 above it falls to (0, 0), and the new brick lands at (0, 1)
    // between the 10 and that 8.
    InFrame([&] { Tap({1, 0}); });
    Settle();
    EXPECT_EQ(gameOvers, 1);
    EXPECT_TRUE(game->gameState->IsGameOver());
    EXPECT_TRUE(Stored().at("isGameOver").get<bool>());
    EXPECT_TRUE(game->isAnimating);
    // Taken after the loss, so that the refused taps and the booster can be compared with the
    // exact board, random brick included.
    const Grid<int> lost = Numbers();
    ExpectBoard(BoardPicture({{0, 10, 8}, {8, 7, 9}}), 5);
    // The board takes no more taps, nor boosters.
    for (const Coords c : {Coords{0, 0}, Coords{1, 0}, Coords{2, 1}}) {
        InFrame([&] { Tap(c); });
    }
    const auto clear = Arm(BoosterType::ClearBrick);
    InFrame([&] { Tap({1, 1}); });
    Settle();
    EXPECT_EQ(Numbers(), lost);
    EXPECT_EQ(gameOvers, 1);
    // The armed booster must not be spent on a board that refuses it.
    EXPECT_EQ(Stock(*clear), 1);
}

TEST_F(Get11Test, EachLastChanceClearsFallsRefillsAndTestsAgain) {
    const Grid<int> board = BoardPicture({
        {2, 7, 2},
        {8, 1, 9},
        {1, 6, 3},
    });
    // The number limit matters to the Numbers type alone: with the default of 4, LinesHorizontal
    // still keeps the 2s, the 1 and the 3 outside its row.
    const auto offer = [](LastChanceType type, int maxNumber = 4) {
        LastChance chance;
        chance.LastChanceType = type;
        chance.MaxNumber = maxNumber;
        return chance;
    };
    // `cleared` is the board right after the clearing, before anything falls. `newMax` goes with
    // what is left: 3 when the largest survivor is a 3 or nothing survives, 5 when numbers such as
    // 7 or 9 remain.
    const struct {
        const char* name;
        LastChance chance;
        Grid<int> cleared;
        int newMax;
    } cases[] = {
        {"Numbers up to 3", offer(LastChanceType::Numbers, 3),
         BoardPicture({{0, 7, 0}, {8, 0, 9}, {0, 6, 0}}), 5},
        {"CrossLines", offer(LastChanceType::CrossLines),
         BoardPicture({{2, 0, 2}, {0, 0, 0}, {1, 0, 3}}), 3},
        {"LinesHorizontal", offer(LastChanceType::LinesHorizontal),
         BoardPicture({{2, 7, 2}, {0, 0, 0}, {1, 6, 3}}), 5},
        {"LinesVertical", offer(LastChanceType::LinesVertical),
         BoardPicture({{2, 0, 2}, {8, 0, 9}, {1, 0, 3}}), 5},
        {"Explosion", offer(LastChanceType::Explosion),
         BoardPicture({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}), 3},
    };
    for (const auto& c : cases) {
        test::FreshProgress process;
        OpenOn(board);
        InFrame([&] { Tap({1, 1}); });  // a lone tap on a board without pairs loses it
        Settle();
        ASSERT_EQ(gameOvers, 1) << c.name;
        game->gameState->SaveGameState();  // an undo point the last chance drops
        InFrame([&] { game->LastChance(c.chance); });
        Settle();
        // Fallen moves the survivors down and leaves the zeros on top, where the new bricks
        // belong. For CrossLines the rows become {0, 0, 0}, {2, 0, 2} and {1, 0, 3}.
        ExpectBoard(Get11Rules::Fallen(c.cleared), c.newMax, c.name);
        ExpectStill(c.name);
        EXPECT_TRUE(game->gameState->FieldSaves().empty()) << c.name;
        // The refilled board is tested again: lost once more only when it has no pair.
        const bool lostAgain = !Get11Rules::HasMerge(Numbers(), test::SquareNeighbours{{3, 3}});
        // The refill is random and may or may not bring a pair, so the expected outcome is worked
        // out from the actual board. The count includes the first loss.
        EXPECT_EQ(gameOvers, lostAgain ? 2 : 1) << c.name;
        EXPECT_EQ(game->gameState->IsGameOver(), lostAgain) << c.name;
        EXPECT_EQ(game->isAnimating, lostAgain) << c.name;
        Close();
        gameOvers = 0;
    }
}

// The loss a last chance leaves, or one it finds nothing to clear on, is final: the game
// is over again with no second last chance on offer.
TEST_F(Get11Test, ALastChanceAnswersOneLoss) {
    const struct {
        const char* name;
        Grid<int> board;
    } cases[] = {
        {"nothing up to 3 to clear", BoardPicture({{4, 5, 4}, {5, 4, 5}})},
        // The 1 goes; its new brick, at most 5, lands between two 8s.
        {"lost again on the refilled board", BoardPicture({{9, 8, 1}, {8, 9, 8}})},
    };
    for (const auto& c : cases) {
        test::FreshProgress process;
        OpenOn(c.board);
        ASSERT_EQ(gameOvers, 1) << c.name << ": a board without a pair is lost as it opens";
        EXPECT_TRUE(game->IsLastChanceOffered()) << c.name;
        // The type is left at its default; MaxNumber of 3 clears the 1 in the second board and
        // finds nothing in the first.
        LastChance numbers;
        numbers.MaxNumber = 3;
        InFrame([&] { game->LastChance(numbers); });
        Settle();
        // The second loss must be announced even where the last chance changed nothing; otherwise
        // the game would stay stuck without an ending.
        EXPECT_EQ(gameOvers, 2) << c.name;
        EXPECT_FALSE(game->IsLastChanceOffered()) << c.name;
        EXPECT_TRUE(game->gameState->IsGameOver()) << c.name;
        EXPECT_TRUE(Stored().at("isGameOver").get<bool>()) << c.name;
        EXPECT_TRUE(game->isAnimating) << c.name << ": the lost board takes no tap";
        ExpectStill(c.name);
        Close();
        gameOvers = 0;
    }
}

// ---- resume ----

TEST_F(Get11Test, AStoredGameResumesAsItWasAndIsLostAtOnceWithoutAPair) {
    const struct {
        const char* name;
        Grid<int> board;
        bool lost;
    } cases[] = {
        {"a pair left", BoardPicture({{1, 2, 3}, {4, 5, 3}}), false},
        // A turn stored at its refill and cut short while the new bricks landed, before
        // its game-over test marked the record.
        {"no pair left", BoardPicture({{1, 2, 3}, {4, 5, 6}}), true},
    };
    for (const auto& c : cases) {
        test::FreshProgress process;
        auto record = Remember(c.board, 42);
        // Puts one undo point into the record before it is written, so that the test can see the
        // undo history survive the resume.
        record->SaveGameState();
        UserProgress::Current().SaveGameState(kId);
        // The layout takes its size from the stored board, since a record whose cell count does
        // not fit is not resumed.
        Open(Layout(c.board.Size()));
        EXPECT_EQ(Numbers(), c.board) << c.name;
        EXPECT_EQ(game->gameState->Score(), 42) << c.name;
        EXPECT_EQ(game->gameState->FieldSaves().size(), 1u) << c.name;
        EXPECT_EQ(gameOvers, c.lost ? 1 : 0) << c.name;
        EXPECT_EQ(game->gameState->IsGameOver(), c.lost) << c.name;
        EXPECT_EQ(game->isAnimating, c.lost) << c.name << ": a lost board takes no tap";
        ExpectStill(c.name);
        Close();
        gameOvers = 0;
    }
}

TEST_F(Get11Test, ALostOrMisshapenRecordStartsANewGameKeepingTheBest) {
    const struct {
        const char* name;
        std::vector<std::int32_t> field;
        bool lost;
        bool keptAside;
    } cases[] = {
        {"marked lost", Flatten(BoardPicture({{1, 2, 3}, {4, 5, 6}})), true, false},
        {"one cell short", {1, 2, 3, 4, 5}, false, true},
        {"no board", {}, false, false},
    };
    for (const auto& c : cases) {
        test::FreshProgress process;
        auto record = std::make_shared<GameState>();
        // Two calls in this order: 80 sets the best score, then 30 lowers the current score and
        // leaves the best at 80. The new game must drop the 30 and keep the 80.
        record->SetScore(80);
        record->SetScore(30);
        record->SetField(c.field);
        record->SetIsGameOver(c.lost);
        UserProgress::Current().SetGameState(kId, record);
        UserProgress::Current().SaveGameState(kId);
        // Read before Open, because the new game stores its own record under the same key.
        const std::string before = PreferenceStore::Instance().GetString(kId);
        Open(Layout({3, 2}));
        EXPECT_TRUE(InRange(Numbers(), 1, 3)) << c.name;
        EXPECT_EQ(game->gameState->Score(), 0) << c.name;
        EXPECT_EQ(game->gameState->TopScore(), 80) << c.name;
        EXPECT_FALSE(game->gameState->IsGameOver()) << c.name;
        ExpectStill(c.name);
        const auto aside = PreferenceStore::Instance().Get(StoredRecord::DamagedKey(kId));
        // Of the three, only the record with 5 cells for a 3 by 2 board is set aside as damaged. A
        // lost game is a valid record, and an empty field just means there is no board to resume.
        EXPECT_EQ(aside.has_value(), c.keptAside) << c.name;
        if (c.keptAside) {
            EXPECT_EQ(PreferenceStore::Instance().GetString(StoredRecord::DamagedKey(kId)), before);
        }
        Close();
    }
}

TEST_F(Get11Test, AStoredBoardWithHolesFallsAndRefillsOnResume) {
    const struct {
        const char* name;
        Grid<int> stored;
        int newMax;
    } cases[] = {
        {"an explosion's hole", BoardPicture({{1, 8, 2}, {3, 0, 4}, {2, 9, 1}}), 5},
        {"hand-written gaps", BoardPicture({{0, 0, 2}, {3, 0, 0}, {0, 1, -4}}), 3},
        {"all empty", BoardPicture({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}), 3},
    };
    for (const auto& c : cases) {
        test::FreshProgress process;
        OpenOn(c.stored, 7);
        // Checked before Settle: the board opens with its fall and refill already running and
        // takes no taps meanwhile.
        EXPECT_TRUE(game->isAnimating) << c.name;
        Settle();
        Grid<int> kept = c.stored;
        for (std::int32_t x = 0; x < 3; ++x) {
            // A stored number below 0 counts as an empty cell, so the -4 becomes 0 and the 2 at
            // the top of that column falls to the bottom.
            for (std::int32_t y = 0; y < 3; ++y) kept.at(x, y) = std::max(kept.at(x, y), 0);
        }
        ExpectBoard(Get11Rules::Fallen(kept), c.newMax, c.name);
        ExpectStill(c.name);
        // Filling the holes is no merge and must not score.
        EXPECT_EQ(game->gameState->Score(), 7) << c.name;
        const bool lost = !Get11Rules::HasMerge(Numbers(), test::SquareNeighbours{{3, 3}});
        // The random refill can leave a board without a pair, so either ending is accepted as long
        // as the lock and the loss count agree with the board.
        EXPECT_EQ(game->isAnimating, lost) << c.name;
        EXPECT_EQ(gameOvers, lost ? 1 : 0) << c.name;
        Close();
        gameOvers = 0;
    }
}

}  // namespace
}  // namespace brickyard

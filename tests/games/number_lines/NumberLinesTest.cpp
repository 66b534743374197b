/*
 * Plays the number lines game on small boards, mostly square ones, and checks its rules from
 * selecting and merging to losing, resuming and undoing. A typical test stores a drawn board,
 * opens the game on it, makes one move and runs frames until the game is at rest, then compares
 * board, previews, score and stored record. The first row of a drawn board is the top one, so (0,
 * 0) is the bottom left cell. Four equal bricks joined by their sides make a group on the square
 * board.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

#include "support/LinesFixture.h"

namespace brickyard {
namespace {

using test::BoardPicture;

class NumberLinesTest : public test::LinesFixture {};

bool IsPreviewNumber(int n) {
    return n == 1 || n == 2 || n == 4 || n == 8;
}

TEST_F(NumberLinesTest, ANewGameHasFiveStartingBricksAndThreePreviews) {
    for (const Shape shape : {Shape::Square, Shape::Hexagonal}) {
        test::FreshProgress process;
        Open(shape, NumberLinesTemplates::LoadLayout(shape));
        const Grid<int> board = Numbers();
        std::multiset<int> numbers;
        for (std::int32_t x = 0; x < board.Width(); ++x) {
            for (std::int32_t y = 0; y < board.Height(); ++y) {
                if (board.at(x, y) != 0) numbers.insert(board.at(x, y));
            }
        }
        EXPECT_EQ(numbers, (std::multiset<int>{2, 4, 8, 16, 32})) << GameId(shape);
        ASSERT_EQ(Previews().size(), 3u);
        for (const int n : Previews()) EXPECT_TRUE(IsPreviewNumber(n)) << n;
        EXPECT_EQ(game->gameState->Score(), 0);
        EXPECT_FALSE(game->isAnimating);
        EXPECT_EQ(UserProgress::Current().CurrentGameId(), GameId(shape));
        EXPECT_EQ(StoredField(), Flatten(board));  // stored as soon as it starts
        Close();
    }
}

TEST_F(NumberLinesTest, ColourIndexIsTheRoundedLogarithm) {
    // The logarithm has base two: 3 gives about 1.58 and rounds to 2, 6 gives about 2.58 and
    // rounds to 3. Zero and negative numbers, which have no logarithm, map to index 0.
    const struct {
        int number;
        int index;
    } cases[] = {{1, 0}, {2, 1}, {4, 2}, {8, 3}, {1024, 10}, {3, 2}, {6, 3}, {0, 0}, {-4, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GameController::GetColorIndex(c.number), c.index) << c.number;
}

TEST_F(NumberLinesTest, FourTwosMergeIntoAnEightAndNothingDrops) {
    OpenOn(Shape::Square,
           BoardPicture({
               {0, 0, 0, 0},
               {0, 0, 0, 0},
               {2, 2, 0, 0},
               {2, 0, 0, 2},
           }),
           {1, 2, 4});
    // The moved brick reaches (1, 0), where it touches the 2s at (0, 0) and (1, 1); the one at (0,
    // 1) joins through them, which makes four.
    Move({3, 0}, {1, 0});
    EXPECT_EQ(game->currentBrick, nullptr);  // cleared as the walk starts
    Settle();
    EXPECT_EQ(Numbers(), BoardPicture({
                             {0, 0, 0, 0},
                             {0, 0, 0, 0},
                             {0, 0, 0, 0},
                             {0, 8, 0, 0},
                         }));
    EXPECT_EQ(game->gameState->Score(), 8);
    EXPECT_EQ(Previews(), (std::vector<int>{1, 2, 4}));
    EXPECT_FALSE(game->isAnimating);
    EXPECT_EQ(game->gameState->FieldSaves().size(), 1u);
    EXPECT_EQ(StoredField(), Flatten(Numbers()));
    EXPECT_EQ(BricksOnScreen(), 1);  // the group's bricks are gone from the screen too
}

TEST_F(NumberLinesTest, FiveFoursGiveOneSixteen) {
    // Five fours add up to 20, which is no power of two, so the group becomes a 16, and the score
    // too grows by 16 and not by 20.
    OpenOn(Shape::Square,
           BoardPicture({
               {0, 0, 0, 0},
               {4, 0, 0, 0},
               {4, 4, 0, 0},
               {4, 0, 0, 4},
           }),
           {1, 1, 1});
    Move({3, 0}, {1, 0});
    Settle();
    EXPECT_EQ(Numbers(), BoardPicture({
                             {0, 0, 0, 0},
                             {0, 0, 0, 0},
                             {0, 0, 0, 0},
                             {0, 16, 0, 0},
                         }));
    EXPECT_EQ(game->gameState->Score(), 16);
}

TEST_F(NumberLinesTest, AnEightThatMeetsThreeEightsChainsIntoThirtyTwo) {
    OpenOn(Shape::Square,
           BoardPicture({
               {0, 8, 0, 0},
               {8, 8, 0, 0},
               {2, 0, 0, 0},
               {2, 2, 0, 2},
           }),
           {1, 1, 1});
    std::vector<int> scores;
    // Records the score at each update, which tells a chain from a single merge: the 2s make an 8
    // at (1, 1), that brick joins the 8s at (0, 2), (1, 2) and (1, 3) to make 32, and the score
    // goes from 8 to 40.
    game->gameState->StateUpdate.Subscribe([&] { scores.push_back(game->gameState->Score()); });
    Move({3, 0}, {1, 1});
    Settle();
    EXPECT_EQ(Numbers(), BoardPicture({
                             {0, 0, 0, 0},
                             {0, 0, 0, 0},
                             {0, 32, 0, 0},
                             {0, 0, 0, 0},
                         }));
    EXPECT_EQ(scores, (std::vector<int>{8, 40}));
    EXPECT_EQ(game->gameState->TopScore(), 40);
    EXPECT_EQ(BricksOnScreen(), 1);
}

TEST_F(NumberLinesTest, MergeBricksArriveTogether) {
    // Two bricks three and one cells away from the target: the far one starts first,
    // the near one joins for the last step, and both vanish in the same frame.
    OpenOn(Shape::Square,
           BoardPicture({
               {0, 0, 0, 0, 0},
               {2, 2, 2, 0, 0},
               {2, 0, 0, 0, 2},
           }),
           {1, 1, 1});
    Move({4, 0}, {1, 0});
    // The group of (1, 0): (0, 0), (0, 1), (1, 1), (2, 1); (2, 1) is two cells away.
    Ref<NumberedBrick> far = game->field.at(2, 1);
    // A Ref turns null once its object is destroyed, so these two can be followed after the bricks
    // have left the grid and until they vanish.
    Ref<NumberedBrick> near = game->field.at(1, 1);
    const Vec2 nearStart = near->rectTransform().anchoredPosition;
    // Walk of four cells (the first stays in place), 6 frames each.
    for (int i = 0; i < 40 && game->field.at(1, 1) == near.Get(); ++i) Frames(1);
    ASSERT_NE(game->field.at(1, 1), near.Get());  // the group has been taken off the board
    // A step takes six frames, so after three the far brick is partway through its first step
    // while the near one has yet to start.
    Frames(3);
    EXPECT_EQ(near->rectTransform().anchoredPosition, nearStart);  // waits for the far one
    EXPECT_NE(far->rectTransform().anchoredPosition, game->GetBrickPosition({2, 1}));
    int frames = 0;
    while (!far.IsNull() && frames < 60) {
        Frames(1);
        ++frames;
        EXPECT_EQ(far.IsNull(), near.IsNull()) << "frame " << frames;
    }
    EXPECT_TRUE(far.IsNull());
}

TEST_F(NumberLinesTest, PreviewsDropInOrderAndADroppedBrickMergesBeforeTheNext) {
    OpenOn(Shape::Square,
           BoardPicture({
               {2, 2, 8},
               {2, 4, 16},
               {32, 0, 64},
           }),
           {2, 4, 8});
    Move({1, 1}, {1, 0});  // leaves (1, 1) the only empty cell: the 2 must land there
    int frames = 0;
    while (game->field.at(1, 1).IsNull() && frames++ < 120) Frames(1);
    ASSERT_FALSE(game->field.at(1, 1).IsNull());
    EXPECT_EQ(game->field.at(1, 1)->Number(), 2);
    EXPECT_TRUE(game->isAnimating);
    // New previews are dealt at once.
    for (const int n : Previews()) EXPECT_TRUE(IsPreviewNumber(n));
    while (game->field.at(1, 1)->Number() != 8 && frames++ < 240) Frames(1);
    ASSERT_EQ(game->field.at(1, 1)->Number(), 8);
    // The merge is done before the 4 drops.
    EXPECT_EQ(Count(Numbers(), 4), 1);
    // The dropped 2 completed a group with the 2s at (0, 1), (0, 2) and (1, 2), so none is left;
    // the single 4 is the one that was moved.
    EXPECT_EQ(Count(Numbers(), 2), 0);
    Settle();
    const Grid<int> board = Numbers();
    // The merge freed three cells, and the dropped 4 and 8 take two of them. With the moved 4 and
    // the 8s at (2, 2) and (1, 1) that gives two 4s, three 8s and one empty cell, too few of
    // either to merge.
    EXPECT_EQ(Count(board, 4), 2);
    EXPECT_EQ(Count(board, 8), 3);
    EXPECT_EQ(Count(board, 0), 1);
    for (const Coords c : {Coords{0, 0}, Coords{1, 0}, Coords{2, 0}, Coords{2, 1}, Coords{2, 2}}) {
        EXPECT_NE(board.at(c), 0) << c;
    }
    EXPECT_EQ(game->gameState->Score(), 8);
    EXPECT_FALSE(game->isAnimating);
    EXPECT_FALSE(game->gameState->IsGameOver());
    EXPECT_EQ(StoredField(), Flatten(board));
}

TEST_F(NumberLinesTest, TwoEmptyCellsAndThreePreviewsEndTheGameOnce) {
    // Moving the 128 leaves (0, 0) and (2, 0) empty, so two of the three 1s land and the third
    // finds no cell, which ends the game. The 1s stay apart on either side of the 128.
    OpenOn(Shape::Square,
           BoardPicture({
               {2, 4, 8},
               {16, 32, 64},
               {128, 0, 0},
           }),
           {1, 1, 1});
    int gameOvers = 0;
    game->GameOver.Subscribe([&] { ++gameOvers; });
    Move({0, 0}, {1, 0});
    Settle();
    EXPECT_EQ(Numbers(), BoardPicture({
                             {2, 4, 8},
                             {16, 32, 64},
                             {1, 128, 1},
                         }));
    EXPECT_EQ(gameOvers, 1);
    // The flag is left set after a loss although nothing moves any more, so it does not mean only
    // that a brick is in motion.
    EXPECT_TRUE(game->isAnimating);
    EXPECT_TRUE(game->gameState->IsGameOver());
    EXPECT_TRUE(StoredGameOver());
    EXPECT_EQ(Previews().size(), 3u);
    // A lost board takes no taps.
    Tap({1, 1});
    EXPECT_EQ(game->currentBrick, nullptr);
    Settle();
    EXPECT_EQ(gameOvers, 1);
}

TEST_F(NumberLinesTest, SelectingBlinksAndMovesTheSelection) {
    OpenOn(Shape::Square, BoardPicture({{2, 0}, {0, 4}}), {1, 1, 1});
    Tap({0, 1});
    EXPECT_EQ(game->currentBrick, game->field.at(0, 1).Get());
    EXPECT_EQ(game->currentBrickCoords, Coords(0, 1));
    EXPECT_EQ(audio->lastClip, "Click");
    // The animator takes up its trigger in a frame, so the first tap is checked by state. No frame
    // is run after the second tap, so there the triggers are still pending.
    Frames(1);
    EXPECT_EQ(game->field.at(0, 1)->animator->currentState(), "Blink");
    Tap({1, 0});
    EXPECT_EQ(game->currentBrickCoords, Coords(1, 0));
    EXPECT_TRUE(game->field.at(0, 1)->animator->IsTriggerSet("Default"));
    EXPECT_TRUE(game->field.at(1, 0)->animator->IsTriggerSet("Blink"));
    // Selecting is no move: no undo point.
    EXPECT_TRUE(game->gameState->FieldSaves().empty());
}

TEST_F(NumberLinesTest, AWalledOffCellRaisesNoPathAndLeavesAnUndoPoint) {
    const Grid<int> board = BoardPicture({
        {0, 2, 0},
        {4, 8, 0},
        {0, 0, 16},
    });
    OpenOn(Shape::Square, board, {1, 2, 4});
    int noPaths = 0;
    game->NoPath.Subscribe([&] { ++noPaths; });
    Move({2, 0}, {0, 2});
    EXPECT_EQ(noPaths, 1);
    EXPECT_EQ(game->currentBrick, nullptr);
    // A refused move leaves an undo point too, although the board did not change; the Undo below
    // uses it up and restores the same board.
    EXPECT_EQ(game->gameState->FieldSaves().size(), 1u);
    Settle();
    EXPECT_EQ(Numbers(), board);
    EXPECT_EQ(Previews(), (std::vector<int>{1, 2, 4}));

    const auto undo = Arm(BoosterType::Undo);
    InFrame([&] { Tap({1, 1}); });
    Disarm();
    Settle();
    EXPECT_EQ(Numbers(), board);
    EXPECT_EQ(Previews(), (std::vector<int>{1, 2, 4}));
    EXPECT_TRUE(game->gameState->FieldSaves().empty());
    EXPECT_EQ(Stock(*undo), 0);
}

TEST_F(NumberLinesTest, TapsThatDoNotFitAreIgnored) {
    const Grid<int> board = BoardPicture({{2, 0}, {0, 4}});
    OpenOn(Shape::Square, board, {1, 1, 1});
    Tap({1, 1});  // an empty cell with nothing selected
    Tap({0, 1});
    Tap({0, 1});  // the selected brick again: still selected, no undo point
    EXPECT_EQ(game->currentBrick, game->field.at(0, 1).Get());
    // Stands in for a turn in progress. The brick at (0, 1) is selected and (1, 1) beside it is
    // empty, so without the flag this tap would start a move.
    game->isAnimating = true;
    Tap({1, 1});
    game->isAnimating = false;
    Settle();
    EXPECT_EQ(Numbers(), board);
    EXPECT_TRUE(game->gameState->FieldSaves().empty());
}

TEST_F(NumberLinesTest, AStoredGameResumesAfterARestart) {
    const Grid<int> board = BoardPicture({
        {0, 4, 0},
        {2, 0, 32},
        {0, 0, 8},
    });
    OpenOn(Shape::Square, board, {8, 1, 2}, 120);
    Close();
    Restart();  // a new run of the app reads the record from the stored text
    // The size must match the stored board, because a record of another size starts a new game.
    Open(Shape::Square, Layout(Shape::Square, {3, 3}));
    EXPECT_EQ(Numbers(), board);
    EXPECT_EQ(Previews(), (std::vector<int>{8, 1, 2}));
    EXPECT_EQ(game->gameState->Score(), 120);
    EXPECT_FALSE(game->isAnimating);
}

TEST_F(NumberLinesTest, AStoredEmptyBoardIsRefilledWithItsPreviewsAtOnce) {
    OpenOn(Shape::Square, Grid<int>(4, 4), {2, 4, 8});
    EXPECT_TRUE(game->isAnimating);  // the drop has begun
    Settle();
    const Grid<int> board = Numbers();
    EXPECT_EQ(Count(board, 2), 1);
    EXPECT_EQ(Count(board, 4), 1);
    EXPECT_EQ(Count(board, 8), 1);
    EXPECT_EQ(Count(board, 0), 13);
    EXPECT_FALSE(game->isAnimating);
    EXPECT_EQ(StoredField(), Flatten(board));
    EXPECT_EQ(game->gameState->GetNextBricks(), Previews());
}

TEST_F(NumberLinesTest, ARecordThatCannotBeResumedStartsANewGameKeepingBestScoreAndHistory) {
    const struct {
        const char* name;
        bool lost;
        Coords storedSize;
    } cases[] = {
        {"lost", true, {3, 3}},
        {"board of another size", false, {4, 3}},
    };
    for (const auto& c : cases) {
        test::FreshProgress process;
        // Each case breaks a single condition: the first has the right size but is lost, the
        // second is still running but four columns wide.
        auto record = Remember(Shape::Square, Grid<int>(c.storedSize, 2), {1, 1, 1}, 300);
        record->SaveGameState();
        record->SaveGameState();
        // Differs from both 0 and the best score of 300, so a score left over or a best score
        // overwritten would show.
        record->SetScore(50);
        record->SetIsGameOver(c.lost);
        Open(Shape::Square, Layout(Shape::Square, {3, 3}));
        // The record is reset and reused, not replaced by another object, which is how the best
        // score and the undo history survive.
        EXPECT_EQ(game->gameState, record) << c.name;
        EXPECT_EQ(record->Score(), 0) << c.name;
        EXPECT_EQ(record->TopScore(), 300) << c.name;
        EXPECT_FALSE(record->IsGameOver()) << c.name;
        EXPECT_EQ(record->FieldSaves().size(), 2u) << c.name;
        EXPECT_EQ(Count(Numbers(), 0), 4) << c.name;  // five starting bricks on nine cells
        EXPECT_FALSE(StoredGameOver()) << c.name;
        Close();
    }
}

TEST_F(NumberLinesTest, CoinsFollowTheCoinProbability) {
    const struct {
        float probability;
        int coins;
    } cases[] = {{0.0f, 0}, {1.0f, 1}};
    for (const auto& c : cases) {
        test::FreshProgress process;
        Remember(Shape::Square, BoardPicture({{0, 0, 0}, {2, 2, 0}, {2, 0, 2}}), {1, 1, 1});
        NumberLinesLayout layout = Layout(Shape::Square, {3, 3});
        layout.coinProbability = c.probability;
        Open(Shape::Square, layout);
        Move({2, 0}, {1, 0});
        GameObject& boardParent = game->fieldTransform->parent()->gameObject();
        GameObject* coin = nullptr;
        // Without a coin the search runs its full 120 frames, two seconds, which leaves time for
        // the walk and the merge.
        for (int i = 0; i < 120 && !coin; ++i) {
            Frames(1);
            coin = boardParent.Find(EffectTemplates::kCoinVfx);
        }
        // The coin is destroyed after a while, so the raw pointer may dangle; from here on it is
        // only compared with null, and the Ref tells whether the object still lives.
        const Ref<GameObject> shown(coin);
        Settle();
        EXPECT_EQ(game->gameState->Score(), 8) << c.probability;
        EXPECT_EQ(UserProgress::Current().Coins(), c.coins) << c.probability;
        EXPECT_EQ(coin != nullptr, c.coins > 0) << c.probability;
        if (coin) {
            ASSERT_FALSE(shown.IsNull());
            EXPECT_EQ(shown->rectTransform().position(),
                      game->field.at(1, 0)->transform().position());
            Frames(90);  // 1.5 s after it appeared
            EXPECT_TRUE(shown.IsNull());
        }
        Close();
    }
}

TEST_F(NumberLinesTest, ADamagedRecordIsPlayedSafely) {
    // Previews that are no brick numbers are dealt afresh; a huge number stays in range
    // when it merges.
    const int huge = 1 << 30;
    // Only two previews are stored and neither is a valid brick number, yet three must be shown.
    OpenOn(Shape::Square, BoardPicture({{0, 0, 0}, {huge, huge, 0}, {huge, 0, huge}}), {0, -4},
           2'000'000'000);
    for (const int n : Previews()) EXPECT_TRUE(IsPreviewNumber(n)) << n;
    EXPECT_EQ(Previews().size(), 3u);
    LogCapture log;
    Move({2, 0}, {1, 0});
    Settle();
    // Four times 2^30 is 2^32, beyond the 32-bit limit of 2147483647, so the brick stops at that
    // limit; the score, already at 2000000000, is capped the same way.
    EXPECT_EQ(game->field.at(1, 0)->Number(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(game->gameState->Score(), std::numeric_limits<std::int32_t>::max());
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace brickyard

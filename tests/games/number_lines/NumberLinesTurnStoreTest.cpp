/*
 * Plays turns through the game on screen and checks what the preference store holds at different
 * moments. A turn's board, score and coins are expected there as soon as it starts, while walks,
 * merges and drops are still to be shown; a loss is stored only when it is shown. Several tests
 * cut a turn short with Close, restart as a new process or not, then open the game again and let
 * it Settle. Others lock the store, change the board size or tap a booster on a walking brick.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "platform/Log.h"
#include "support/LinesFixture.h"
#include "support/StoreLock.h"

namespace brickyard {
namespace {

using test::BoardPicture;

// What is stored while a turn is on screen: a game torn down or killed at any moment
// comes back with a board and a score that belong together.
class NumberLinesTurnStoreTest : public test::LinesFixture {
protected:
    // A 2 moved to (1, 1) merges four 2s into an 8, which merges with three 8s into a 32.
    static Grid<int> Chain() {
        return BoardPicture({
            {0, 8, 0, 0},
            {8, 8, 0, 0},
            {2, 0, 0, 0},
            {2, 2, 0, 2},
        });
    }
    static Grid<int> ChainEnd() {
        return BoardPicture({
            {0, 0, 0, 0},
            {0, 0, 0, 0},
            {0, 32, 0, 0},
            {0, 0, 0, 0},
        });
    }
    // The stored score is 5 and the chain adds 8 and 32, so the turn ends at 45. Coins are off by
    // default, which keeps chance out of the other tests.
    GameController& OpenChain(float coinProbability = 0.0f) {
        Remember(Shape::Square, Chain(), {1, 1, 1}, 5);
        NumberLinesLayout layout = Layout(Shape::Square, {4, 4});
        layout.coinProbability = coinProbability;
        return Open(Shape::Square, layout);
    }
    int StoredCoins() const {
        // Reads the stored text, not UserProgress in memory, so it shows what a killed process
        // would leave behind.
        return Json::parse(PreferenceStore::Instance().GetString(UserProgress::kKey))
            .at("coins")
            .get<int>();
    }
};

TEST_F(NumberLinesTurnStoreTest, AGameTornDownMidTurnComesBackAtTheTurnsEnd) {
    int turnFrames = 0;
    {
        // This first run plays the turn to its end to count its frames. The later runs are cut at
        // 0, 3, 6 and so on, up to that count.
        test::FreshProgress process;
        OpenChain();
        Move({3, 0}, {1, 1});
        turnFrames = Settle();
        ASSERT_EQ(Numbers(), ChainEnd());
        Close();
    }
    // More than 20 frames gives at least eight cutting points, 0 to 21, for each way of closing.
    ASSERT_GT(turnFrames, 20);
    const struct {
        const char* name;
        bool killed;  // a new process reads the stored text; a flip finds the cached record
    } ways[] = {{"flipped away", false}, {"killed", true}};
    for (const auto& way : ways) {
        for (int frames = 0; frames <= turnFrames; frames += 3) {
            test::FreshProgress process;
            OpenChain();
            Move({3, 0}, {1, 1});
            Frames(frames);
            Close();
            if (way.killed) process.Restart();
            // Nothing is remembered anew here, so the board and the score must come from what the
            // cut turn left.
            Open(Shape::Square, Layout(Shape::Square, {4, 4}));
            Settle();
            EXPECT_EQ(Numbers(), ChainEnd()) << way.name << " after " << frames << " frames";
            EXPECT_EQ(game->gameState->Score(), 45) << way.name << " after " << frames << " frames";
            EXPECT_EQ(game->gameState->TopScore(), 45) << way.name << " after " << frames;
            EXPECT_EQ(StoredField(), Flatten(ChainEnd())) << way.name << " after " << frames;
            EXPECT_FALSE(game->isAnimating) << way.name << " after " << frames;
            Close();
        }
    }
}

// A probability of 1 makes the payout certain: 2 coins for a turn with two merges. Paying again
// while the merges are shown would raise the 2 after Settle.
TEST_F(NumberLinesTurnStoreTest, TheCoinsOfATurnAreStoredWithItsBoardAtTheTap) {
    OpenChain(1.0f);
    Move({3, 0}, {1, 1});
    // Before anything has moved on screen.
    EXPECT_EQ(StoredField(), Flatten(ChainEnd()));
    EXPECT_EQ(StoredCoins(), 2);
    Settle();
    EXPECT_EQ(UserProgress::Current().Coins(), 2) << "each coin is paid once";
    EXPECT_EQ(StoredCoins(), 2);
}

TEST_F(NumberLinesTurnStoreTest, ALockedStoreNeitherStopsTheTurnNorLosesIt) {
    OpenOn(Shape::Square,
           BoardPicture({
               {2, 4, 8},
               {16, 32, 64},
               {128, 0, 0},
           }),
           {1, 1, 1});
    // Waiting only 10 milliseconds for a locked store makes the refusal come quickly.
    PreferenceStore::Instance().SetBusyTimeout(std::chrono::milliseconds(10));
    int gameOvers = 0;
    game->GameOver.Subscribe([&] { ++gameOvers; });
    LogCapture log;
    {
        // The lock lasts to the end of this block, so the loss can reach the store only with the
        // write that follows it.
        test::StoreLock lock(test::FreshProgress::StoreFile());
        Move({0, 0}, {1, 0});
        Settle();
        // The turn's commit is refused off the frame thread; this takes the refusal in.
        UserProgress::Current().SettleWrites();
        EXPECT_EQ(gameOvers, 1) << "the full board is lost although nothing could be stored";
        EXPECT_TRUE(game->gameState->IsGameOver());
        EXPECT_TRUE(UserProgress::Current().IsSaveFailing());
        EXPECT_FALSE(log.Errors().empty());
        EXPECT_FALSE(StoredGameOver());
    }
    // The next write of anything stores the lost board too.
    UserProgress::Current().SetCoins(1);
    UserProgress::Current().SettleWrites();
    EXPECT_FALSE(UserProgress::Current().IsSaveFailing());
    EXPECT_TRUE(StoredGameOver());
    EXPECT_EQ(StoredField(), Flatten(Numbers()));
}

TEST_F(NumberLinesTurnStoreTest, AStoredBoardOfAnotherSizeIsKeptAsideAndLogged) {
    // The stored board is 4 wide and 3 high, 12 cells of 2, and meets a 3 by 3 layout of 9. Its
    // score of 50 differs from the best of 300, so the last checks can tell that only the best is
    // kept.
    auto record = Remember(Shape::Square, Grid<int>(4, 3, 2), {1, 1, 1}, 300);
    record->SetScore(50);
    UserProgress::Current().SaveGameState(GameId(Shape::Square));
    const std::string stored = PreferenceStore::Instance().GetString(GameId(Shape::Square));
    Restart();
    LogCapture log;
    Open(Shape::Square, Layout(Shape::Square, {3, 3}));
    EXPECT_EQ(
        PreferenceStore::Instance().GetString(GameId(Shape::Square) + std::string(".damaged")),
        stored);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors().front().find("NumberLines.damaged"), std::string::npos);
    EXPECT_EQ(game->gameState->TopScore(), 300);
    EXPECT_EQ(game->gameState->Score(), 0);
}

TEST_F(NumberLinesTurnStoreTest, ABoosterTappedOnAWalkingBrickActsOnThatBrick) {
    OpenOn(Shape::Square, BoardPicture({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {4, 0, 0, 0}}),
           {1, 1, 1});
    Move({0, 0}, {3, 0});
    Frames(8);  // half way along the bottom row
    // The field already holds the brick at its goal while its picture is still on the way. The
    // position check below proves that, so the click lands on a moving brick.
    Ref<NumberedBrick> walking = game->field.at(3, 0);
    ASSERT_FALSE(walking.IsNull());
    ASSERT_NE(walking->rectTransform().anchoredPosition, game->GetBrickPosition({3, 0}));
    const auto clear = Arm(BoosterType::ClearBrick);
    InFrame([&] { walking->PointerClick.Raise(*walking); });
    Disarm();
    Settle();
    EXPECT_EQ(Count(Numbers(), 4), 0);
    EXPECT_EQ(Stock(*clear), 0);
    EXPECT_EQ(StoredField(), Flatten(Numbers()));
}

TEST_F(NumberLinesTurnStoreTest, AnExplosionThatEmptiesTheBoardStoresItsRefillAtTheTap) {
    // The blast takes every brick; the previews drop once it is over, but they are
    // decided and stored with the booster.
    for (const bool killed : {false, true}) {
        test::FreshProgress process;
        OpenOn(Shape::Square, BoardPicture({{0, 0, 0}, {2, 4, 8}, {0, 0, 0}}), {1, 2, 8});
        const auto explosion = Arm(BoosterType::Explosion);
        InFrame([&] { Tap({1, 1}); });
        Disarm();
        // Read before any more frames run. The blast around (1, 1) covers the whole board, and
        // three previews on nine cells leave six empty.
        const std::vector<std::int32_t> stored = StoredField();
        EXPECT_EQ(Stock(*explosion), 0) << killed;
        EXPECT_EQ(std::count(stored.begin(), stored.end(), 0), 6) << killed;
        EXPECT_EQ(game->gameState->FieldSaves().size(), 2u) << killed;
        Frames(20);  // torn down while the blast plays
        Close();
        if (killed) process.Restart();
        Open(Shape::Square, Layout(Shape::Square, {3, 3}));
        Settle();
        // Comparing exact cells shows that the reopened game uses the stored refill and does not
        // draw another one.
        EXPECT_EQ(Flatten(Numbers()), stored) << killed;
        EXPECT_EQ(StoredField(), stored) << killed;
        EXPECT_FALSE(game->isAnimating) << killed;
        Close();
    }
}

TEST_F(NumberLinesTurnStoreTest, ALosingTurnCutShortShowsItsLossWhenTheGameComesBack) {
    // Two empty cells once the 128 has moved: the drop fills the board.
    const Grid<int> board = BoardPicture({{2, 4, 8}, {16, 32, 64}, {128, 0, 0}});
    for (const bool killed : {false, true}) {
        test::FreshProgress process;
        OpenOn(Shape::Square, board, {1, 256, 512});
        Move({0, 0}, {1, 0});
        // Three frames in, the loss is not yet shown or stored. The reopened game has to come to
        // the full board, show the loss and store it then.
        Frames(3);
        EXPECT_FALSE(StoredGameOver()) << "the loss is stored as it is shown";
        Close();
        if (killed) process.Restart();
        Open(Shape::Square, Layout(Shape::Square, {3, 3}));
        int gameOvers = 0;
        game->GameOver.Subscribe([&] { ++gameOvers; });
        Settle();
        EXPECT_EQ(Count(Numbers(), 0), 0) << killed;
        EXPECT_TRUE(StoredGameOver()) << killed;
        EXPECT_TRUE(game->isAnimating) << killed;
        Close();
    }
}

}  // namespace
}  // namespace brickyard

#include <gtest/gtest.h>

#include <iostream>

#include "framework/LastChance.h"
#include "games/get11/Get11Rules.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "support/Get11Fixture.h"

namespace brickyard {
namespace {

// A bot taps random bricks on the shipped board: each turn it taps one, now and then arms
// a booster and taps a target at a random moment (often while the turn still runs), waits
// until the board is still and checks that board, screen and record agree. A lost game
// starts afresh, as the restart button does, or now and then takes a last chance.
class Get11SoakTest : public test::Get11Fixture {
protected:
    static constexpr int kTurns = 2000;
    static constexpr int kTurnsPerGame = 150;
    // Frames much coarser than the game's usual ones, so that a turn takes few of them:
    // every glide is no longer than a frame and ends inside its own call, and on every
    // other turn a frame spans a whole landing or merge animation.
    static double Step(int turn) { return turn % 2 == 0 ? 1.0 / 10.0 : 1.0 / 4.0; }

    struct Tally {
        int taps = 0;
        int merges = 0;
        int boosters = 0;
        int boostersUsed = 0;
        int boostersIgnored = 0;
        int lost = 0;
        int restarts = 0;
    };

    void OpenShipped() {
        Open(Get11Scene::LoadLayout());
        game->GameOver.Subscribe([this] { ++tally.lost; });
    }

    void Still() {
        for (int i = 0; i < 2000 && scene->PendingRoutineCount() > 0; ++i) scene->Frame(step);
        scene->Frame(step);
    }

    Coords RandomCell() const {
        return {Random::Range(0, game->bricksCount.x), Random::Range(0, game->bricksCount.y)};
    }

    void Turn() {
        const int score = game->gameState->Score();
        InFrame([&] { Tap(RandomCell()); }, step);
        ++tally.taps;
        if (Random::Range(0, 8) == 0) Booster();
        Still();
        tally.merges += game->gameState->Score() > score ? 1 : 0;
    }

    // A booster armed at a random moment of the turn and tapped on a random brick. One
    // tapped while the board moves stays armed, and the bot's next tap uses it.
    void Booster() {
        const int frames = Random::Range(0, 5);
        for (int i = 0; i < frames; ++i) scene->Frame(step);
        static constexpr BoosterType kKinds[] = {BoosterType::Undo,
                                                 BoosterType::ClearBrick,
                                                 BoosterType::ClearNumber,
                                                 BoosterType::Explosion,
                                                 BoosterType::ClearHorizontalLine,
                                                 BoosterType::ClearVerticalLine};
        if (!game->isBoosterSelected) Arm(kKinds[Random::Range(0, 6)]);
        ++tally.boosters;
        // The field may hold a hole just now; tap whatever brick is on screen there.
        const Coords target = RandomCell();
        const int used = tally.boostersUsed;
        InFrame(
            [&] {
                if (NumberedBrick* brick = game->field.at(target).Get()) TapBrick(*brick);
            },
            step);
        tally.boostersIgnored += tally.boostersUsed == used ? 1 : 0;
    }

    void AfterLoss() {
        if (game->isBoosterSelected) Disarm();
        if (tally.lost % 3 == 0) {
            LastChance offer;
            offer.LastChanceType = static_cast<LastChanceType>(Random::Range(0, 5));
            offer.MaxNumber = 3;
            InFrame([&] { game->LastChance(offer); }, step);
            Still();
            return;
        }
        Restart();
    }

    void Restart() {
        if (game->isBoosterSelected) Disarm();
        ++tally.restarts;
        game->gameState->Reset();
        UserProgress::Current().SaveGameState(game->name());
        Close();
        OpenShipped();
    }

    void Check() {
        const Grid<int> board = Numbers();
        ASSERT_EQ(game->isAnimating, game->gameState->IsGameOver());
        ASSERT_EQ(Count(board, 0), 0);
        ASSERT_EQ(game->gameState->GetField(), Flatten(board));
        ASSERT_EQ(StoredField(), Flatten(board));
        ASSERT_EQ(BricksOnScreen(), board.Width() * board.Height());
        ASSERT_EQ(game->gameState->IsGameOver(),
                  !Get11Rules::HasMerge(board, test::SquareNeighbours{game->bricksCount}));
    }

    Tally tally;
    double step = Step(0);
};

TEST_F(Get11SoakTest, RandomTapsAndBoostersForTwoThousandTurns) {
    PreferenceStore::SetInstance(std::make_unique<PreferenceStore>(":memory:"));
    LogCapture log;
    OpenShipped();
    const auto disarm = BoostersController::Instance().BoosterProceeded.Subscribe(
        [this](const BoosterPreset&, bool) {
            ++tally.boostersUsed;
            Disarm();
        });
    for (int turn = 0; turn < kTurns; ++turn) {
        step = Step(turn);
        if (game->gameState->IsGameOver()) {
            AfterLoss();
        } else if (turn % kTurnsPerGame == kTurnsPerGame - 1) {
            // The player starts afresh now and then, which also keeps the undo history
            // (and so every store) short.
            Restart();
        }
        Turn();
        Check();
        if (HasFatalFailure()) break;
    }
    BoostersController::Instance().BoosterProceeded.Unsubscribe(disarm);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    std::cout << tally.taps << " taps, " << tally.merges << " merges, " << tally.boosters
              << " booster taps (" << tally.boostersIgnored << " ignored), " << tally.boostersUsed
              << " boosters used, " << tally.lost << " lost, " << tally.restarts << " restarts\n";
    // The bot really played: merges, boosters used and ignored, and losses all came up.
    EXPECT_GT(tally.merges, 500);
    EXPECT_GT(tally.boostersUsed, 20);
    EXPECT_GT(tally.boostersIgnored, 20);
    EXPECT_GT(tally.lost, 0);
}

}  // namespace
}  // namespace brickyard

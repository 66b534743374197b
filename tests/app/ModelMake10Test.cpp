// The Make-10 model against the real game: the model is made from the game's stored
// record, then the same moves go to both (the model's own moves and boosters, the game
// through the driver's commands), and the game stores what the model holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/GameCatalog.h"
#include "app/support/InProcessDriver.h"
#include "framework/GameEntry.h"
#include "framework/ModelSettings.h"
#include "framework/UserProgress.h"
#include "platform/Random.h"
#include "shell/GameOverAds.h"

namespace brickyard {
namespace {

class ModelMake10Test : public test::InProcessDriver {
protected:
    std::string Stored() { return Ask({{"cmd", "prefs"}})["prefs"]["Make10"].get<std::string>(); }

    std::unique_ptr<GameModel> ModelOfTheGame() {
        const GameEntry* entry = GameCatalog::Find("Make10");
        EXPECT_TRUE(entry && entry->makeModel);
        const std::optional<ModelSettings> settings = ModelSettings::Shipped("Make10");
        EXPECT_TRUE(settings);
        return entry->makeModel("Make10", *settings, Stored());
    }

    // The game's move through the driver, from the draws the model's move started from.
    void PlayTheGame(std::uint64_t draws, const std::vector<Json>& commands) {
        Random::InitState(draws);
        for (const Json& command : commands) Ask(command);
        Ask({{"cmd", "settle"}});
    }
};

TEST_F(ModelMake10Test, TheSameMovesStoreTheSameRecords) {
    Launch("Make10", 0);
    Ask({{"cmd", "settle"}});
    std::unique_ptr<GameModel> model = ModelOfTheGame();
    ASSERT_TRUE(model);
    ASSERT_EQ(model->ToStoredText(), Stored()) << "the model resumes the stored game as it is";

    std::mt19937 bot(7);  // the test's own choices, apart from the game's draws
    const int coins = UserProgress::Current().Coins();
    int paid = 0;
    int turns = 0;
    bool lastChanceTaken = false;
    for (; turns < 40; ++turns) {
        SCOPED_TRACE("turn " + std::to_string(turns));
        const auto draws = static_cast<std::uint64_t>(1000 + turns);
        Random::InitState(draws);
        std::vector<Json> commands;
        std::optional<TurnOutcome> outcome;
        const auto booster = [&](BoosterType type, int button, const GameMove& target,
                                 const Json& tap) {
            outcome = model->UseBooster(type, target);
            commands = {
                {{"cmd", "tapObject"}, {"path", "Canvas/Boosters/" + std::to_string(button)}},
                {{"cmd", "frames"}, {"n", 30}},
                tap};
        };
        const std::vector<GameMove> bricks = model->BoosterTargets(BoosterType::ClearBrick);
        const std::vector<GameMove> blasts = model->BoosterTargets(BoosterType::Explosion);
        if (model->IsGameOver()) {
            if (lastChanceTaken) break;
            lastChanceTaken = true;
            outcome = model->TakeLastChance();
            // The rewarded advertisement watched to its end.
            Random::InitState(draws);
            GameOverAds::Instance()->LastChanceComplete.Raise();
            commands = {{{"cmd", "advance"}, {"seconds", 1.5}}};
        } else if (turns == 4 && !bricks.empty()) {
            const GameMove target = bricks[bot() % bricks.size()];
            booster(BoosterType::ClearBrick, 2, target, TapCell(target.cell.x, target.cell.y));
        } else if (turns == 6) {
            booster(BoosterType::Undo, 0, {}, TapCell(0, 0));
        } else if (turns == 8 && !blasts.empty()) {
            const GameMove target = blasts[bot() % blasts.size()];
            booster(BoosterType::Explosion, 3, target, TapCell(target.cell.x, target.cell.y));
        } else if (turns == 9) {
            const GameMove target = model->BoosterTargets(BoosterType::RemoveFigure).front();
            booster(BoosterType::RemoveFigure, 1, target,
                    TapObject("Canvas/Game/Make10/Board/Figures/" + std::to_string(target.piece)));
        } else {
            const std::vector<GameMove> moves = model->LegalMoves();
            ASSERT_FALSE(moves.empty());
            const GameMove move = moves[bot() % moves.size()];
            outcome = model->Play(move);
            commands = model->DriverCommands(move);
        }
        ASSERT_TRUE(outcome);
        paid += outcome->coins;
        PlayTheGame(draws, commands);
        // The figures dealt say the draws came in the same order.
        ASSERT_EQ(Stored(), model->ToStoredText());
        EXPECT_EQ(UserProgress::Current().Coins(), coins + paid);
        const Json state = State();
        EXPECT_EQ(state["score"], model->Score());
        EXPECT_EQ(state["isGameOver"], model->IsGameOver());
    }
    EXPECT_GT(turns, 10);
    EXPECT_TRUE(lastChanceTaken);
}

}  // namespace
}  // namespace brickyard

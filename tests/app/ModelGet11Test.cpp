// Get-11 played the same way twice: through the real game in the app (taps and boosters
// by driver commands) and on a model made from the game's stored record before each
// step. Given the same draws, both store the same record.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameCatalog.h"
#include "app/support/InProcessDriver.h"
#include "framework/GameModel.h"
#include "framework/ModelSettings.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"

namespace brickyard {
namespace {

class ModelGet11Test : public test::InProcessDriver {
protected:
    std::string Stored() { return PreferenceStore::Instance().GetString("Get11"); }
    int Coins() { return State().at("coins").get<int>(); }
    std::unique_ptr<GameModel> ModelOfTheStore() {
        return GameCatalog::Find("Get11")->makeModel("Get11", *settings, Stored());
    }

    std::optional<ModelSettings> settings = ModelSettings::Shipped("Get11");
};

TEST_F(ModelGet11Test, TheModelAndTheGameStoreTheSameRecordStepByStep) {
    ASSERT_TRUE(settings);
    Launch("Get11");
    ASSERT_EQ(State().at("game"), "Get11");
    // Steps 3, 7, 11 and 15 use the preset's boosters in turn: Undo, ClearBrick,
    // ClearNumber, Explosion (the new game's start stock holds each); the rest are taps.
    const char* const kBoosters[] = {"Undo", "ClearBrick", "ClearNumber", "Explosion"};
    const BoosterType kTypes[] = {BoosterType::Undo, BoosterType::ClearBrick,
                                  BoosterType::ClearNumber, BoosterType::Explosion};
    int steps = 0, boosters = 0;
    for (int step = 0; step < 40; ++step) {
        const std::unique_ptr<GameModel> model = ModelOfTheStore();
        ASSERT_EQ(model->ToStoredText(), Stored()) << step << ": the model reads the store back";
        if (model->IsGameOver()) break;
        const int coins = Coins();
        const std::uint64_t seed = 100 + static_cast<std::uint64_t>(step);
        std::optional<TurnOutcome> outcome;
        const std::size_t kind = static_cast<std::size_t>(step / 4);
        if (step % 4 == 3 && kind < 4 && !model->BoosterTargets(kTypes[kind]).empty()) {
            const std::vector<GameMove> targets = model->BoosterTargets(kTypes[kind]);
            const GameMove target = targets[static_cast<std::size_t>(step) % targets.size()];
            const Coords cell = target.cell == GameMove::kNoCell ? Coords{2, 2} : target.cell;
            Random::InitState(seed);
            Ask(TapObject("Canvas/Boosters/" + std::to_string(kind)));
            ASSERT_EQ(State().at("armed"), kBoosters[kind]) << step << ": " << State().dump();
            Ask(TapCell(cell.x, cell.y));
            Random::InitState(seed);
            outcome = model->UseBooster(kTypes[kind], target);
            ASSERT_TRUE(outcome) << step << ": " << kBoosters[kind];
            ++boosters;
        } else {
            const std::vector<GameMove> moves = model->LegalMoves();
            ASSERT_FALSE(moves.empty()) << step;
            const GameMove move = moves[static_cast<std::size_t>(step * 7) % moves.size()];
            Random::InitState(seed);
            for (const Json& command : model->DriverCommands(move)) Ask(command);
            Random::InitState(seed);
            outcome = model->Play(move);
            ASSERT_TRUE(outcome) << step;
        }
        Ask({{"cmd", "settle"}});

        EXPECT_EQ(Stored(), model->ToStoredText()) << step;
        EXPECT_EQ(Coins(), coins + outcome->coins) << step;
        EXPECT_EQ(State().at("isGameOver"), model->IsGameOver()) << step;
        ++steps;
    }
    EXPECT_GT(steps, 10);
    EXPECT_EQ(boosters, 4) << "each of the preset's boosters was used";
}

}  // namespace
}  // namespace brickyard

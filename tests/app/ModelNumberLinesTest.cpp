// The same moves through the number-lines model and through the real game in this
// process store the same records.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "app/GameCatalog.h"
#include "app/support/InProcessDriver.h"
#include "framework/ModelSettings.h"
#include "games/number_lines/NumberLinesModel.h"
#include "platform/Random.h"

namespace brickyard {
namespace {

// Takes two games in turn through up to forty random legal moves, on a model and on the running
// game, then through a number-clearing booster and an undo if the board still allows them. Each
// step goes to the model first and is then driven into the game, after which the stored records
// must agree. OnTheGamesDraws leaves the shared generator seeded for the game's half, so Drive has
// to follow it before anything else draws.
class ModelNumberLinesTest : public test::InProcessDriver {
protected:
    std::string Stored() { return Ask({{"cmd", "prefs"}})["prefs"][game].get<std::string>(); }
    std::int32_t Coins() { return State()["coins"].get<std::int32_t>(); }
    // The game's record, taken up by the game's model as a tool would.
    std::unique_ptr<GameModel> ModelOfStored() {
        const std::optional<ModelSettings> settings = ModelSettings::Shipped(game);
        EXPECT_TRUE(settings);
        for (const GameEntry& entry : GameCatalog::Entries()) {
            // The first catalog entry that provides the game makes the model; with none, the null
            // result fails the caller's check.
            if (entry.Provides(game)) return entry.makeModel(game, *settings, Stored());
        }
        return nullptr;
    }
    // The model's step on the draws the game makes next: both start from one seed.
    template <class Step>
    auto OnTheGamesDraws(Step step) {
        // Raised before use, so the first step runs on 101 and each later step, in the second game
        // too, gets a seed of its own.
        const std::uint64_t seed = ++seed_;
        Random::InitState(seed);
        auto result = step();
        // The step may have taken draws, so the generator goes back to the same start for the
        // game.
        Random::InitState(seed);
        return result;
    }
    std::uint64_t seed_ = 100;
    void Drive(const std::vector<Json>& commands) {
        for (const Json& command : commands) Ask(command);
    }
};

TEST_F(ModelNumberLinesTest, SeededMovesStoreWhatTheGameStores) {
    for (const char* shown : {"NumberLines", "NumberLinesHex"}) {
        Launch(shown, 0);
        Ask({{"cmd", "settle"}});
        std::unique_ptr<GameModel> model = ModelOfStored();
        ASSERT_TRUE(model) << shown;
        ASSERT_EQ(model->ToStoredText(), Stored()) << shown;
        std::mt19937 pick(9);
        // A running total: the model's reported gains are added to it, so the game's balance is
        // checked against the whole run so far.
        std::int32_t coins = Coins();
        int turn = 0;
        for (; turn < 40 && !model->IsGameOver(); ++turn) {
            const std::vector<GameMove> moves = model->LegalMoves();
            ASSERT_FALSE(moves.empty()) << shown;
            const GameMove move = moves[pick() % moves.size()];
            const auto outcome = OnTheGamesDraws([&] { return model->Play(move); });
            ASSERT_TRUE(outcome) << shown;
            Drive(model->DriverCommands(move));
            ASSERT_EQ(Stored(), model->ToStoredText()) << shown << " turn " << turn;
            coins += outcome->coins;
            EXPECT_EQ(Coins(), coins) << shown << " turn " << turn;
            EXPECT_EQ(State()["isGameOver"], model->IsGameOver()) << shown;
        }
        EXPECT_GT(turn, 10) << shown;
        // A board booster and an undo, tapped as the player taps them.
        const std::vector<GameMove> targets = model->BoosterTargets(BoosterType::ClearNumber);
        // Skipped when the moves ended the game or left nothing to clear.
        if (!model->IsGameOver() && !targets.empty()) {
            const GameMove target = targets[pick() % targets.size()];
            const auto cleared = OnTheGamesDraws(
                [&] { return model->UseBooster(BoosterType::ClearNumber, target); });
            ASSERT_TRUE(cleared) << shown;
            Drive({TapObject("Canvas/Boosters/2"),
                   TapCell(target.cell.x, target.cell.y),
                   {{"cmd", "settle"}}});
            EXPECT_EQ(Stored(), model->ToStoredText()) << shown;
            // Not seeded, unlike the steps before: the undo has to store the same record on both
            // sides whatever draws come next. The model gets an empty move, while the game is
            // given a tap on cell 0, 0.
            ASSERT_TRUE(model->UseBooster(BoosterType::Undo, {})) << shown;
            Drive({TapObject("Canvas/Boosters/0"), TapCell(0, 0), {{"cmd", "settle"}}});
            EXPECT_EQ(Stored(), model->ToStoredText()) << shown;
        }
    }
}

}  // namespace
}  // namespace brickyard

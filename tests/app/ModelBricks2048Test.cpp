// The 2048-bricks model against the real game: the same seeded moves through the model
// and through the app's driver commands store the same records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/support/InProcessDriver.h"
#include "framework/ModelSettings.h"
#include "games/bricks2048/Bricks2048Entry.h"
#include "games/bricks2048/Bricks2048Model.h"
#include "platform/Random.h"

namespace brickyard {
namespace {

constexpr const char* kGame = "Bricks2048";

class ModelBricks2048Test : public test::InProcessDriver {
protected:
    std::string Stored() { return Ask({{"cmd", "prefs"}})["prefs"].value(kGame, ""); }
    // The model's falling brick brought down to where the game's steady fall has taken
    // its own (the fall is the window's clock).
    void FollowTheFall(Bricks2048Model& model) {
        const Json state = State();
        if (!state.contains("falling")) return;
        const int row = state["falling"]["y"].get<int>();
        while (model.FallingCell().y > row && model.FallStep()) {
        }
        ASSERT_EQ(model.FallingCell().x, state["falling"]["x"].get<int>());
        ASSERT_EQ(model.FallingCell().y, row);
    }
};

TEST_F(ModelBricks2048Test, SeededMovesStoreTheSameRecordsAsTheGame) {
    Launch(kGame);
    Ask({{"cmd", "settle"}});
    const std::optional<ModelSettings> settings = ModelSettings::Shipped(kGame);
    ASSERT_TRUE(settings.has_value());
    // The game dealt by the window, taken from its stored record.
    std::unique_ptr<GameModel> made = Bricks2048Entry().makeModel(kGame, *settings, Stored());
    auto* model = dynamic_cast<Bricks2048Model*>(made.get());
    ASSERT_NE(model, nullptr);
    FollowTheFall(*model);
    ASSERT_EQ(model->ToStoredText(), Stored());

    std::mt19937 pick(9);
    const int coinsBefore = State()["coins"].get<int>();
    int coins = 0, merges = 0, turns = 0;
    for (std::uint64_t seed = 100; turns < 400 && !model->IsGameOver(); ++seed, ++turns) {
        SCOPED_TRACE("turn " + std::to_string(turns));
        const std::vector<GameMove> moves = model->LegalMoves();
        ASSERT_FALSE(moves.empty());
        const GameMove move =
            moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(pick)];
        const std::vector<Json> commands = model->DriverCommands(move);
        // Both draw from the same seed for the turn.
        Random::InitState(seed);
        const std::optional<TurnOutcome> outcome = model->Play(move);
        ASSERT_TRUE(outcome.has_value());
        coins += outcome->coins;
        merges += outcome->points > 0 ? 1 : 0;
        Random::InitState(seed);
        for (const Json& command : commands) {
            // The last chance's offer counts down once lost, and `settle` would wait it out.
            if (outcome->gameOver && command == Json{{"cmd", "settle"}}) {
                Ask({{"cmd", "advance"}, {"seconds", 2.0}});
            } else {
                Ask(command);
            }
        }
        FollowTheFall(*model);
        ASSERT_EQ(model->ToStoredText(), Stored());
        ASSERT_EQ(State()["coins"].get<int>(), coinsBefore + coins);
    }
    EXPECT_GT(merges, 10) << "the moves merged bricks";
    // The walk ends lost, with the game showing the loss the model decided.
    ASSERT_TRUE(model->IsGameOver());
    EXPECT_EQ(State()["isGameOver"], true);

    // The last chance the panel offers, watched to its reward: the same clear on both.
    for (int frame = 0; frame < 600 && !Shown("Canvas/GameOver/LastChance/Watch"); ++frame)
        Ask({{"cmd", "frames"}, {"n", 1}});
    ASSERT_TRUE(Shown("Canvas/GameOver/LastChance/Watch")) << State().dump();
    Random::InitState(7);
    ASSERT_TRUE(model->LastChance(settings->preset.lastChance).has_value());
    Random::InitState(7);
    Ask(TapObject("Canvas/GameOver/LastChance/Watch"));
    for (int frame = 0; frame < 3000 && State()["isGameOver"] == true; ++frame)
        Ask({{"cmd", "frames"}, {"n", 1}});
    Ask({{"cmd", "settle"}});
    FollowTheFall(*model);
    EXPECT_EQ(model->ToStoredText(), Stored());
    EXPECT_EQ(State()["isGameOver"], model->IsGameOver());
}

}  // namespace
}  // namespace brickyard

// The merged game's model against the game itself: made from the game's stored record, fed
// the same moves and boosters with the same draws, it stores the same record each step.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/GameCatalog.h"
#include "app/support/InProcessDriver.h"
#include "framework/GameEntry.h"
#include "framework/ModelSettings.h"
#include "platform/Random.h"

namespace brickyard {
namespace {

// Plays up to forty steps on a model and on the running game side by side, comparing them after
// each. The model starts from the record the game has stored and lists the legal moves and booster
// targets, from which a seeded bot picks. Each step runs on the model first and is then replayed
// in the game as driver commands. Both draw from one shared generator, so it is seeded alike
// before each half.
class ModelMergedTest : public test::InProcessDriver {
protected:
    std::string StoredRecord() {
        return Ask({{"cmd", "prefs"}})["prefs"]["Merged"].get<std::string>();
    }
    std::int64_t Coins() { return State()["coins"].get<std::int64_t>(); }
    // The game's draws for a step are the model's: both start from the same seed.
    template <class Step>
    void WithTheSameDraws(std::uint64_t draws, Step step) {
        Random::InitState(draws);
        step();
    }
};

TEST_F(ModelMergedTest, TheModelAndTheGameStoreTheSameRecordsMoveForMove) {
    Launch("Merged");
    const GameEntry* entry = GameCatalog::Find("Merged");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->makeModel);
    const std::optional<ModelSettings> settings = ModelSettings::Shipped("Merged");
    ASSERT_TRUE(settings);
    std::unique_ptr<GameModel> model = entry->makeModel("Merged", *settings, StoredRecord());
    ASSERT_EQ(model->ToStoredText(), StoredRecord()) << "resumed as the window resumed it";

    // A generator of its own, so picking a move takes no draws from the shared one; the fixed seed
    // repeats the same picks.
    std::mt19937 bot(17);
    int boosters = 0;
    for (int step = 0; step < 40 && !model->IsGameOver(); ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const auto draws = static_cast<std::uint64_t>(1000 + step);
        const std::int64_t coins = Coins();
        std::vector<Json> commands;
        std::optional<TurnOutcome> outcome;
        // Now and then a booster: a brick cleared, a blast, a step back.
        const BoosterType kinds[] = {BoosterType::ClearBrick, BoosterType::Explosion,
                                     BoosterType::Undo};
        // Steps 8, 17, 26 and 35 try a booster. With no targets an ordinary move is played
        // instead, and the same kind is tried at the next such step.
        const std::vector<GameMove> targets =
            step % 9 == 8 ? model->BoosterTargets(kinds[boosters % 3]) : std::vector<GameMove>{};
        if (!targets.empty()) {
            const BoosterType kind = kinds[boosters++ % 3];
            const GameMove target =
                targets[std::uniform_int_distribution<std::size_t>(0, targets.size() - 1)(bot)];
            const int button = kind == BoosterType::Undo         ? 0
                               : kind == BoosterType::ClearBrick ? 2
                                                                 : 3;
            // A negative target coordinate cannot be tapped, so 2 takes its place.
            commands = {TapObject("Canvas/Boosters/" + std::to_string(button)),
                        TapCell(target.cell.x < 0 ? 2 : target.cell.x,
                                target.cell.y < 0 ? 2 : target.cell.y),
                        {{"cmd", "settle"}}};
            WithTheSameDraws(draws, [&] { outcome = model->UseBooster(kind, target); });
        } else {
            const std::vector<GameMove> moves = model->LegalMoves();
            ASSERT_FALSE(moves.empty());
            const GameMove move =
                moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(bot)];
            // Asked for before Play, while the model still stands at the position the move belongs
            // to.
            commands = model->DriverCommands(move);
            WithTheSameDraws(draws, [&] { outcome = model->Play(move); });
        }
        ASSERT_TRUE(outcome);
        // The model's half has moved the shared generator on, so it is seeded again for the game:
        // at step 3 both halves start from 1003.
        WithTheSameDraws(draws, [&] {
            for (const Json& command : commands) Ask(command);
        });
        // Stops at the first difference, since later moves are chosen from the model and might no
        // longer suit the game.
        ASSERT_EQ(StoredRecord(), model->ToStoredText());
        EXPECT_EQ(Coins(), coins + outcome->coins);
        EXPECT_EQ(State()["isGameOver"], model->IsGameOver());
    }
    EXPECT_GT(boosters, 0);
}

}  // namespace
}  // namespace brickyard

// The 1010 game's model against the game itself: the model made from what the game
// stored, then the same moves and boosters through both, each step on the same random
// draws, must store the same record and win the same coins.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/GameCatalog.h"
#include "app/support/InProcessDriver.h"
#include "framework/GameModel.h"
#include "framework/ModelSettings.h"
#include "games/block1010/Block1010Model.h"
#include "platform/Random.h"

namespace brickyard {
namespace {

constexpr const char* kGame = "Block1010";

class ModelBlock1010Test : public test::InProcessDriver {
protected:
    Json Prefs() { return Ask({{"cmd", "prefs"}}).at("prefs"); }
    std::string Stored() { return Prefs().at(kGame).get<std::string>(); }
    int Coins() {
        return Json::parse(Prefs().at("UserProgress").get<std::string>()).at("coins").get<int>();
    }

    // The driver commands that use a booster of the shown game on a model's target.
    static std::vector<Json> BoosterCommands(BoosterType type, const GameMove& target) {
        const char* button = nullptr;
        switch (type) {
            case BoosterType::Undo:
                return {TapObject("Canvas/Boosters/0"), TapCell(5, 5)};
            case BoosterType::RemoveFigure:
                return {TapObject("Canvas/Boosters/1"),
                        TapObject(Block1010Model::SlotPath(target.piece))};
            case BoosterType::ClearHorizontalLine:
                button = "Canvas/Boosters/2";
                break;
            case BoosterType::ClearVerticalLine:
                button = "Canvas/Boosters/3";
                break;
            default:
                button = "Canvas/Boosters/4";
                break;
        }
        return {TapObject(button), TapCell(target.cell.x, target.cell.y)};
    }

    // An interstitial that the ad manager tries between actions covers the screen while
    // it loads, and takes the taps meanwhile.
    void WhileLoadingCovers() {
        for (int i = 0; i < 40; ++i) {
            const Json panels = State().at("panels");
            if (std::find(panels.begin(), panels.end(), Json("Loading")) == panels.end()) return;
            Ask({{"cmd", "advance"}, {"seconds", 0.25}});
        }
        FAIL() << "the loading cover stays";
    }

    // Both sides draw from the same seed for the step.
    template <class Step>
    void Seeded(std::uint64_t seed, Step step) {
        Random::InitState(seed);
        step();
    }
};

TEST_F(ModelBlock1010Test, SeededMovesAndBoostersStoreTheSameRecordsAsTheGame) {
    Launch(kGame);
    const GameEntry* entry = GameCatalog::Find(kGame);
    ASSERT_TRUE(entry && entry->makeModel);
    const std::optional<ModelSettings> settings = ModelSettings::Shipped(kGame);
    ASSERT_TRUE(settings);
    const std::unique_ptr<GameModel> model = entry->makeModel(kGame, *settings, Stored());
    ASSERT_EQ(model->ToStoredText(), Stored()) << "resumed as the window resumed it";

    // A booster now and then, each kind once, in the order of the game's booster row.
    const std::vector<std::pair<int, BoosterType>> boosters = {
        {5, BoosterType::RemoveFigure},         {9, BoosterType::Undo},
        {14, BoosterType::ClearHorizontalLine}, {18, BoosterType::ClearVerticalLine},
        {23, BoosterType::Explosion},           {27, BoosterType::Undo}};
    std::mt19937 bot(11);
    const auto pick = [&bot](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(bot);
    };
    int coins = Coins();
    int turns = 0;
    int boosts = 0;
    bool tookLastChance = false;
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE(step);
        const std::uint64_t seed = 100 + static_cast<std::uint64_t>(step);
        if (model->IsGameOver()) {
            // The game-over panel's offer, watched to its reward; a second loss ends it.
            if (tookLastChance) break;
            tookLastChance = true;
            Seeded(seed, [&] {
                Ask(TapObject("Canvas/GameOver/LastChance/Watch"));
                Ask({{"cmd", "advance"}, {"seconds", 2.5}});
            });
            Seeded(seed, [&] { ASSERT_TRUE(model->TakeLastChance()); });
            ASSERT_EQ(Stored(), model->ToStoredText());
            continue;
        }
        bool boosted = false;
        for (const auto& [at, type] : boosters) {
            if (at != step) continue;
            const std::vector<GameMove> targets = model->BoosterTargets(type);
            if (targets.empty()) break;
            const GameMove target = targets[pick(targets.size())];
            Seeded(seed, [&] {
                const std::vector<Json> commands = BoosterCommands(type, target);
                Ask(commands[0]);
                WhileLoadingCovers();
                Ask(commands[1]);
            });
            Seeded(seed, [&] { ASSERT_TRUE(model->UseBooster(type, target)); });
            boosted = true;
            ++boosts;
        }
        if (!boosted) {
            const std::vector<GameMove> moves = model->LegalMoves();
            ASSERT_FALSE(moves.empty());
            const GameMove move = moves[pick(moves.size())];
            Seeded(seed, [&] {
                for (const Json& command : model->DriverCommands(move)) Ask(command);
            });
            std::optional<TurnOutcome> outcome;
            Seeded(seed, [&] { outcome = model->Play(move); });
            ASSERT_TRUE(outcome);
            coins += outcome->coins;
            ++turns;
        }
        ASSERT_EQ(Stored(), model->ToStoredText());
        ASSERT_EQ(Coins(), coins);
    }
    EXPECT_GE(turns, 20);
    EXPECT_EQ(boosts, static_cast<int>(boosters.size())) << "every booster had a target";
    EXPECT_TRUE(tookLastChance) << "the game was lost and played on";
    const Json state = State();
    EXPECT_EQ(state.at("score"), model->Score());
    EXPECT_EQ(state.at("isGameOver"), model->IsGameOver());
}

}  // namespace
}  // namespace brickyard

// The rings game's model against the game itself: from the game's stored record, the same
// moves, boosters and last chance through the model and through the real app store the
// same records and win the same coins.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/support/InProcessDriver.h"
#include "framework/ModelSettings.h"
#include "games/rings/RingsEntry.h"
#include "platform/Random.h"

namespace brickyard {
namespace {

class ModelRingsTest : public test::InProcessDriver {
protected:
    std::string Stored() { return Ask({{"cmd", "prefs"}})["prefs"]["Rings"].get<std::string>(); }
    int Coins() { return State()["coins"].get<int>(); }
    // An advertisement the booster's tap brought up (its loading cover, then the ad) is
    // over before the board is tapped, as a player would wait for it.
    void AwaitAds() {
        for (int wait = 0; wait < 120; ++wait) {
            const Json panels = State()["panels"];
            const bool covered = std::any_of(panels.begin(), panels.end(), [](const Json& p) {
                return p != "Banner" && p != "MRec";
            });
            if (!covered) return;
            Ask({{"cmd", "advance"}, {"seconds", 0.5}});
        }
        ADD_FAILURE() << "an advertisement stayed on screen";
    }

    // The button of the booster kind in the preset's list.
    static std::string Button(const ModelSettings& settings, const std::string& name) {
        const auto& list = settings.preset.BoosterConfigs();
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].boosterName == name) return "Canvas/Boosters/" + std::to_string(i);
        }
        ADD_FAILURE() << "no booster " << name;
        return "";
    }

    // The same draws for both sides of a step: the game's own and then the model's.
    static void Reseed(int step) { Random::InitState(9000 + static_cast<std::uint64_t>(step)); }
};

TEST_F(ModelRingsTest, TheSameMovesBoostersAndLastChanceStoreTheSameRecords) {
    Launch("Rings");
    const std::optional<ModelSettings> settings = ModelSettings::Shipped("Rings");
    ASSERT_TRUE(settings);
    const std::string start = Stored();
    std::unique_ptr<GameModel> model = RingsEntry().makeModel("Rings", *settings, start);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->ToStoredText(), start) << "the game's record, resumed as it is";

    // Each booster once, at chosen steps; the set's path comes from the model's commands.
    const std::vector<std::pair<BoosterType, std::string>> boosters = {
        {BoosterType::ClearBrick, "ClearBrick"},
        {BoosterType::RemoveFigure, "RemoveFigure"},
        {BoosterType::Explosion, "Explosion"},
        {BoosterType::Undo, "Undo"},
        {BoosterType::ClearHorizontalLine, "ClearHorizontalLine"},
        {BoosterType::ClearVerticalLine, "ClearVerticalLine"}};
    std::size_t nextBooster = 0;
    std::mt19937 bot(17);
    const auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(bot);
    };
    int coins = Coins();
    int moves = 0;
    int lastChances = 0;
    // Until some turns after a last chance.
    int afterLastChance = 0;
    for (int step = 0; step < 1500 && afterLastChance < 10; ++step) {
        if (lastChances > 0) ++afterLastChance;
        SCOPED_TRACE(step);
        if (model->IsGameOver()) {
            ASSERT_EQ(State()["isGameOver"], true);
            // The offer is taken at once: a watched advertisement, then its reward.
            Reseed(step);
            Ask(TapObject("Canvas/GameOver/LastChance/Watch"));
            Ask({{"cmd", "advance"}, {"seconds", 30}});
            Reseed(step);
            ASSERT_TRUE(model->TakeLastChance());
            ++lastChances;
        } else if (step % 6 == 5 && nextBooster < boosters.size()) {
            const auto& [kind, name] = boosters[nextBooster];
            const std::vector<GameMove> targets = model->BoosterTargets(kind);
            if (targets.empty()) continue;
            ++nextBooster;
            const GameMove target = targets[pick(targets.size())];
            Reseed(step);
            Ask(TapObject(Button(*settings, name)));
            AwaitAds();
            if (kind == BoosterType::RemoveFigure) {
                Ask(TapObject(model->DriverCommands({})[0]["object"].get<std::string>()));
            } else {
                // Undo is aimed at the board; any cell will do.
                const Coords cell = kind == BoosterType::Undo ? Coords{1, 1} : target.cell;
                Ask(TapCell(cell.x, cell.y));
            }
            Ask({{"cmd", "settle"}});
            Reseed(step);
            ASSERT_TRUE(model->UseBooster(kind, target));
        } else {
            const std::vector<GameMove> legal = model->LegalMoves();
            ASSERT_FALSE(legal.empty());
            const GameMove move = legal[pick(legal.size())];
            Reseed(step);
            for (const Json& command : model->DriverCommands(move)) Ask(command);
            // A lost game's offer is not left to time out.
            if (!State()["isGameOver"].get<bool>()) Ask({{"cmd", "settle"}});
            Reseed(step);
            const std::optional<TurnOutcome> outcome = model->Play(move);
            ASSERT_TRUE(outcome);
            coins += outcome->coins;
            ++moves;
        }
        ASSERT_EQ(Stored(), model->ToStoredText());
        ASSERT_EQ(Coins(), coins);
        const Json state = State();
        EXPECT_EQ(state["score"], model->Score());
        EXPECT_EQ(state["isGameOver"], model->IsGameOver());
    }
    EXPECT_GT(moves, 50);
    EXPECT_EQ(nextBooster, boosters.size()) << "every booster was used";
    EXPECT_GE(lastChances, 1);
}

}  // namespace
}  // namespace brickyard

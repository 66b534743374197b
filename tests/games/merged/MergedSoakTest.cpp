#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "framework/LastChance.h"
#include "games/merged/MergedFixture.h"
#include "platform/Random.h"

namespace brickyard {
namespace {

class MergedSoakTest : public test::MergedFixture {
protected:
    // The cell of each brick of the group, in group order, with the first on `first`,
    // as the group lies now (turned or not).
    std::vector<Coords> CellsFrom(Coords first) const {
        std::vector<Coords> cells;
        const Vec2 pitch = game->GetWorldBrickSize();
        const Vec2 origin = FirstBrickWorld();
        for (const auto& brick : Area().bricks) {
            const Vec2 d = brick->rectTransform().position() - origin;
            const float scale = Area().areaRect().localScale->x;
            cells.push_back(
                {first.x + static_cast<std::int32_t>(std::lround(d.x / scale / pitch.x)),
                 first.y + static_cast<std::int32_t>(std::lround(d.y / scale / pitch.y))});
        }
        return cells;
    }
    // Every cell the group's first brick can be dropped on.
    std::vector<Coords> FittingDrops() const {
        std::vector<Coords> drops;
        for (std::int32_t x = 0; x < 5; ++x) {
            for (std::int32_t y = 0; y < 5; ++y) {
                bool fits = true;
                for (const Coords c : CellsFrom({x, y})) {
                    fits = fits && game->field.InBounds(c) && game->field.at(c).IsNull();
                }
                if (fits) drops.push_back({x, y});
            }
        }
        return drops;
    }
    // After a settled turn: nothing is left to merge, and the record holds the board.
    void ExpectSettled(int drop) const {
        const auto& numbers = game->Numbers();
        for (std::int32_t x = 0; x < 5; ++x) {
            for (std::int32_t y = 0; y < 5; ++y) {
                ASSERT_TRUE(MergedRules::MergeArea(numbers, {x, y}, 3).empty())
                    << "three equal bricks connected at " << Coords{x, y} << ", drop " << drop;
            }
        }
        const Json stored = Stored();
        ASSERT_EQ(stored.at("field").get<std::vector<int>>(), Flatten(Board())) << "drop " << drop;
        ASSERT_EQ(stored.at("nextBricks").get<std::vector<int>>(), Group()) << "drop " << drop;
        ASSERT_FALSE(game->IsTurnRunning()) << "drop " << drop;
    }
    // Arms one of the game's boosters and either uses it on a random target or cancels it.
    void PlayABooster(std::mt19937& bot) {
        static constexpr BoosterType kKinds[] = {BoosterType::Undo, BoosterType::RemoveFigure,
                                                 BoosterType::ClearBrick, BoosterType::Explosion};
        const BoosterType kind = kKinds[std::uniform_int_distribution<int>(0, 3)(bot)];
        Arm(kind);
        const int choice = std::uniform_int_distribution<int>(0, 3)(bot);
        if (choice == 0) {
            Disarm();  // the player thought better of it
            return;
        }
        if (kind == BoosterType::RemoveFigure) {
            TapGroup();
        } else {
            const Coords cell{std::uniform_int_distribution<int>(0, 4)(bot),
                              std::uniform_int_distribution<int>(0, 4)(bot)};
            if (NumberedBrick* brick = game->field.at(cell).Get()) {
                brick->PointerClick.Raise(*brick);
            } else {
                game->OnHighlightedTargetClick(game->fieldTransform.Get());
            }
        }
        Disarm();
    }
    void NewGame() {
        State().Reset();
        UserProgress::Current().SaveGameState(kId);
        Close();
        Start();
    }
};

TEST_F(MergedSoakTest, BotDropsTwoThousandGroupsWithoutAnError) {
    constexpr int kDrops = 2000;
    Random::InitState(2027);
    std::mt19937 bot(5);  // the bot's choices, apart from the game's own draws
    const auto chance = [&bot](double p) { return std::bernoulli_distribution(p)(bot); };
    Start();
    int games = 1;
    int lastChances = 0;
    for (int drop = 0; drop < kDrops; ++drop) {
        for (int turns = std::uniform_int_distribution<int>(0, 3)(bot); turns > 0; --turns) {
            TapGroup();
            Advance(0.2);
        }
        std::vector<Coords> drops = FittingDrops();
        // A pair may fit only the other way round.
        for (int turns = 0; drops.empty() && turns < 3; ++turns) {
            TapGroup();
            Advance(0.2);
            drops = FittingDrops();
        }
        ASSERT_FALSE(drops.empty()) << "a game that goes on has room for its group, drop " << drop;
        const Coords cell =
            drops[std::uniform_int_distribution<std::size_t>(0, drops.size() - 1)(bot)];
        if (drop % 10 == 0) {
            DragFirstTo(cell);  // now and then through the event system
        } else {
            DropFirstOn(cell);
        }
        ASSERT_TRUE(game->IsTurnRunning()) << "the group fitted, drop " << drop;
        if (chance(0.06)) {
            Advance(std::uniform_real_distribution<double>(0.0, 0.6)(bot));
            // Mid-turn, or just after: a lost game's panel covers the booster row.
            if (gameOvers == 0) PlayABooster(bot);
        }
        Settle();
        if (gameOvers == 0 && chance(0.03)) {
            PlayABooster(bot);  // at rest
            Settle();
        }
        ExpectSettled(drop);
        if (gameOvers > 0) {
            ASSERT_FALSE(MergedRules::IsCanPlaceBricks(game->Numbers(),
                                                       static_cast<std::int32_t>(Group().size())))
                << "lost with room for the group, drop " << drop;
            if (chance(0.5)) {
                LastChance offer;
                offer.LastChanceType = LastChanceType::Explosion;
                game->LastChance(offer);
                Settle();
                gameOvers = 0;
                ++lastChances;
                ASSERT_TRUE(MergedRules::IsCanPlaceBricks(game->Numbers(), 1))
                    << "a last chance frees a full board";
            } else {
                NewGame();
                ++games;
            }
        }
    }
    EXPECT_GT(games, 1) << "the bot lost at least once on the way";
    EXPECT_GT(lastChances, 0);
}

}  // namespace
}  // namespace brickyard

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "games/rings/support/RingsFixture.h"
#include "platform/Random.h"

namespace brickyard {
namespace {

class RingsSoakTest : public test::RingsFixture {
protected:
    // The cells the waiting set fits now.
    std::vector<Coords> FittingCells() const {
        std::vector<Coords> cells;
        const RingValues board = Board();
        for (std::int32_t x = 0; x < 3; ++x) {
            for (std::int32_t y = 0; y < 3; ++y) {
                if (RingsRules::CanMerge(board.at(x, y), Waiting())) cells.push_back({x, y});
            }
        }
        return cells;
    }

    // The drag's last step and the release, straight to the set rather than through the
    // event system: the finger where the carried set's pivot comes over the cell's centre.
    void PlaceDirectly(Coords cell) {
        NextRingController& set = *game->nextRing;
        PointerEventData finger;
        finger.position = CellWorld(cell) - set.CarriedPosition({0, 0});
        set.OnDrag(finger);
        set.OnPointerUp(finger);
    }

    // Runs frames until no routine or destruction is pending, as the driver's settle, in
    // long steps to keep the run short: every wait of the game counts game time.
    void Settle() {
        for (int frame = 0;
             frame < 100 && (scene->PendingRoutineCount() > 0 || scene->PendingDestroyCount() > 0);
             ++frame) {
            scene->Frame(0.1);
        }
        ASSERT_EQ(scene->PendingRoutineCount(), 0u);
    }

    // The restart button: the record is marked lost and the screen built again.
    void NewGame() {
        State().Reset();
        UserProgress::Current().SaveGameState(RingsScene::kGameId);
        CloseGame();
        StartGame();
    }

    void ExpectSettledTurn(int drop) {
        ASSERT_EQ(SetsShown(), 1) << "drop " << drop;
        const std::vector<std::int32_t> colours = RingsRules::GetColors(Waiting());
        ASSERT_GE(colours.size(), 1u) << "drop " << drop;
        ASSERT_LE(colours.size(), 2u) << "drop " << drop;
        if (colours.size() == 2) {
            ASSERT_NE(colours[0], colours[1]) << "drop " << drop;
        }
        for (const std::int32_t c : colours) ASSERT_LT(c, game->Model().ColorsCount());
        ASSERT_FALSE(FittingCells().empty())
            << "drop " << drop << ": a game that goes on has a set that fits";
        ASSERT_EQ(State().FieldSaves().size(), State().Saves().size()) << "drop " << drop;
        // Reading the whole stored record back is slow with a long history; now and then.
        if (drop % 20 == 0) {
            ASSERT_EQ(StoredJson()["nextRing"].get<std::vector<std::int32_t>>(), WaitingSlots())
                << "drop " << drop;
        }
    }
};

TEST_F(RingsSoakTest, BotDropsTwoThousandSetsWithBoostersAndUndosWithoutAnError) {
    constexpr int kDrops = 2000;
    const BoosterType kinds[] = {BoosterType::ClearBrick,        BoosterType::Explosion,
                                 BoosterType::RemoveFigure,      BoosterType::ClearHorizontalLine,
                                 BoosterType::ClearVerticalLine, BoosterType::Undo};
    Random::InitState(2025);
    std::mt19937 bot(11);  // the bot's choices, apart from the game's own draws
    const auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(bot);
    };
    StartGame();
    int games = 1;
    int gapUndos = 0;
    int mostColours = 0;
    for (int drop = 0; drop < kDrops; ++drop) {
        const std::vector<Coords> cells = FittingCells();
        const Coords cell = cells[pick(cells.size())];
        const std::size_t undoPoints = State().FieldSaves().size();
        if (drop % 5 == 0) {
            DropOn(cell);
        } else {
            PlaceDirectly(cell);
        }
        ASSERT_EQ(State().FieldSaves().size(), undoPoints + 1) << "drop " << drop;

        if (game->IsDealPending() && drop % 7 == 0) {
            ++gapUndos;
            ASSERT_TRUE(UseBooster(BoosterType::Undo, nullptr)) << "drop " << drop;
        }
        Settle();
        if (gameOvers > 0) {
            ASSERT_TRUE(State().IsGameOver());
            NewGame();
            ++games;
            Settle();
        }
        mostColours = std::max(mostColours, game->Model().ColorsCount());
        ExpectSettledTurn(drop);

        if (drop % 41 == 0) {
            const BoosterType kind = kinds[pick(std::size(kinds))];
            Component* target =
                &At({static_cast<std::int32_t>(pick(3)), static_cast<std::int32_t>(pick(3))});
            if (kind == BoosterType::RemoveFigure) target = game->nextRing.Get();
            UseBooster(kind, target);
            Settle();
            ExpectSettledTurn(drop);
        }
    }
    EXPECT_GT(games, 1) << "the bot lost at least once on the way";
    EXPECT_GT(gapUndos, 5);
    EXPECT_GE(mostColours, 4);
}

}  // namespace
}  // namespace brickyard

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "framework/FigurePlacement.h"
#include "games/make10/Make10Fixture.h"
#include "platform/Random.h"

namespace brickyard {
namespace {

class Make10SoakTest : public test::Make10Fixture {
protected:
    struct Move {
        int slot;
        Coords cell;
    };

    // Every placement that fits now, slot by slot.
    std::vector<Move> FittingMoves() const {
        std::vector<Move> moves;
        for (int i = 0; i < SlotCount(); ++i) {
            // A slot without bricks has no cells to place, so it offers no move.
            if (Slot(i).bricks.empty()) continue;
            const std::vector<Coords> cells = FigurePlacement::FigureCells(Slot(i));
            for (std::int32_t x = 0; x < 6; ++x) {
                for (std::int32_t y = 0; y < 6; ++y) {
                    if (FigurePlacement::FitsAt(game->field, x, y, cells))
                        moves.push_back({i, {x, y}});
                }
            }
        }
        return moves;
    }

    // A drop without the frames of a drag: the figure is lifted, stood at full scale where
    // its glides would take it, carried so that it lies over the cell, and let go there.
    void PlaceDirectly(int i, Coords cell) {
        FigureController& slot = Slot(i);
        PointerEventData press;
        press.position = slot.slotRect().position();
        slot.OnPointerDown(press);
        slot.slotRect().localScale = {1, 1, 1};
        slot.slotRect().anchoredPosition = slot.targetPosition() + slot.offset();
        PointerEventData carry;
        carry.position = press.position + (CellWorld(cell) - FigureMin(slot));
        slot.OnDrag(carry);
        slot.OnPointerUp(carry);
    }

    // A settled board: stored as shown, no line left at ten, the undo lists in step.
    void ExpectSettled(int placed) const {
        SCOPED_TRACE(testing::Message() << "placement " << placed);
        const Grid<int> board = Board();
        const std::vector<std::int32_t> stored = State().GetField();
        ASSERT_EQ(stored.size(), 36u);
        for (std::int32_t x = 0; x < 6; ++x) {
            // The stored list runs column by column, so cell (2, 3) is entry 2 * 6 + 3 = 15.
            for (std::int32_t y = 0; y < 6; ++y)
                EXPECT_EQ(stored[static_cast<std::size_t>(x * 6 + y)], board.at(x, y));
        }
        for (std::int32_t i = 0; i < 6; ++i) {
            EXPECT_NE(Make10Rules::RowSum(board, i), 10) << "row " << i;
            EXPECT_NE(Make10Rules::ColumnSum(board, i), 10) << "column " << i;
        }
        // A brick object left behind after a merge, or a number without its object, shows up here
        // as a difference in the counts.
        EXPECT_EQ(BrickObjectsOnBoard(),
                  static_cast<int>(Make10Rules::OccupiedCells(board).size()));
        EXPECT_EQ(State().GetFigures(), game->figures);
        EXPECT_EQ(State().FieldSaves().size(), State().Saves().size());
    }

    // Some brick on the board, or null.
    Component* AnyBrick(std::mt19937& bot) const {
        const std::vector<Coords> cells = Make10Rules::OccupiedCells(Board());
        // On an empty board cells.size() - 1 would wrap round to a huge index, so this has to come
        // before the draw.
        if (cells.empty()) return nullptr;
        return game->field
            .at(cells[std::uniform_int_distribution<std::size_t>(0, cells.size() - 1)(bot)])
            .Get();
    }

    void UseRandomBooster(std::mt19937& bot) {
        const BoosterType kinds[] = {
            BoosterType::Undo,      BoosterType::ClearBrick,          BoosterType::ClearNumber,
            BoosterType::Explosion, BoosterType::ClearHorizontalLine, BoosterType::RemoveFigure};
        const BoosterType type = kinds[std::uniform_int_distribution<int>(0, 5)(bot)];
        Component* target = AnyBrick(bot);
        if (type == BoosterType::RemoveFigure) {
            target = nullptr;
            for (int i = 0; i < SlotCount(); ++i) {
                // No break, so the last slot that still holds a figure becomes the target.
                if (!Slot(i).bricks.empty()) target = &Slot(i);
            }
        }
        // Read before the booster is used, because the booster may start a chain of its own.
        const bool chain = game->IsChainRunning();
        const std::optional<bool> heard = UseBooster(type, target);
        if (chain) {
            // This asks whether heard holds an answer at all, not whether the answer is false.
            EXPECT_FALSE(heard) << "a tap during a chain waits";
            game->HighlightBoosterTarget(type, false);
        }
    }

    // The restart button: the record is marked lost and the screen built again.
    void Restart() {
        // The reset record is saved before the screen closes, so that the new screen does not
        // start from the lost game.
        State().Reset();
        UserProgress::Current().SaveGameState(Make10Scene::kGameId);
        CloseGame();
        StartGame();
    }
};

TEST_F(Make10SoakTest, BotPlacesTwoThousandFiguresWithBoostersWithoutAnError) {
    constexpr int kPlacements = 2000;
    Random::InitState(2025);
    std::mt19937 bot(11);  // the bot's choices, apart from the game's own draws
    StartGame();
    int games = 1;
    for (int placed = 0; placed < kPlacements; ++placed) {
        const std::vector<Move> moves = FittingMoves();
        ASSERT_FALSE(moves.empty()) << "a game that goes on has a figure that fits";
        const Move move =
            moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(bot)];
        const int score = State().Score();
        // One placement in ten goes through DropOn and the rest through PlaceDirectly, so both
        // ways of letting a figure go are exercised.
        if (placed % 10 == 0) {
            DropOn(move.slot, move.cell);
        } else {
            PlaceDirectly(move.slot, move.cell);
        }
        // Compared before a booster can run, so an undo cannot disturb the check.
        ASSERT_GT(State().Score(), score) << "placement " << placed;

        // Now and then a booster, some of them while the chain still runs.
        const int roll = std::uniform_int_distribution<int>(0, 19)(bot);
        if (roll == 0 && GameOverCount == 0) UseRandomBooster(bot);
        // The limit of 1200 frames turns a chain that never ends into a failed assertion below
        // instead of a hanging test.
        for (int frame = 0; frame < 1200 && game->IsChainRunning(); ++frame) {
            Frames(1);
            if (roll == 1 && frame == 10) UseRandomBooster(bot);
        }
        if (roll <= 1) {
            Advance(1.2);  // an explosion's blast and its follow-up chain
            for (int frame = 0; frame < 1200 && game->IsChainRunning(); ++frame) Frames(1);
        }
        ASSERT_FALSE(game->IsChainRunning()) << "placement " << placed;
        if (placed % 25 == 0) {
            Frames(1);
            ExpectSettled(placed);
        }
        if (GameOverCount > 0) {
            ASSERT_TRUE(FittingMoves().empty()) << "lost with a figure that fits";
            Restart();
            ++games;
            ASSERT_EQ(BrickObjectsOnBoard(), 0);
        }
    }
    EXPECT_GT(games, 1) << "the bot lost at least once on the way";
}

}  // namespace
}  // namespace brickyard

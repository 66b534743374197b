#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "framework/FigurePlacement.h"
#include "games/block1010/Block1010Fixture.h"
#include "platform/Random.h"

namespace brickyard {
namespace {

class Block1010SoakTest : public test::Block1010Fixture {
protected:
    struct Move {
        int slot;
        Coords cell;
    };

    // Every placement that fits now, slot by slot.
    std::vector<Move> FittingMoves() const {
        std::vector<Move> moves;
        for (int i = 0; i < SlotCount(); ++i) {
            if (Slot(i).bricks.empty()) continue;
            const std::vector<Coords> cells = FigurePlacement::FigureCells(Slot(i));
            for (std::int32_t x = 0; x < 10; ++x) {
                for (std::int32_t y = 0; y < 10; ++y) {
                    if (FigurePlacement::FitsAt(game->field, x, y, cells))
                        moves.push_back({i, {x, y}});
                }
            }
        }
        return moves;
    }

    // The stored board says what the shown board holds.
    void ExpectStoredBoardMatches() const {
        const std::vector<std::int32_t> stored = State().GetField();
        ASSERT_EQ(stored.size(), 100u);
        for (std::int32_t x = 0; x < 10; ++x) {
            for (std::int32_t y = 0; y < 10; ++y) {
                EXPECT_EQ(stored[static_cast<std::size_t>(x * 10 + y)],
                          GameController1010::StoredNumber(game->field.at(x, y).Get()))
                    << Coords{x, y};
            }
        }
        EXPECT_EQ(State().GetFigures(), game->Figures());
        EXPECT_EQ(State().FieldSaves().size(), State().Saves().size());
    }

    // The release step without the finger: the move a release over the cell makes, its
    // first brick's cell taken from the lower-left corner of the figure's bounding box.
    void PlaceDirectly(int i, Coords cell) {
        const Block1010Model::Figure& figure =
            game->Model().figures().at(static_cast<std::size_t>(i));
        game->PlaceFigure(i,
                          cell + Block1010Model::ShapeCells(figure.shape, figure.rotation).front());
        Frames(1);
    }

    // The restart button: the record is marked lost and the screen built again.
    void Restart() {
        State().Reset();
        UserProgress::Current().SaveGameState(Block1010Scene::kGameId);
        CloseGame();
        StartGame();
    }
};

TEST_F(Block1010SoakTest, BotPlacesTwoThousandFiguresWithoutAnError) {
    constexpr int kPlacements = 2000;
    Random::InitState(2024);
    std::mt19937 bot(7);  // the bot's choices, apart from the game's own draws
    StartGame();
    int games = 1;
    for (int placed = 0; placed < kPlacements; ++placed) {
        const std::vector<Move> moves = FittingMoves();
        ASSERT_FALSE(moves.empty()) << "a game that goes on has a figure that fits";
        const Move move =
            moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(bot)];
        const int bricks = static_cast<int>(Slot(move.slot).bricks.size());
        const int score = State().Score();

        // Every fourth placement is a real drag through the event system; the others take
        // the release step directly, which keeps the run short.
        if (placed % 4 == 0) {
            DropOn(move.slot, move.cell);
        } else {
            PlaceDirectly(move.slot, move.cell);
        }
        ASSERT_GE(State().Score(), score + bricks) << "placement " << placed;
        ASSERT_TRUE(Slot(move.slot).bricks.empty() ||
                    game->Figures()[static_cast<std::size_t>(move.slot)] >= 0);

        if (placed % 50 == 0) {
            Advance(0.3);  // cleared bricks finish their animation
            EXPECT_EQ(BrickObjectsOnBoard(), BrickCount()) << "placement " << placed;
            ExpectStoredBoardMatches();
        }
        if (GameOverCount > 0) {
            ASSERT_TRUE(FittingMoves().empty()) << "lost with a figure that fits";
            Restart();
            ++games;
            ASSERT_EQ(BrickCount(), 9);
        }
    }
    EXPECT_GT(games, 1) << "the bot lost at least once on the way";
}

}  // namespace
}  // namespace brickyard

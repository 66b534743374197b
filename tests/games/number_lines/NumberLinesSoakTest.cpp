#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>

#include "framework/WaveAlgorithm.h"
#include "platform/Random.h"
#include "support/LinesFixture.h"

namespace brickyard {
namespace {

// A bot plays random moves on the shipped boards: each turn it moves a random brick to a
// random cell it can reach (now and then to one it cannot), waits until the board is
// still and checks that board, screen and record agree. A lost game starts afresh, as the
// restart button does, or now and then takes a last chance.
class NumberLinesSoakTest : public test::LinesFixture {
protected:
    static constexpr int kTurns = 2000;
    // Frames coarser than the game's usual ones, so that a turn takes few of them. On
    // every other turn a move spans two frames; on the others a move is no longer than a
    // frame, so it ends inside the call that starts it and whole walks and merges run
    // through at once.
    static double Step(int turn) { return turn % 2 == 0 ? 1.0 / 15.0 : 1.0 / 10.0; }

    struct Tally {
        int moves = 0;
        int merges = 0;
        int noPaths = 0;
        int lost = 0;
    };

    void Open(Shape shape) {
        OpenRegistered(shape);
        game->GameOver.Subscribe([this] { ++tally.lost; });
        game->NoPath.Subscribe([this] { ++tally.noPaths; });
    }

    void Still() {
        for (int i = 0; i < 2000 && scene->PendingRoutineCount() > 0; ++i) scene->Frame(step);
        scene->Frame(step);
    }

    std::vector<Coords> Cells(bool empty) const {
        std::vector<Coords> cells;
        for (std::int32_t x = 0; x < game->bricksCount.x; ++x) {
            for (std::int32_t y = 0; y < game->bricksCount.y; ++y) {
                if (game->field.at(x, y).IsNull() == empty) cells.push_back({x, y});
            }
        }
        return cells;
    }

    // The empty regions of the board: each empty cell's region, and the cells of each.
    struct Regions {
        Grid<int> of;
        std::vector<std::vector<Coords>> cells;
    };
    Regions EmptyRegions() const {
        const auto neighbours = [this](Coords c) { return game->GetAdjacentCoords(c); };
        const auto isEmpty = [](const Ref<NumberedBrick>& cell) { return cell.IsNull(); };
        Regions regions{Grid<int>(game->bricksCount, -1), {}};
        for (const Coords c : Cells(true)) {
            if (regions.of.at(c) >= 0) continue;
            regions.cells.push_back(WaveAlgorithm::GetArea(game->field, c, neighbours, isEmpty));
            for (const Coords r : regions.cells.back()) {
                regions.of.at(r) = static_cast<int>(regions.cells.size()) - 1;
            }
        }
        return regions;
    }
    // The empty cells a brick can walk to: the regions beside it.
    std::vector<Coords> Reachable(const Regions& regions, Coords from) const {
        std::set<int> beside;
        for (const Coords n : game->GetAdjacentCoords(from)) {
            if (regions.of.at(n) >= 0) beside.insert(regions.of.at(n));
        }
        std::vector<Coords> cells;
        for (const int r : beside) {
            cells.insert(cells.end(), regions.cells[static_cast<std::size_t>(r)].begin(),
                         regions.cells[static_cast<std::size_t>(r)].end());
        }
        return cells;
    }

    template <class T>
    static const T& Pick(const std::vector<T>& from) {
        return from[static_cast<std::size_t>(
            Random::Range(0, static_cast<std::int32_t>(from.size())))];
    }

    void Turn() {
        const Regions regions = EmptyRegions();
        std::vector<Coords> movable;
        for (const Coords c : Cells(false)) {
            if (!Reachable(regions, c).empty()) movable.push_back(c);
        }
        ASSERT_FALSE(movable.empty()) << "a board with empty cells always has a move";
        const Coords from = Pick(movable);
        const std::vector<Coords> reachable = Reachable(regions, from);
        Coords to = Pick(reachable);
        if (Random::Range(0, 30) == 0) {
            // Now and then a cell out of reach, when there is one.
            for (const Coords c : Cells(true)) {
                if (std::find(reachable.begin(), reachable.end(), c) == reachable.end()) to = c;
            }
        }
        const int score = game->gameState->Score();
        Move(from, to);
        ++tally.moves;
        if (boosters) BoosterMidTurn();
        Still();
        tally.merges += game->gameState->Score() > score ? 1 : 0;
    }

    // A booster at a random moment of the turn, on a random cell.
    void BoosterMidTurn() {
        const int frames = Random::Range(0, 12);
        for (int i = 0; i < frames; ++i) scene->Frame(step);
        static constexpr BoosterType kKinds[] = {BoosterType::Undo,
                                                 BoosterType::ClearBrick,
                                                 BoosterType::ClearNumber,
                                                 BoosterType::Explosion,
                                                 BoosterType::ClearHorizontalLine,
                                                 BoosterType::ClearVerticalLine};
        Arm(kKinds[Random::Range(0, 6)]);
        const Coords target{Random::Range(0, game->bricksCount.x),
                            Random::Range(0, game->bricksCount.y)};
        InFrame([&] { Tap(target); }, step);
        Disarm();
    }

    void AfterLoss(Shape shape) {
        if (tally.lost % 3 == 0) {
            LastChance offer;
            offer.LastChanceType = static_cast<LastChanceType>(Random::Range(0, 5));
            offer.MaxNumber = 8;
            game->LastChance(offer);
            Still();
            return;
        }
        game->gameState->Reset();
        UserProgress::Current().SaveGameState(game->name());
        Close();
        Open(shape);
    }

    void Check() {
        const Grid<int> board = Numbers();
        ASSERT_EQ(game->isAnimating, game->gameState->IsGameOver());
        ASSERT_EQ(game->gameState->GetField(), Flatten(board));
        ASSERT_EQ(BricksOnScreen(), static_cast<int>(Cells(false).size()));
        ASSERT_EQ(game->nextBricksParent->childCount(), 3);
        for (std::int32_t x = 0; x < board.Width(); ++x) {
            for (std::int32_t y = 0; y < board.Height(); ++y) {
                const int n = board.at(x, y);
                ASSERT_TRUE(n >= 0 && (n & (n - 1)) == 0) << n;
            }
        }
    }

    void Soak(Shape shape, int turns) {
        PreferenceStore::SetInstance(std::make_unique<PreferenceStore>(":memory:"));
        NumberLinesTemplates::Register();
        Open(shape);
        LogCapture log;
        for (int turn = 0; turn < turns; ++turn) {
            step = Step(turn);
            if (game->gameState->IsGameOver()) AfterLoss(shape);
            Turn();
            Check();
            if (HasFatalFailure()) return;
        }
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
        std::cout << GameId(shape) << ": " << tally.moves << " moves, " << tally.merges
                  << " merges, " << tally.lost << " lost, " << tally.noPaths << " out of reach\n";
    }

    // The bot really played: merges, losses and unreachable cells all came up.
    void ExpectAllKindsOfTurns() const {
        EXPECT_GT(tally.merges, 20);
        EXPECT_GT(tally.lost, 5);
        EXPECT_GT(tally.noPaths, 5);
    }

    Tally tally;
    double step = Step(0);
    bool boosters = false;
};

TEST_F(NumberLinesSoakTest, RandomMovesOnTheSquareBoard) {
    Soak(Shape::Square, kTurns);
    ExpectAllKindsOfTurns();
}

TEST_F(NumberLinesSoakTest, RandomMovesOnTheHexagonalBoard) {
    Soak(Shape::Hexagonal, kTurns);
    ExpectAllKindsOfTurns();
}

// Boosters tapped at any moment of a turn: while the brick walks, the group merges or the
// previews drop. (Boosters keep the board from filling, so no game is lost and the undo
// history grows with every turn; a short run.)
TEST_F(NumberLinesSoakTest, BoostersInTheMiddleOfTurns) {
    boosters = true;
    for (const Shape shape : {Shape::Square, Shape::Hexagonal}) {
        Soak(shape, 120);
        EXPECT_GT(tally.merges, 2);
        Close();
        tally = {};
    }
}

}  // namespace
}  // namespace brickyard

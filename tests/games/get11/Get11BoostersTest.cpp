#include <gtest/gtest.h>

#include <functional>

#include "games/get11/Get11Rules.h"
#include "support/Get11Fixture.h"

namespace brickyard {
namespace {

using test::BoardPicture;

class Get11BoostersTest : public test::Get11Fixture {
protected:
    // Cells that hold a number in `expected` hold it on the board; the others hold a new
    // brick from 1 to `newMax`.
    void ExpectBoard(const Grid<int>& expected, int newMax, const std::string& name) {
        const Grid<int> board = Numbers();
        for (std::int32_t x = 0; x < board.Width(); ++x) {
            for (std::int32_t y = 0; y < board.Height(); ++y) {
                const int want = expected.at(x, y);
                const int got = board.at(x, y);
                if (want != 0) {
                    EXPECT_EQ(got, want) << name << " at (" << x << ", " << y << ")";
                } else {
                    EXPECT_TRUE(got >= 1 && got <= newMax)
                        << name << " at (" << x << ", " << y << "): " << got;
                }
            }
        }
    }
    bool HasMerge() const {
        return Get11Rules::HasMerge(Numbers(), test::SquareNeighbours{game->bricksCount});
    }

    // The L of three 2s in the corner of a board with no other pair.
    static Grid<int> LBoard() {
        return BoardPicture({
            {1, 4, 1},
            {3, 1, 4},
            {2, 4, 3},
            {2, 2, 1},
        });
    }
};

// Every kind lifts the whole board (the board rectangle's parent, with its background),
// never single bricks, and lowers it again when disarmed.
TEST_F(Get11BoostersTest, ArmingAnyKindLiftsTheWholeBoard) {
    OpenOn(LBoard());
    GameObject& lifted = game->fieldTransform->parent()->gameObject();
    for (const BoosterType type :
         {BoosterType::Undo, BoosterType::ClearBrick, BoosterType::ClearNumber,
          BoosterType::Explosion, BoosterType::ClearHorizontalLine,
          BoosterType::ClearVerticalLine}) {
        Arm(type);
        const Canvas* layer = lifted.GetComponent<Canvas>();
        ASSERT_NE(layer, nullptr) << static_cast<int>(type);
        EXPECT_TRUE(layer->overrideSorting) << static_cast<int>(type);
        EXPECT_EQ(layer->sortingOrder, game->HighlightSortingOrder()) << static_cast<int>(type);
        EXPECT_NE(lifted.GetComponent<GraphicRaycaster>(), nullptr) << static_cast<int>(type);
        for (std::int32_t x = 0; x < 3; ++x) {
            for (std::int32_t y = 0; y < 4; ++y) {
                EXPECT_EQ(game->field.at(x, y)->gameObject().GetComponent<Canvas>(), nullptr);
            }
        }
        Disarm();
        Frames(1);
        EXPECT_EQ(lifted.GetComponent<Canvas>(), nullptr) << static_cast<int>(type);
    }
}

TEST_F(Get11BoostersTest, EachKindClearsFallsRefillsAndTestsTheBoard) {
    // One pair, which no booster touches: a board without one is lost when it is opened.
    const Grid<int> board = BoardPicture({
        {7, 1, 8},
        {2, 9, 1},
        {1, 6, 1},
    });
    const struct {
        const char* name;
        BoosterType type;
        Coords target;
        Grid<int> cleared;
        int newMax;
    } cases[] = {
        {"ClearBrick",
         BoosterType::ClearBrick,
         {1, 1},
         BoardPicture({{7, 1, 8}, {2, 0, 1}, {1, 6, 1}}),
         5},
        {"ClearNumber",
         BoosterType::ClearNumber,
         {0, 1},
         BoardPicture({{7, 1, 8}, {0, 9, 1}, {1, 6, 1}}),
         5},
        {"Explosion",
         BoosterType::Explosion,
         {0, 0},
         BoardPicture({{7, 1, 8}, {0, 0, 1}, {0, 0, 1}}),
         5},
        {"ClearHorizontalLine",
         BoosterType::ClearHorizontalLine,
         {2, 2},
         BoardPicture({{0, 0, 0}, {2, 9, 1}, {1, 6, 1}}),
         5},
        {"ClearVerticalLine",
         BoosterType::ClearVerticalLine,
         {1, 0},
         BoardPicture({{7, 0, 8}, {2, 0, 1}, {1, 0, 1}}),
         5},
    };
    for (const auto& c : cases) {
        test::FreshProgress process;
        OpenOn(board, 4);
        const auto preset = Arm(c.type);
        InFrame([&] { Tap(c.target); });
        Disarm();
        EXPECT_TRUE(game->isAnimating) << c.name;
        Settle();
        ExpectBoard(Get11Rules::Fallen(c.cleared), c.newMax, c.name);
        EXPECT_EQ(Count(Numbers(), 0), 0) << c.name;
        EXPECT_EQ(StoredField(), Flatten(Numbers())) << c.name;
        EXPECT_EQ(BricksOnScreen(), 9) << c.name;
        // One undo point, the board before the booster; the booster is used up.
        ASSERT_EQ(game->gameState->FieldSaves().size(), 1u) << c.name;
        EXPECT_EQ(game->gameState->FieldSaves().back().field, Flatten(board)) << c.name;
        EXPECT_EQ(Stock(*preset), 0) << c.name;
        EXPECT_EQ(game->gameState->Score(), 4) << c.name;
        // The refilled board has been tested.
        EXPECT_EQ(gameOvers, HasMerge() ? 0 : 1) << c.name;
        EXPECT_EQ(game->isAnimating, !HasMerge()) << c.name;
        Close();
        gameOvers = 0;
    }
}

TEST_F(Get11BoostersTest, ABoosterThatLeavesNoPairLosesTheGame) {
    // The 6 falls under the new brick, which is at most 5 between an 8 and a 9; the
    // cleared 7 was the last pair.
    OpenOn(BoardPicture({
        {8, 6, 9},
        {10, 7, 7},
    }));
    Arm(BoosterType::ClearBrick);
    InFrame([&] { Tap({1, 0}); });
    Disarm();
    Settle();
    EXPECT_EQ(Numbers().at(1, 0), 6);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_TRUE(Stored().at("isGameOver").get<bool>());
}

TEST_F(Get11BoostersTest, ClearNumberReadsTheNewNumbersFromTheBoardThatIsLeft) {
    // With the 6s gone the highest number is 4: new bricks are 1 to 3 again.
    OpenOn(BoardPicture({
        {6, 6, 6},
        {4, 6, 4},
    }));
    Arm(BoosterType::ClearNumber);
    InFrame([&] { Tap({0, 1}); });
    Disarm();
    Settle();
    ExpectBoard(BoardPicture({{0, 0, 0}, {4, 0, 4}}), 3, "ClearNumber");
}

TEST_F(Get11BoostersTest, UndoAfterAMergeRestoresTheBoardAndScoreAndDropsTheRefill) {
    const Grid<int> board = LBoard();
    OpenOn(board, 10);
    InFrame([&] { Tap({0, 0}); });
    Settle();
    ASSERT_EQ(game->gameState->Score(), 13);
    const auto undo = Arm(BoosterType::Undo);
    InFrame([&] { Tap({2, 2}); });
    Disarm();
    Settle();
    EXPECT_EQ(Numbers(), board);
    EXPECT_EQ(game->gameState->Score(), 10);
    EXPECT_EQ(game->gameState->TopScore(), 13);
    EXPECT_EQ(StoredField(), Flatten(board));
    EXPECT_TRUE(game->gameState->FieldSaves().empty());
    EXPECT_EQ(BricksOnScreen(), 12);
    EXPECT_EQ(Stock(*undo), 0);
    // The restored board plays on.
    InFrame([&] { Tap({0, 0}); });
    Settle();
    EXPECT_EQ(Numbers().at(0, 0), 3);
    EXPECT_FALSE(game->isAnimating);
}

TEST_F(Get11BoostersTest, AnUndoWithoutHistoryIsNotUsedUp) {
    const Grid<int> board = LBoard();
    OpenOn(board);
    const auto undo = Arm(BoosterType::Undo);
    InFrame([&] { Tap({1, 1}); });
    Disarm();
    Settle();
    EXPECT_EQ(Numbers(), board);
    EXPECT_EQ(Stock(*undo), 1);
    EXPECT_EQ(BricksOnScreen(), 12);
    EXPECT_FALSE(game->isAnimating);
}

// A booster tapped while a turn or another booster's effect runs would cut into it (an
// undo or a clear destroying the brick a merge finishes on left the turn unfinished for
// ever): it is ignored, takes no undo point and stays armed and unused.
TEST_F(Get11BoostersTest, ABoosterTapWhileTheBoardMovesIsIgnored) {
    const struct {
        const char* name;
        // Starts what runs: a merging tap, or another booster.
        std::function<void()> start;
        // Runs frames until the moment of the case.
        std::function<bool(const GameController_Get11&)> reached;
        std::size_t undoPoints;
    } moments[] = {
        {"while the group slides",
         [this] {
             Tap({0, 0});
         },
         [](const GameController_Get11& g) { return g.field.at(0, 1).IsNull(); }, 1},
        {"while the columns fall",
         [this] {
             Tap({0, 0});
         },
         [](const GameController_Get11& g) {
             return !g.field.at(0, 1).IsNull() && g.field.at(0, 3).IsNull();
         },
         1},
        {"while new bricks drop in",
         [this] {
             Tap({0, 0});
         },
         [](const GameController_Get11& g) {
             const NumberedBrick* top = g.field.at(0, 3).Get();
             return top && top->rectTransform().anchoredPosition != g.GetBrickPosition({0, 3});
         },
         1},
        {"while an explosion's blast runs",
         [this] {
             Arm(BoosterType::Explosion);
             Tap({1, 1});
             Disarm();
         },
         [](const GameController_Get11&) { return true; }, 1},
        {"while a cleared brick's column falls",
         [this] {
             Arm(BoosterType::ClearBrick);
             Tap({1, 0});
             Disarm();
         },
         [](const GameController_Get11& g) { return !g.field.at(1, 0).IsNull(); }, 1},
    };
    const BoosterType kinds[] = {
        BoosterType::Undo,      BoosterType::ClearBrick,          BoosterType::ClearNumber,
        BoosterType::Explosion, BoosterType::ClearHorizontalLine, BoosterType::ClearVerticalLine};
    for (const auto& m : moments) {
        for (const BoosterType kind : kinds) {
            const std::string name =
                std::string(m.name) + ", booster " + std::to_string(static_cast<int>(kind));
            test::FreshProgress process;
            OpenOn(LBoard());
            InFrame([&] { m.start(); });
            for (int i = 0; i < 300 && !m.reached(*game); ++i) Frames(1);
            ASSERT_TRUE(m.reached(*game)) << name;
            ASSERT_TRUE(game->isAnimating) << name;
            const auto preset = Arm(kind);
            int proceeded = 0;
            const auto subscription = BoostersController::Instance().BoosterProceeded.Subscribe(
                [&](const BoosterPreset&, bool) { ++proceeded; });
            // Every brick there is, a vanishing or a dropping one included.
            InFrame([&] {
                for (const auto& child : game->fieldTransform->gameObject().Children()) {
                    if (auto* brick = child ? child->GetComponent<NumberedBrick>() : nullptr)
                        TapBrick(*brick);
                }
            });
            BoostersController::Instance().BoosterProceeded.Unsubscribe(subscription);
            EXPECT_EQ(proceeded, 0) << name;
            EXPECT_TRUE(game->isBoosterSelected) << name;
            EXPECT_EQ(Stock(*preset), 1) << name;
            EXPECT_EQ(game->gameState->FieldSaves().size(), m.undoPoints) << name;
            Settle();
            // What ran finished: the board is whole, still, stored and takes taps.
            EXPECT_EQ(Count(Numbers(), 0), 0) << name;
            EXPECT_EQ(BricksOnScreen(), 12) << name;
            EXPECT_EQ(StoredField(), Flatten(Numbers())) << name;
            EXPECT_EQ(game->isAnimating, !HasMerge()) << name;
            // Once the board is still, the booster still armed acts.
            if (!game->isAnimating) {
                InFrame([&] { Tap({2, 0}); });
                Settle();
                EXPECT_EQ(Stock(*preset), 0) << name;
            }
            Disarm();
            Close();
        }
    }
}

// The blast takes the brick and its eight neighbours before anything falls: the column
// above falls only once the blast is over, so no neighbour survives and no brick from
// further up is destroyed in its place.
TEST_F(Get11BoostersTest, AnExplosionSettlesTheBoardOnlyOnceItsBlastIsOver) {
    const Grid<int> board = BoardPicture({
        {21, 22, 23, 24, 25},
        {16, 17, 18, 19, 20},
        {11, 12, 13, 14, 15},
        {6, 7, 8, 9, 10},
        {1, 1, 3, 4, 5},  // the pair that keeps the opened board in play
    });
    OpenOn(board);
    Arm(BoosterType::Explosion);
    InFrame([&] { Tap({2, 2}); });
    Disarm();
    // At once the whole blast is off the board on screen, its bricks still seen going;
    // the board it ends on, fallen and refilled, is decided and stored (with the
    // booster's spending).
    Grid<int> blasted = board;
    for (int x = 1; x <= 3; ++x) {
        for (int y = 1; y <= 3; ++y) blasted.at(x, y) = 0;
    }
    EXPECT_EQ(Shown(), blasted);
    EXPECT_EQ(Count(Numbers(), 0), 0);
    EXPECT_EQ(StoredField(), Flatten(Numbers()));
    EXPECT_EQ(BricksOnScreen(), 25) << "the centre plays its destroy animation";
    EXPECT_TRUE(game->isAnimating);
    // Until the blast is over nothing falls and nothing is tested.
    for (int i = 0; i < 55; ++i) {
        Frames(1);
        EXPECT_EQ(Shown().at(2, 4), 23) << i;
        EXPECT_EQ(gameOvers, 0) << i;
    }
    Settle();
    ExpectBoard(BoardPicture({
                    {21, 0, 0, 0, 25},
                    {16, 0, 0, 0, 20},
                    {11, 0, 0, 0, 15},
                    {6, 22, 23, 24, 10},
                    {1, 1, 3, 4, 5},
                }),
                5, "explosion");
    // The top row falls onto row 1 in the three columns of the blast; nothing is left of
    // the centre and its neighbours.
    for (const int gone : {7, 8, 9, 12, 13, 14, 17, 18, 19})
        EXPECT_EQ(Count(Numbers(), gone), 0) << gone;
    EXPECT_EQ(game->gameState->FieldSaves().size(), 1u);
    EXPECT_EQ(game->gameState->FieldSaves().back().field, Flatten(board));
    EXPECT_EQ(StoredField(), Flatten(Numbers()));
    EXPECT_EQ(gameOvers, HasMerge() ? 0 : 1);
}

}  // namespace
}  // namespace brickyard

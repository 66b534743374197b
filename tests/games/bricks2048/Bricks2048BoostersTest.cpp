#include <gtest/gtest.h>

#include "Bricks2048Fixture.h"

namespace brickyard {
namespace {

using Hold = GameController_2048Bricks::Hold;

class Bricks2048BoostersTest : public test::Bricks2048Fixture {
protected:
    // Drops the falling brick and runs frames until its merge has begun.
    void DropUntilMerging() {
        InputController::OnDown();
        for (int i = 0; i < 120 && !game->holds.Holds(Hold::Merge); ++i) Frames(1);
        ASSERT_TRUE(game->holds.Holds(Hold::Merge));
        Frames(2);
    }
    NumberedBrick& At(Coords c) const { return *game->field.at(c); }
    // Brick objects over the board: the landed ones and the falling one.
    int BrickObjects() const {
        int count = 0;
        for (const auto& child : game->fieldTransform->gameObject().Children()) {
            const auto* brick = child ? child->GetComponent<NumberedBrick>() : nullptr;
            count += brick && !brick->IsDestroyed() ? 1 : 0;
        }
        return count;
    }
    int Landed() const {
        int count = 0;
        for (std::int32_t x = 0; x < 5; ++x) {
            for (std::int32_t y = 0; y < 7; ++y) count += game->field.at(x, y) ? 1 : 0;
        }
        return count;
    }
};

TEST_F(Bricks2048BoostersTest, AnArmedBoosterStopsTheFallAndOnlyUndoTakesDown) {
    OpenOn(Bottom({{2, 4, 8, 16, 32}}), 4, 8);
    const auto clear = Arm(BoosterType::ClearBrick);
    Advance(2.0);
    EXPECT_EQ(Falling(), (Coords{2, 6}));
    // Down is no brick: the armed ClearBrick waits for one and is not used up.
    InputController::OnDown();
    EXPECT_EQ(Stock(*clear), 1);
    EXPECT_FALSE(game->isFalling);
    EXPECT_EQ(Numbers(), Bottom({{2, 4, 8, 16, 32}}));
    Disarm();
    Advance(0.7);
    EXPECT_EQ(Falling(), (Coords{2, 5}));

    // Undo's own hold stops the fall as well.
    Arm(BoosterType::Undo);
    EXPECT_TRUE(game->IsAnimating());
    Advance(2.0);
    EXPECT_EQ(Falling(), (Coords{2, 5}));
    Disarm();
    EXPECT_FALSE(game->IsAnimating());
}

TEST_F(Bricks2048BoostersTest, ClearingBoostersSettleAndMergeBeforeTheBoardIsStored) {
    // Column 0 holds 4, 2, 4: taking the 2 lets the upper 4 fall onto the lower one; their
    // 8 falls into the bottom cell and meets the 8 beside it.
    const Grid<int> board = Bottom({{4, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {4, 8, 0, 0, 16}});
    const struct {
        const char* name;
        BoosterType type;
        Coords target;
        Grid<int> after;
        int score;
    } cases[] = {
        {"ClearBrick", BoosterType::ClearBrick, {0, 1}, Bottom({{16, 0, 0, 0, 16}}), 8 + 16},
        {"ClearNumber", BoosterType::ClearNumber, {0, 1}, Bottom({{16, 0, 0, 0, 16}}), 8 + 16},
        {"ClearHorizontalLine",
         BoosterType::ClearHorizontalLine,
         {0, 1},
         Bottom({{16, 0, 0, 0, 16}}),
         8 + 16},
        {"ClearVerticalLine",
         BoosterType::ClearVerticalLine,
         {1, 0},
         Bottom({{4, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {4, 0, 0, 0, 16}}),
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FreshProgress process;
        OpenOn(board, 4, 8, 20);
        UseBooster(c.type, c.target);
        Settle();
        EXPECT_EQ(Numbers(), c.after);
        EXPECT_EQ(State().Score(), 20 + c.score);
        EXPECT_EQ(State().GetField(), Flatten(c.after));
        EXPECT_EQ(Stored()["field"], Json(Flatten(c.after)));
        EXPECT_EQ(State().FieldSaves().size(), 1u) << "the booster's undo point";
        EXPECT_FALSE(game->IsAnimating());
        Close();
        EXPECT_EQ(process.quiet.Errors(), std::vector<std::string>{});
    }
}

TEST_F(Bricks2048BoostersTest, AnExplosionClearsExactlyTheBlockAndSettlesOnceItHasBlown) {
    OpenOn(Bottom({{32, 0, 0, 0, 0},
                   {16, 0, 0, 0, 0},
                   {8, 4, 0, 0, 0},
                   {4, 2, 16, 0, 0},
                   {2, 8, 4, 2, 0}}),
           4, 8);
    UseBooster(BoosterType::Explosion, {0, 1});
    // The target goes at once; the neighbours a moment later. Nothing falls meanwhile,
    // nor does the brick; the store holds the board the blast ends in from the tap on.
    const Grid<int> after = Bottom({{32, 0, 16, 0, 0}, {16, 0, 4, 2, 0}});
    EXPECT_TRUE(game->holds.Holds(Hold::Blast));
    EXPECT_EQ(Stored()["field"], Json(Flatten(after)));
    Advance(0.5);
    EXPECT_EQ(Numbers(), Bottom({{32, 0, 0, 0, 0},
                                 {16, 0, 0, 0, 0},
                                 {0, 0, 0, 0, 0},
                                 {0, 0, 16, 0, 0},
                                 {0, 0, 4, 2, 0}}));
    EXPECT_EQ(Falling(), (Coords{2, 6}));
    Settle();
    // The brick two above the target survives and falls; the one above it went.
    EXPECT_EQ(Numbers(), after);
    EXPECT_EQ(Stored()["field"], Json(Flatten(Numbers())));
    EXPECT_FALSE(game->holds.Holds(Hold::Blast));
    Advance(0.7);
    EXPECT_EQ(Falling(), (Coords{2, 5})) << "the fall goes on after the blast";
}

TEST_F(Bricks2048BoostersTest, UndoArmedAndCancelledMidMergeLeavesTheTurnToEndOnce) {
    OpenOn(Column(2, {16, 8, 4}), 4, 2);
    DropUntilMerging();
    Arm(BoosterType::Undo);
    Frames(10);
    Disarm();  // cancelled: the merge still runs, the brick that landed stays put
    EXPECT_TRUE(game->IsAnimating());
    EXPECT_EQ(game->CurrentBrick(), nullptr);
    Settle();
    EXPECT_EQ(Numbers(), Column(2, {32}));
    EXPECT_EQ(State().Score(), 56);
    EXPECT_EQ(State().FieldSaves().size(), 1u);
    EXPECT_EQ(FallingNumber(), 2);
    EXPECT_EQ(Falling(), (Coords{2, 6}));
    EXPECT_EQ(BrickObjects(), Landed() + 1);
}

TEST_F(Bricks2048BoostersTest, UndoUsedMidMergeRestoresTheBoardBeforeTheLanding) {
    const Grid<int> board = Column(2, {16, 8, 4});
    OpenOn(board, 4, 2, 5);
    DropUntilMerging();
    UseBooster(BoosterType::Undo, {});
    Settle();
    EXPECT_EQ(Numbers(), board);
    EXPECT_EQ(State().Score(), 5);
    EXPECT_EQ(FallingNumber(), 4);
    EXPECT_EQ(NextNumber(), 2);
    EXPECT_EQ(BrickObjects(), Landed() + 1) << "no brick of the voided merge is left";
    EXPECT_FALSE(game->IsAnimating());
    Advance(0.7);
    EXPECT_EQ(Falling(), (Coords{2, 5}));
}

TEST_F(Bricks2048BoostersTest, ABoosterUsedMidMergeSettlesWhenTheChainEnds) {
    // The chain in column 2 runs while the 4 of column 0 is cleared: the 2 above it
    // falls onto the other 2 once the chain is over, and the turn ends once.
    OpenOn(Bottom({{2, 0, 4, 0, 0}, {4, 0, 8, 0, 0}, {2, 0, 16, 0, 0}}), 4, 2);
    DropUntilMerging();
    UseBooster(BoosterType::ClearBrick, {0, 1});
    EXPECT_TRUE(game->IsAnimating());
    Settle();
    EXPECT_EQ(Numbers(), Bottom({{4, 0, 32, 0, 0}}));
    EXPECT_EQ(State().Score(), 8 + 16 + 32 + 4);
    EXPECT_EQ(FallingNumber(), 2);
    EXPECT_EQ(BrickObjects(), Landed() + 1);
    EXPECT_EQ(State().GetField(), Flatten(Numbers()));
    EXPECT_EQ(State().FieldSaves().size(), 2u) << "the landing's and the booster's";
}

TEST_F(Bricks2048BoostersTest, TheBricksTakeTapsOnlyWhileABoosterIsArmed) {
    OpenOn(Bottom({{2, 4, 8, 16, 32}}), 4, 8);
    EXPECT_FALSE(At({0, 0}).sprite->raycastTarget);
    EXPECT_FALSE(game->CurrentBrick()->sprite->raycastTarget);
    Arm(BoosterType::ClearNumber);
    EXPECT_TRUE(At({0, 0}).sprite->raycastTarget);
    EXPECT_FALSE(game->CurrentBrick()->sprite->raycastTarget) << "the falling brick is no target";
    Disarm();
    EXPECT_FALSE(At({0, 0}).sprite->raycastTarget);
}

TEST_F(Bricks2048BoostersTest, AfterFlippingAwayTheCommandsReachNoGame) {
    OpenOn(Bottom({{2, 4, 8, 16, 32}}), 4, 8);
    EXPECT_TRUE(InputController::Left.HasSubscribers());
    Close();
    EXPECT_FALSE(InputController::Left.HasSubscribers());
    EXPECT_FALSE(InputController::Down.HasSubscribers());
    EXPECT_FALSE(InputController::Move.HasSubscribers());
    InputController::OnLeft();
    InputController::OnDown();
    InputController::OnMove(1);
    Frames(2);
}

}  // namespace
}  // namespace brickyard

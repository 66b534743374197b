// The rings cell and the booster actions on the rings board, on the game's own board.
#include <gtest/gtest.h>

#include "games/rings/boosters/ClearCrossLinesRings.h"
#include "games/rings/boosters/ClearHorizontalLinesRings.h"
#include "games/rings/boosters/ClearRing.h"
#include "games/rings/boosters/ClearVerticalLinesRings.h"
#include "games/rings/boosters/ExplosionRings.h"
#include "games/rings/support/RingsFixture.h"

namespace brickyard {
namespace {

using test::Cell;
using test::RingsPicture;

// Drives single rings cells on the running game's board, then the board actions on plain
// RingValues without a scene. The cell tests merge, clear or repaint through RingsController and
// compare ringStates, which change at once, with animators and images, which may follow only after
// some frames or time. SetUp starts every cell test from an empty board. The board actions change
// the values they are given and return the cleared coordinates, so their tests check both.
class RingsCellTest : public test::RingsFixture {
protected:
    void SetUp() override {
        StartGame();
        SetBoard(RingsPicture({"... ... ...", "... ... ...", "... ... ..."}));
    }
    const ThemePreset& Theme() const { return ThemeController::Instance().CurrentTheme(); }
    static std::string RingState(const RingsController& cell, std::size_t slot) {
        return cell.Rings()[slot]->animator->currentState();
    }
};

TEST_F(RingsCellTest, AFullCellOfOneColourRaisesItsColourOnceAndPlaysTheClearInIt) {
    RingsController& cell = At({0, 0});
    std::vector<std::int32_t> raised;
    cell.MergeColor.Subscribe([&](std::int32_t color) { raised.push_back(color); });

    cell.Merge(Cell("01."));
    cell.Merge(Cell("..2"));
    EXPECT_TRUE(raised.empty()) << "three colours raise nothing";

    RingsController& other = At({2, 2});
    // Both cells write into the same list, so the final {4} also shows that the cell with three
    // colours stayed silent.
    other.MergeColor.Subscribe([&](std::int32_t color) { raised.push_back(color); });
    other.Merge(Cell("4.4"));
    // Slots left empty in the merged set keep their rings: 4.4 followed by .4. gives 444, and only
    // this second merge fills the cell.
    other.Merge(Cell(".4."));
    EXPECT_EQ(raised, std::vector<std::int32_t>{4});
    Frames(1);
    EXPECT_EQ(other.animator->currentState(), RingsController::kClearTrigger);
    EXPECT_EQ(other.animatedImage->color, Theme().spriteColors[4]);
}

TEST_F(RingsCellTest, OneRingGoesOnlyIntoAnEmptySlotAndASetOverwrites) {
    RingsController& cell = At({1, 1});
    cell.Merge(1, 3);
    cell.Merge(1, 5);
    EXPECT_EQ(cell.ringStates, Cell(".3.")) << "a taken slot stays";
    // Merging a whole set does not ask whether a slot is taken: slot 1 goes from 3 to 6. Slot 2 is
    // empty in both sets and remains the one free slot.
    cell.Merge(Cell("26."));
    EXPECT_EQ(cell.ringStates, Cell("26.")) << "callers test CanMerge first";
    EXPECT_EQ(cell.FreeStates(), 1);
}

TEST_F(RingsCellTest, ClearingAColourEmptiesItsSlotsAtOnceAndFadesThemTogetherLater) {
    RingsController& cell = At({0, 1});
    SetBoard(RingsPicture({"... ... ...", "1.1 ... ...", "... ... ..."}));
    Frames(30);
    cell.Clear(1);
    EXPECT_EQ(cell.ringStates, RingsRules::kEmptyCell) << "both slots at once";
    // The two steps bracket the delay: no fade at 0.2, but both rings fading by 0.3. A changed
    // delay in the cell needs new steps here.
    Advance(0.2);
    EXPECT_NE(RingState(cell, 0), Ring::kFadeTrigger);
    Advance(0.1);
    EXPECT_EQ(RingState(cell, 0), Ring::kFadeTrigger);
    EXPECT_EQ(RingState(cell, 2), Ring::kFadeTrigger);
    EXPECT_EQ(cell.animator->currentState(), RingsController::kClearTrigger);
}

TEST_F(RingsCellTest, ClearingACellRunsOneClearingPerColour) {
    SetBoard(RingsPicture({"... ... ...", "... 272 ...", "... ... ..."}));
    // Other routines may already be pending, so only the growth counts. The cell 272 holds three
    // rings but two colours, and both rings of colour 2 share one clearing, hence 2 and not 3.
    const std::size_t before = scene->PendingRoutineCount();
    At({1, 1}).Clear();
    EXPECT_EQ(scene->PendingRoutineCount(), before + 2);
    EXPECT_TRUE(At({1, 1}).IsEmpty());
}

TEST_F(RingsCellTest, AColourBeyondTheThemeIsAnErrorInPaintingAndClearing) {
    RingsController& cell = At({2, 0});
    // The size is the first index past the theme's last colour, the smallest one that must be
    // reported.
    cell.Clear(Theme().spriteColors.size());
    cell.ringStates = Cell("9..");
    cell.UpdateColors(Theme());
    EXPECT_EQ(quiet.Errors(), (std::vector<std::string>{RingsController::kNotEnoughColors,
                                                        RingsController::kNotEnoughColors}));
    quiet.Clear();
}

TEST_F(RingsCellTest, AThemeChangeRepaintsTheCellsAndTheWaitingSet) {
    SetBoard(RingsPicture({"... ... ...", "... 3.. ...", "... ... ..."}));
    Deal(".5.");
    ThemePreset other = Theme();
    // Red grows with the index, 0.3 for colour 3 and 0.5 for colour 5, so a ring painted with the
    // wrong entry is noticed.
    for (std::size_t i = 0; i < other.spriteColors.size(); ++i)
        other.spriteColors[i] = Color{0.1f * i, 0.5f, 0.5f, 1.0f};
    ThemeController::Instance().SetCurrentTheme(other);
    EXPECT_EQ(At({1, 1}).bigRing->image->color, other.spriteColors[3]);
    EXPECT_EQ(game->nextRing->ringsController->middleRing->image->color, other.spriteColors[5]);
    EXPECT_EQ(At({1, 1}).smallRing->image->color.a, 0.0f) << "an empty slot stays unseen";
}

TEST_F(RingsCellTest, EveryCellTakesTapsOverItsWholeAreaRingsOrNone) {
    const Vec2 size = game->GetWorldBrickSize();
    // A cell reaches half its size from its centre, so an offset of 0.45 lands just inside its
    // edge.
    for (const Coords c : {Coords{0, 0}, Coords{2, 1}}) {
        // Near a corner, outside the biggest ring.
        const Vec2 corner = CellWorld(c) - size * 0.45f;
        EXPECT_EQ(HitAt(corner.x, corner.y), RingsScene::kCellTemplate);
    }
    const Vec2 centre = CellWorld({1, 1});
    EXPECT_EQ(HitAt(centre.x, centre.y), RingsScene::kCellTemplate);
}

TEST(RingsBoardActionsTest, BoardActionsClearTheirCellsInOrder) {
    const RingValues full = RingsPicture({
        "012 120 201",
        "345 453 534",
        "601 016 160",
    });
    struct Case {
        const char* what;
        std::function<std::vector<Coords>(RingValues&)> action;
        RingValues after;
        // Compared with order and repeats: the cross lists its row from left to right, then its
        // column from the bottom up, and so names (1, 1) in both.
        std::vector<Coords> cleared;
    };
    const Case cases[] = {
        {"one cell",
         [](RingValues& b) {
             return ClearRing::Execute(b, {2, 0});
         },
         RingsPicture({"012 120 201", "345 453 534", "601 016 ..."}),
         {{2, 0}}},
        {"bottom row",
         [](RingValues& b) { return ClearHorizontalLinesRings::Execute(b, 0); },
         RingsPicture({"012 120 201", "345 453 534", "... ... ..."}),
         {{0, 0}, {1, 0}, {2, 0}}},
        {"column 2",
         [](RingValues& b) { return ClearVerticalLinesRings::Execute(b, 2); },
         RingsPicture({"012 120 ...", "345 453 ...", "601 016 ..."}),
         {{2, 0}, {2, 1}, {2, 2}}},
        {"cross: five cells, the centre twice",
         [](RingValues& b) { return ClearCrossLinesRings::Execute(b); },
         RingsPicture({"012 ... 201", "... ... ...", "601 ... 160"}),
         {{0, 1}, {1, 1}, {2, 1}, {1, 0}, {1, 1}, {1, 2}}},
        {"explosion: the centre only",
         [](RingValues& b) { return ExplosionRings::Execute(b); },
         RingsPicture({"012 120 201", "345 ... 534", "601 016 160"}),
         {{1, 1}}},
    };
    for (const Case& c : cases) {
        // The action changes its argument in place, so each case needs a fresh copy of the full
        // board.
        RingValues board = full;
        EXPECT_EQ(c.action(board), c.cleared) << c.what;
        EXPECT_EQ(board, c.after) << c.what;
    }
}

// The actions throw on a bad index instead of returning an empty list. Valid indexes on this 3 by
// 3 board run from 0 to 2, so 3 and -1 lie just outside.
TEST(RingsBoardActionsTest, AnActionOffTheBoardIsACallerError) {
    RingValues board(3, 3, RingsRules::kEmptyCell);
    EXPECT_THROW(ClearRing::Execute(board, {3, 0}), std::out_of_range);
    EXPECT_THROW(ClearHorizontalLinesRings::Execute(board, -1), std::out_of_range);
}

}  // namespace
}  // namespace brickyard

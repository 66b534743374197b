#include <gtest/gtest.h>

#include <vector>

#include "framework/BoardFocus.h"

namespace brickyard {
namespace {

using Region = BoardFocus::Region;

BoardFocus On(const BoardFocus::Extent& extent) {
    BoardFocus focus;
    focus.SetExtent(extent);
    return focus;
}

TEST(BoardFocusTest, TheArrowsStopAtTheBoardsEdges) {
    struct Case {
        Coords start;
        Coords step;
        int presses;
        Coords end;
    };
    const std::vector<Case> cases = {
        {{0, 0}, {-1, 0}, 3, {0, 0}},  // the left edge
        {{0, 0}, {0, -1}, 3, {0, 0}},  // the bottom edge
        {{0, 0}, {1, 0}, 20, {4, 0}},  // the right edge of a 5-wide board
        {{0, 0}, {0, 1}, 20, {0, 6}},  // the top edge of a 7-high board
        {{2, 3}, {1, 0}, 1, {3, 3}},
    };
    for (const Case& c : cases) {
        BoardFocus focus = On({{5, 7}, 3, 4, 2, 0});
        for (int i = 0; i < c.start.x; ++i) focus.Move({1, 0});
        for (int i = 0; i < c.start.y; ++i) focus.Move({0, 1});
        for (int i = 0; i < c.presses; ++i) focus.Move(c.step);
        EXPECT_EQ(focus.cell(), c.end) << c.start.x << "," << c.start.y;
    }
}

TEST(BoardFocusTest, TabGoesRoundThePartsThatHoldAnythingAndArrowsRunAlongARow) {
    BoardFocus focus = On({{10, 10}, 3, 5, 2, 0});
    std::vector<Region> seen;
    for (int i = 0; i < 5; ++i) {
        focus.Tab();
        seen.push_back(focus.region());
    }
    EXPECT_EQ(seen, (std::vector<Region>{Region::Pieces, Region::Boosters, Region::Screen,
                                         Region::Board, Region::Pieces}));
    focus.Move({1, 0});
    focus.Move({0, 1});  // up goes on along a row too
    EXPECT_EQ(focus.index(), 2);
    focus.Move({1, 0});
    EXPECT_EQ(focus.index(), 2) << "the last slot is the row's end";

    // A game with no waiting pieces and no boosters: Tab skips to what there is.
    BoardFocus bare = On({{5, 5}, 0, 0, 3, 0});
    bare.Tab();
    EXPECT_EQ(bare.region(), Region::Screen);
    bare.Tab();
    EXPECT_EQ(bare.region(), Region::Board);
}

TEST(BoardFocusTest, AnOpenPanelTakesTheFocusAndGivesItBackWhenItCloses) {
    BoardFocus focus = On({{5, 5}, 0, 4, 2, 0});
    focus.FocusBooster(2);
    focus.SetExtent({{5, 5}, 0, 4, 2, 3});
    EXPECT_EQ(focus.region(), Region::Controls);
    EXPECT_EQ(focus.index(), 0);
    focus.Tab();
    focus.Tab();
    focus.Tab();
    EXPECT_EQ(focus.index(), 0) << "Tab goes round the panel's controls";
    focus.Move({1, 0});
    focus.SetExtent({{5, 5}, 0, 4, 2, 0});
    EXPECT_EQ(focus.region(), Region::Boosters);
    EXPECT_EQ(focus.index(), 2);
    // Opened again, the panel starts at its first control.
    focus.SetExtent({{5, 5}, 0, 4, 2, 3});
    EXPECT_EQ(focus.index(), 0);
}

TEST(BoardFocusTest, WhatLeavesTheScreenTakesTheFocusWithIt) {
    BoardFocus focus = On({{9, 9}, 3, 5, 0, 0});
    for (int i = 0; i < 8; ++i) focus.Move({1, 1});
    focus.FocusBooster(4);
    focus.FocusBooster(7);  // no such booster: the focus stays
    EXPECT_EQ(focus.index(), 4);
    // Flipped to a smaller game with fewer boosters.
    focus.SetExtent({{5, 5}, 0, 2, 0, 0});
    EXPECT_EQ(focus.region(), Region::Boosters);
    EXPECT_EQ(focus.index(), 1);
    EXPECT_EQ(focus.cell(), Coords(4, 4));
    // And to one with none: back on the board.
    focus.SetExtent({{5, 5}, 0, 0, 0, 0});
    EXPECT_EQ(focus.region(), Region::Board);
}

}  // namespace
}  // namespace brickyard

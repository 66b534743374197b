/*
 * Exercises HoldSet, which tracks several independent reasons for holding: it counts as held until
 * the last reason has let go, in whichever order they do.
 */
#include <gtest/gtest.h>

#include "framework/HoldSet.h"

namespace brickyard {
namespace {

enum class Reason { Landing, Merge, ArmedUndo };

TEST(HoldSetTest, OneHoldersReleaseLeavesTheOthersHolding) {
    HoldSet<Reason> holds;
    EXPECT_FALSE(holds.Any());
    holds.Set(Reason::Landing, true);
    holds.Set(Reason::ArmedUndo, true);
    holds.Set(Reason::ArmedUndo, true);  // holding twice is holding once
    // One release undoes both calls above: the set keeps no count per reason.
    holds.Set(Reason::ArmedUndo, false);
    EXPECT_TRUE(holds.Any()) << "the landing still holds";
    EXPECT_TRUE(holds.Holds(Reason::Landing));
    EXPECT_FALSE(holds.Holds(Reason::ArmedUndo));
    EXPECT_TRUE(holds.AnyOf({Reason::Merge, Reason::Landing}));
    EXPECT_FALSE(holds.AnyOf({Reason::Merge, Reason::ArmedUndo}));

    holds.Set(Reason::ArmedUndo, true);
    // Merge does not hold here, and releasing it changes nothing.
    holds.Release({Reason::Landing, Reason::Merge});
    EXPECT_TRUE(holds.Holds(Reason::ArmedUndo));
    holds.Set(Reason::ArmedUndo, false);
    EXPECT_FALSE(holds.Any());
}

}  // namespace
}  // namespace brickyard

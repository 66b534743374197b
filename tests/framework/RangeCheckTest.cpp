/*
 * Checks a validator that tests values against allowed ranges and puts its first finding into
 * words. Values describes a range and carries its own text; RangeCheck applies it to single
 * values, lists and counts, while Scope objects supply the path to the value. A failed check does
 * not throw: the caller runs its checks in a row and then asks Passed and Why.
 */
#include "framework/RangeCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace brickyard {
namespace {

using Values = RangeCheck::Values;

TEST(RangeCheckTest, RangesHoldTheirEndsAndSayWhatTheyHold) {
    // The text follows from how a range is built: equal ends shrink to one number, and Either
    // joins two texts with "or". A default Values sets no limit, so it holds even -1e300 and has
    // no text.
    const struct {
        Values range;
        double value;
        bool holds;
        const char* text;
    } cases[] = {
        {Values::Between(1, 10), 1, true, "1 to 10"},
        {Values::Between(1, 10), 10, true, "1 to 10"},
        {Values::Between(1, 10), 0, false, "1 to 10"},
        {Values::Between(1, 10), 11, false, "1 to 10"},
        {Values::Between(1, 10), 2147483647, false, "1 to 10"},
        {Values::Between(-1, -1), -1, true, "-1"},
        {Values::AtLeast(0), 0, true, "0 or more"},
        {Values::AtLeast(0), -1, false, "0 or more"},
        {Values::AtLeast(0), 2147483647, true, "0 or more"},
        {Values::Either(Values::Between(0, 0), Values::Between(2, 4)), 1, false, "0 or 2 to 4"},
        {Values::Either(Values::Between(0, 0), Values::Between(2, 4)), 4, true, "0 or 2 to 4"},
        {Values::QuarterTurns(), 270, true, "0, 90, 180 or 270 degrees"},
        {Values::QuarterTurns(), 360, false, "0, 90, 180 or 270 degrees"},
        {Values::QuarterTurns(), 90.5, false, "0, 90, 180 or 270 degrees"},
        {Values{}, -1e300, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + std::string(" ") + std::to_string(c.value));
        EXPECT_EQ(c.range.Holds(c.value), c.holds);
        EXPECT_EQ(c.range.text, c.text);
    }
}

TEST(RangeCheckTest, OnlyTheFirstValueOutsideIsReportedWithItsPlace) {
    RangeCheck check;
    check.Check("score", 3, Values::AtLeast(0));
    check.CheckEach("field", std::vector<std::int32_t>{1, 2, 3}, Values::Between(0, 3));
    EXPECT_TRUE(check.Passed());
    EXPECT_EQ(check.Why(), "");
    {
        // Each scope adds a step to the path until its block closes, so the two nest as
        // fieldSaves[4].figureStates[1].
        const RangeCheck::Scope point(check, "fieldSaves", 4);
        const RangeCheck::Scope figure(check, "figureStates", 1);
        // 5 lies within 1 to 10, so the fault is the 12 at index 1, and that index ends the path.
        check.CheckEach("State", std::vector<std::int32_t>{5, 12}, Values::Between(1, 10));
    }
    // Both of these fail too, but Why keeps the earlier finding.
    check.Check("score", -1, Values::AtLeast(0));
    check.CheckCount("State", 2, 3);
    EXPECT_FALSE(check.Passed());
    EXPECT_EQ(check.Why(), "fieldSaves[4].figureStates[1].State[1] is 12, not 1 to 10");
}

TEST(RangeCheckTest, EachKindOfFaultSaysWhatWasFound) {
    // Lambdas without captures convert to plain function pointers, so each row can hold its own
    // faulty check.
    const struct {
        void (*check)(RangeCheck&);
        const char* why;
    } cases[] = {
        {[](RangeCheck& c) {
             c.CheckEach("turns", std::vector<float>{0, 45.5f}, Values::QuarterTurns());
         },
         "turns[1] is 45.5, not 0, 90, 180 or 270 degrees"},
        {[](RangeCheck& c) { c.CheckCount("State", 2, 3); }, "State holds 2 values, not 3"},
        {[](RangeCheck& c) {
             const RangeCheck::Scope cell(c, "rings", 2);
             c.Fail("State", "not three slots");
         },
         "rings[2].State: not three slots"},
        {[](RangeCheck& c) {
             // A scope made without an index adds its name with no brackets.
             const RangeCheck::Scope cell(c, "currentBrickCoordsCoords");
             c.Check("x", 5, Values::Between(0, 4));
         },
         "currentBrickCoordsCoords.x is 5, not 0 to 4"},
        {[](RangeCheck& c) { c.Check("score", -2147483648.0, Values::AtLeast(0)); },
         "score is -2147483648, not 0 or more"},
    };
    // A new RangeCheck for each row, since one that has failed would keep reporting its first
    // fault.
    for (const auto& c : cases) {
        RangeCheck check;
        c.check(check);
        EXPECT_EQ(check.Why(), c.why);
    }
}

}  // namespace
}  // namespace brickyard

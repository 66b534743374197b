/*
 * Tables of inputs and expected results for two integer helpers, picked around ties, zero and
 * negative numbers.
 */
#include <gtest/gtest.h>

#include "platform/Mathf.h"

namespace brickyard {
namespace {

TEST(MathfTest, RoundToIntSendsHalvesToTheEvenNeighbour) {
    // 2.5 goes down to 2 but 3.5 goes up to 4; 2.5001 is past the half and gives 3.
    const struct {
        double value;
        int expected;
    } cases[] = {
        {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {0.5, 0}, {1.5, 2},
        {2.4999, 2}, {2.5001, 3}, {-2.5001, -3}, {0.0, 0}, {7.0, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.expected) << c.value;
    }
}

TEST(MathfTest, ClosestPowerOfTwoGoesUpOnATie) {
    // 3 is equally far from 2 and 4 and gives 4.
    const struct {
        int value;
        int expected;
    } cases[] = {{1, 1}, {2, 2}, {3, 4}, {5, 4}, {6, 8}, {7, 8}, {12, 16}, {1000, 1024}, {0, 0}, {-3, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.expected) << c.value;
    }
}

}  // namespace
}  // namespace brickyard

/*
 * Pins down what callers may rely on when drawing random numbers: integer ranges leave out the
 * upper bound, float ranges can return both ends, and a seed fixes the sequence. The generator is
 * reached through static calls, so tests that depend on the draws seed it first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/Random.h"

namespace brickyard {
namespace {

TEST(RandomTest, IntegerRangeNeverReachesTheUpperBound) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(2, 6);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 6);
        seen.insert(v);
    }
    // With 2000 draws over four values a missing one is practically impossible, so equality shows
    // that 2 and 5 both turn up.
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
}

TEST(RandomTest, EqualOrReversedIntegerBoundsGiveTheLowerBound) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 3), 5);
}

TEST(RandomTest, FloatRangeReachesBothEnds) {
    Random::InitState(11);
    // Between 1 and the next float there is nothing else: every draw is one of the ends.
    const float lo = 1.0f;
    const float hi = std::nextafter(1.0f, 2.0f);
    bool sawLo = false;
    bool sawHi = false;
    for (int i = 0; i < 200; ++i) {
        const float v = Random::Range(lo, hi);
        ASSERT_TRUE(v == lo || v == hi);
        sawLo |= v == lo;
        sawHi |= v == hi;
    }
    EXPECT_TRUE(sawLo);
    EXPECT_TRUE(sawHi);
}

TEST(RandomTest, SameSeedReplaysTheSameSequence) {
    Random::InitState(42);
    const int a = Random::Range(0, 1000000);
    const float b = Random::Value();
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 1000000), a);
    EXPECT_EQ(Random::Value(), b);
}

}  // namespace
}  // namespace brickyard

/*
 * Checks what callers of the static random generator rely on: integer draws leave out the upper
 * bound, float draws include it, a seed replays its sequence, and neither cosmetic draws nor other
 * threads disturb that sequence. The generator's state outlives a test, so each test whose result
 * depends on the numbers calls InitState first; this also makes its draws repeatable.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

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
    // With 2000 draws over four values, a missing one means a value that cannot be drawn, not bad
    // luck.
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

TEST(RandomTest, CosmeticDrawsLeaveTheGameSequenceAlone) {
    Random::InitState(5);
    std::vector<int> plain;
    for (int i = 0; i < 8; ++i) plain.push_back(Random::Range(0, 1000));
    // With the same seed, the eight numbers match only if the pitch drawn before each of them
    // takes nothing from the game sequence.
    Random::InitState(5);
    std::vector<int> withPitches;
    for (int i = 0; i < 8; ++i) {
        const float pitch = Random::CosmeticRange(0.9f, 1.1f);
        EXPECT_GE(pitch, 0.9f);
        EXPECT_LE(pitch, 1.1f);
        withPitches.push_back(Random::Range(0, 1000));
    }
    EXPECT_EQ(withPitches, plain);
}

TEST(RandomTest, EachThreadDrawsItsOwnSequence) {
    Random::InitState(9);
    const int first = Random::Range(0, 1 << 30);
    const int second = Random::Range(0, 1 << 30);
    Random::InitState(9);
    EXPECT_EQ(Random::Range(0, 1 << 30), first);
    int onOtherThread = 0;
    std::thread([&] {
        Random::InitState(9);
        onOtherThread = Random::Range(0, 1 << 30);
        Random::InitState(123);  // must not reseed the main thread's generator
    }).join();
    EXPECT_EQ(onOtherThread, first);
    // The main thread has drawn once since its reseed, so second comes next; a shared generator
    // would go on from seed 123.
    EXPECT_EQ(Random::Range(0, 1 << 30), second);
}

}  // namespace
}  // namespace brickyard

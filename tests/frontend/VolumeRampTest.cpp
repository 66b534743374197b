#include <gtest/gtest.h>

#include <vector>

#include "frontend/sdl/VolumeRamp.h"

namespace brickyard {
namespace {

// One second is 100 frames here, so a 0.5 s ramp takes 50 frames.
constexpr int kRate = 100;

std::vector<std::int16_t> Loud(int frames) {
    return std::vector<std::int16_t>(static_cast<std::size_t>(frames) * 2, 10000);
}

TEST(VolumeRampTest, StartsAtFullVolumeAndLeavesSamplesAlone) {
    VolumeRamp ramp(kRate);
    auto samples = Loud(4);
    ramp.Apply(samples.data(), 4, 2);
    EXPECT_EQ(samples, Loud(4));
}

TEST(VolumeRampTest, FadesLinearlyOverTheTransitionAndStaysThere) {
    VolumeRamp ramp(kRate);
    ramp.Set(0.0f, 0.5f);
    auto samples = Loud(80);
    ramp.Apply(samples.data(), 30, 2);  // the fade goes on across buffers
    ramp.Apply(samples.data() + 60, 50, 2);
    EXPECT_EQ(samples[0], 9800);       // first frame: one step down
    EXPECT_EQ(samples[1], 9800);       // both channels alike
    EXPECT_EQ(samples[2 * 24], 5000);  // halfway
    EXPECT_EQ(samples[2 * 49], 0);     // there after 50 frames
    EXPECT_EQ(samples[2 * 79], 0);
    EXPECT_FLOAT_EQ(ramp.Gain(), 0.0f);
}

TEST(VolumeRampTest, ANewTargetStartsFromWhereTheOldRampHadGot) {
    VolumeRamp ramp(kRate);
    ramp.Set(0.0f, 1.0f);
    auto samples = Loud(50);
    ramp.Apply(samples.data(), 50, 2);
    EXPECT_NEAR(ramp.Gain(), 0.5f, 1e-4f);
    ramp.Set(1.0f, 0.0f);  // at once
    samples = Loud(1);
    ramp.Apply(samples.data(), 1, 2);
    EXPECT_EQ(samples[0], 10000);
    ramp.Set(0.25f, 0.0f);
    samples = Loud(1);
    ramp.Apply(samples.data(), 1, 2);
    EXPECT_EQ(samples[0], 2500);
}

}  // namespace
}  // namespace brickyard

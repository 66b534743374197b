#include <gtest/gtest.h>

#include <cmath>

#include "frontend/sdl/SoundSynth.h"

namespace brickyard {
namespace {

constexpr int kRate = 44100;

// Sign changes per second over [from, to) seconds: a rough pitch or noisiness.
double CrossingRate(const std::vector<float>& s, double from, double to) {
    const auto a = static_cast<std::size_t>(from * kRate),
               b = std::min(s.size(), static_cast<std::size_t>(to * kRate));
    int crossings = 0;
    for (std::size_t i = a + 1; i < b; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0) ? 1 : 0;
    return crossings / (to - from);
}

double Energy(const std::vector<float>& s, double from, double to) {
    const auto a = static_cast<std::size_t>(from * kRate),
               b = std::min(s.size(), static_cast<std::size_t>(to * kRate));
    double sum = 0;
    for (std::size_t i = a; i < b; ++i) sum += s[i] * s[i];
    return sum / static_cast<double>(b - a);
}

TEST(SoundSynthTest, EveryClipIsShortLoudEnoughAndEndsInSilence) {
    for (auto name : SoundSynth::kClips) {
        const auto clip = SoundSynth::Render(name, kRate);
        ASSERT_FALSE(clip.empty()) << name;
        EXPECT_LE(clip.size(), static_cast<std::size_t>(kRate / 2)) << name;
        float peak = 0;
        for (float s : clip) {
            ASSERT_TRUE(std::isfinite(s)) << name;
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_NEAR(peak, 0.85f, 1e-3f) << name;
        EXPECT_LT(std::abs(clip.back()), 1e-3f) << name;  // no click when it stops
        EXPECT_LT(std::abs(clip.front()), 0.2f) << name;
    }
}

TEST(SoundSynthTest, ClipsSoundAsTheirNamesSay) {
    const auto click = SoundSynth::Render("Click", kRate);
    const auto landing = SoundSynth::Render("Landing", kRate);
    const auto merging = SoundSynth::Render("Merging", kRate);
    const auto destroying = SoundSynth::Render("Destroying", kRate);
    // A tick is the shortest; a thud is low; the chime's second note is higher than its
    // first; the burst is noisy (many more sign changes than a tone) at its start.
    EXPECT_LT(click.size(), landing.size());
    EXPECT_LT(CrossingRate(landing, 0.0, 0.15), 400.0);
    EXPECT_GT(CrossingRate(merging, 0.2, 0.4), CrossingRate(merging, 0.0, 0.08) * 1.3);
    EXPECT_GT(CrossingRate(destroying, 0.0, 0.05), 3000.0);
    // Each fades: more energy early than late.
    for (const auto* clip : {&landing, &merging, &destroying}) {
        const double end = static_cast<double>(clip->size()) / kRate;
        EXPECT_GT(Energy(*clip, 0.0, 0.1), Energy(*clip, 0.1, end));
    }
}

TEST(SoundSynthTest, SameInputSameSamples) {
    EXPECT_EQ(SoundSynth::Render("Destroying", kRate), SoundSynth::Render("Destroying", kRate));
    EXPECT_TRUE(SoundSynth::Render("Explosion", kRate).empty());
    EXPECT_TRUE(SoundSynth::Render("Click", 0).empty());
}

}  // namespace
}  // namespace brickyard

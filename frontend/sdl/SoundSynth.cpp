/*
 * Builds each clip one sample at a time from sine tones and filtered noise. Render looks up the
 * clip's length, picks the matching voice and calls it with rising times, then Finish fades the
 * end and evens out the loudness. The noise, thud and burst generators carry state from sample to
 * sample, so a voice must run once per sample, in order.
 */
#include "frontend/sdl/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

namespace brickyard {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// A fixed noise sequence, so every run sounds the same.
class Noise {
public:
    // Xorshift step; the state must start nonzero, since zero would stay zero. The remainder 0 to
    // 20000 maps to -1 to 1.
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ % 20001u) / 10000.0f - 1.0f;
    }

private:
    std::uint32_t state_ = 0x9E3779B9u;
};

// Falls to about 0.37 of its start after `seconds`.
float Decay(float t, float seconds) {
    return std::exp(-t / seconds);
}

float Attack(float t, float seconds) {
    return std::min(1.0f, t / seconds);
}

// A short bright tick.
float Click(float t, Noise& noise) {
    return 0.6f * std::sin(kTwoPi * 2200.0f * t) * Decay(t, 0.004f) +
           0.3f * std::sin(kTwoPi * 1250.0f * t) * Decay(t, 0.008f) +
           0.3f * noise.Next() * Decay(t, 0.0015f);
}

// A soft thud: a low tone falling in pitch, with a little dull noise on impact.
class Thud {
public:
    float operator()(float t, float dt, Noise& noise) {
        // The pitch slides from 145 Hz towards 55 Hz, so the phase is summed step by step; sin of
        // frequency times t would bend the pitch wrongly.
        phase_ += kTwoPi * (55.0f + 90.0f * Decay(t, 0.03f)) * dt;
        dull_ += 0.08f * (noise.Next() - dull_);
        return 0.9f * std::sin(phase_) * Decay(t, 0.05f) * Attack(t, 0.002f) +
               0.5f * dull_ * Decay(t, 0.012f);
    }

private:
    float phase_ = 0.0f;
    float dull_ = 0.0f;
};

float Bell(float t, float frequency) {
    // A negative time means the note has not begun, which lets Chime delay its second note by 0.09
    // s.
    if (t < 0.0f) return 0.0f;
    const float tone = std::sin(kTwoPi * frequency * t) +
                       0.3f * std::sin(kTwoPi * 2.0f * frequency * t) +
                       0.1f * std::sin(kTwoPi * 3.0f * frequency * t);
    return 0.4f * tone * Attack(t, 0.003f) * Decay(t, 0.12f);
}

// Two rising notes a fifth apart.
float Chime(float t) {
    return Bell(t, 784.0f) + Bell(t - 0.09f, 1175.0f);
}

// A burst of noise whose brightness falls away, over a low rumble.
class Burst {
public:
    float operator()(float t, float dt, Noise& noise) {
        const float cutoff = 400.0f + 5600.0f * Decay(t, 0.06f);
        // One-pole low-pass weight for this cutoff: at 44100 Hz it drops from about 0.57 at 6000
        // Hz towards 0.06 at 400 Hz.
        const float k = 1.0f - std::exp(-kTwoPi * cutoff * dt);
        filtered_ += k * (noise.Next() - filtered_);
        return (0.9f * filtered_ + 0.4f * std::sin(kTwoPi * 70.0f * t)) * Attack(t, 0.002f) *
               Decay(t, 0.09f);
    }

private:
    float filtered_ = 0.0f;
};

float Length(std::string_view clip) {
    if (clip == "Click") return 0.04f;
    if (clip == "Landing") return 0.2f;
    if (clip == "Merging") return 0.45f;
    if (clip == "Destroying") return 0.4f;
    return 0.0f;
}

// Ends the clip without a click and scales its loudest sample to a common level.
void Finish(std::vector<float>& samples, int sampleRate) {
    // Five milliseconds, 220 samples at 44100 Hz, or the whole clip if shorter; the last sample
    // becomes exactly 0.
    const std::size_t fade = std::min(samples.size(), static_cast<std::size_t>(sampleRate / 200));
    for (std::size_t i = 0; i < fade; ++i) {
        samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    // A silent clip is left alone, avoiding a division by zero; otherwise the peak becomes 0.85.
    if (peak > 0.0f) {
        for (float& s : samples) s *= 0.85f / peak;
    }
}

}  // namespace

std::vector<float> SoundSynth::Render(std::string_view clip, int sampleRate) {
    const float length = Length(clip);
    if (length <= 0.0f || sampleRate <= 0) return {};
    const float dt = 1.0f / static_cast<float>(sampleRate);
    const auto count = static_cast<std::size_t>(length * static_cast<float>(sampleRate));
    Noise noise;
    Thud thud;
    Burst burst;
    // Click is the fallback, so a name given a length in Length also needs its voice here.
    std::function<float(float)> voice = [&](float t) { return Click(t, noise); };
    if (clip == "Landing") voice = [&](float t) { return thud(t, dt, noise); };
    if (clip == "Merging") voice = Chime;
    if (clip == "Destroying") voice = [&](float t) { return burst(t, dt, noise); };
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) samples[i] = voice(static_cast<float>(i) * dt);
    Finish(samples, sampleRate);
    return samples;
}

}  // namespace brickyard

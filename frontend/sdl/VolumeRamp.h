#pragma once

#include <atomic>
#include <cstdint>

namespace brickyard {

// The master volume as a linear ramp over interleaved 16-bit samples. The game thread
// sets where to go and how fast; the audio thread applies it to each mixed buffer.
class VolumeRamp {
public:
    explicit VolumeRamp(int sampleRate) : sampleRate_(sampleRate) {}

    // Game thread: reach `volume` (0..1) over `seconds` (0: at once).
    void Set(float volume, float seconds);
    // Audio thread: scales `frames` frames of `channels` samples each in place.
    void Apply(std::int16_t* samples, int frames, int channels);
    // Audio thread: the gain now applied.
    float Gain() const { return gain_; }

private:
    int sampleRate_;
    std::atomic<float> target_{1.0f};
    std::atomic<float> seconds_{0.0f};
    std::atomic<unsigned> version_{0};
    // Audio thread only:
    unsigned seen_ = 0;
    float rampTarget_ = 1.0f;
    float gain_ = 1.0f;
    float step_ = 0.0f;
};

}  // namespace brickyard

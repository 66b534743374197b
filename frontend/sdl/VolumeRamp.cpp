/*
 * Moves the gain towards a target by an equal step per frame; Set publishes target and duration,
 * and Apply picks them up at the start of a buffer.
 */
#include "frontend/sdl/VolumeRamp.h"

#include <cmath>

namespace brickyard {

void VolumeRamp::Set(float volume, float seconds) {
    target_.store(volume);
    seconds_.store(seconds);
    // Raised last with release order, so Apply, which reads it with acquire, sees both values
    // above.
    version_.fetch_add(1, std::memory_order_release);
}

void VolumeRamp::Apply(std::int16_t* samples, int frames, int channels) {
    const unsigned version = version_.load(std::memory_order_acquire);
    if (version != seen_) {
        seen_ = version;
        rampTarget_ = target_.load();
        const float rampFrames = seconds_.load() * static_cast<float>(sampleRate_);
        step_ = rampFrames >= 1.0f ? (rampTarget_ - gain_) / rampFrames : 0.0f;
        if (step_ == 0.0f) gain_ = rampTarget_;
    }
    const float target = rampTarget_;
    if (step_ == 0.0f && gain_ == 1.0f) return;
    for (int i = 0; i < frames; ++i) {
        if (step_ != 0.0f) {
            gain_ += step_;
            // Holds once the gain passes the target in either direction, which ends the ramp on it
            // exactly.
            if ((step_ > 0.0f) == (gain_ >= target)) {
                gain_ = target;
                step_ = 0.0f;
            }
        }
        for (int c = 0; c < channels; ++c) {
            auto& s = samples[i * channels + c];
            s = static_cast<std::int16_t>(std::lround(static_cast<float>(s) * gain_));
        }
    }
}

}  // namespace brickyard

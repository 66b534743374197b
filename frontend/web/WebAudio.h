#pragma once

#include <string>

#include "platform/AudioBackend.h"

namespace brickyard {

// Plays the synthesised clips through the page's Web Audio. Browsers start sound only
// after the player's first tap or key; until then, or where Web Audio is missing, the
// game is silent.
class WebAudio final : public AudioBackend {
public:
    // Renders every clip once and hands the samples to the page.
    WebAudio();

    void Play(const std::string& clip, float pitch, float volume) override;
    void SetMasterVolume(float volume, float seconds) override;

    static constexpr int kSampleRate = 44100;
};

}  // namespace brickyard

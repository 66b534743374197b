#pragma once

#include <string>

#include "platform/Component.h"

namespace brickyard {

// Plays a named clip through the AudioBackend.
class AudioSource final : public Component {
public:
    std::string clip;
    float pitch = 1.0f;
    float volume = 1.0f;
    // Plays whenever the source is enabled. Off by default: sound players decide when.
    bool playOnAwake = false;

    // Plays the clip once at the current pitch and volume; nothing without a clip.
    void Play();

protected:
    void OnEnable() override;
};

}  // namespace brickyard

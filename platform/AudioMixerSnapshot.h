#pragma once

#include <string>

namespace brickyard {

// A named mixer state; the game's snapshots differ only in master volume (sound on and
// sound off).
struct AudioMixerSnapshot {
    std::string name;
    float volume = 1.0f;

    // Moves the mixer to this snapshot over `seconds` (0: at once).
    void TransitionTo(float seconds) const;
};

}  // namespace brickyard

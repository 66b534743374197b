#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace brickyard {

// The game's few sound clips, made from oscillators and noise at start-up so that no
// sound files are needed.
class SoundSynth {
public:
    static constexpr std::array<std::string_view, 4> kClips = {"Click", "Landing", "Merging",
                                                               "Destroying"};

    // Mono samples in -1..1 at `sampleRate`; empty for a clip name it does not know.
    static std::vector<float> Render(std::string_view clip, int sampleRate);
};

}  // namespace brickyard

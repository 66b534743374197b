/*
 * Renders the clips up front, copies them to the page, and then forwards play and volume requests
 * by clip name. HEAPF32.slice makes a copy, so each sample buffer may die at the end of its loop
 * pass in the constructor. The shift by two turns a byte address into a float index: address 4096
 * is element 1024.
 */
#include "frontend/web/WebAudio.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "frontend/sdl/SoundSynth.h"

// clang-format off
EM_JS(void, brickyard_audio_add_clip, (const char* name, const float* samples, int count, int rate), {
    Module.page.addClip(UTF8ToString(name), HEAPF32.slice(samples >> 2, (samples >> 2) + count), rate);
});
EM_JS(void, brickyard_audio_play, (const char* name, float pitch, float volume), {
    Module.page.play(UTF8ToString(name), pitch, volume);
});
EM_JS(void, brickyard_audio_master, (float volume, float seconds), {
    Module.page.master(volume, seconds);
});
// clang-format on

namespace brickyard {

WebAudio::WebAudio() {
    for (const auto clip : SoundSynth::kClips) {
        const std::string name(clip);
        const auto samples = SoundSynth::Render(clip, kSampleRate);
        brickyard_audio_add_clip(name.c_str(), samples.data(), static_cast<int>(samples.size()),
                                 kSampleRate);
    }
}

void WebAudio::Play(const std::string& clip, float pitch, float volume) {
    // The finite test comes first because clamp would let a NaN through. A pitch of zero or less
    // drops the sound instead of being raised to 0.0625.
    if (!std::isfinite(pitch) || !std::isfinite(volume) || pitch <= 0.0f) return;
    brickyard_audio_play(clip.c_str(), std::clamp(pitch, 0.0625f, 16.0f),
                         std::clamp(volume, 0.0f, 1.0f));
}

void WebAudio::SetMasterVolume(float volume, float seconds) {
    if (!std::isfinite(volume) || !std::isfinite(seconds)) return;
    brickyard_audio_master(std::clamp(volume, 0.0f, 1.0f), std::max(seconds, 0.0f));
}

}  // namespace brickyard

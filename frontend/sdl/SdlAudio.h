#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "frontend/sdl/SdlPtr.h"
#include "frontend/sdl/VolumeRamp.h"
#include "platform/AudioBackend.h"

namespace brickyard {

// Plays the synthesised clips through SDL_mixer. Without an audio device (a server, CI,
// a virtual display) it logs one line and goes on silently, counting what it was asked
// to play as NullAudioBackend does. Use one at a time: SDL_mixer's state is global.
class SdlAudio final : public AudioBackend {
public:
    SdlAudio();  // never throws and never fails: at worst it is silent
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void Play(const std::string& clip, float pitch, float volume) override;
    void SetMasterVolume(float volume, float seconds) override;

    bool HasDevice() const { return open_; }
    int PlayCount() const { return playCount_; }
    const std::string& LastClip() const { return lastClip_; }
    float LastPitch() const { return lastPitch_; }
    // The master volume last asked for (reached at the end of its transition).
    float MasterVolume() const { return masterVolume_; }

    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 16;

private:
    // One playing copy of a clip, resampled for its pitch; kept until its channel is reused.
    struct Voice {
        std::vector<std::int16_t> pcm;
        ChunkPtr chunk;
    };

    bool Open();
    void Close();
    std::unique_ptr<Voice> MakeVoice(const std::vector<float>& clip, float pitch,
                                     float volume) const;
    static void ApplyMasterVolume(void* ramp, Uint8* stream, int bytes);

    bool open_ = false;
    std::map<std::string, std::vector<float>, std::less<>> clips_;
    std::vector<std::unique_ptr<Voice>> voices_;  // by mixer channel
    // Applied to the final mix on the audio thread, so it needs a fixed address.
    std::unique_ptr<VolumeRamp> master_ = std::make_unique<VolumeRamp>(kSampleRate);
    std::set<std::string> reported_;
    int playCount_ = 0;
    std::string lastClip_;
    float lastPitch_ = 1.0f;
    float masterVolume_ = 1.0f;
};

}  // namespace brickyard

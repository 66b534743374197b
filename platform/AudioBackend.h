#pragma once

#include <memory>
#include <string>

namespace brickyard {

// Where audio sources send their sound. The window uses a mixer-backed
// implementation; headless runs and tests use NullAudioBackend.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Plays the named clip once at the given pitch (1 = as recorded).
    virtual void Play(const std::string& clip, float pitch, float volume) = 0;
    // Master volume in 0..1 reached over `seconds` (mixer snapshots switch through this).
    virtual void SetMasterVolume(float volume, float seconds) = 0;

    static AudioBackend& Instance();
    static void SetInstance(std::shared_ptr<AudioBackend> backend);
};

// Remembers what it was asked to play, plays nothing.
class NullAudioBackend final : public AudioBackend {
public:
    void Play(const std::string& clip, float pitch, float volume) override;
    void SetMasterVolume(float volume, float seconds) override;

    int playCount = 0;
    std::string lastClip;
    float lastPitch = 1.0f;
    float masterVolume = 1.0f;
};

}  // namespace brickyard

/*
 * Keeps the process-wide audio output and a silent one that records requests. The slot starts with
 * NullAudioBackend and returns to it when given null, so Instance can dereference it without a
 * check.
 */
#include "platform/AudioBackend.h"

namespace brickyard {
namespace {

std::shared_ptr<AudioBackend>& Current() {
    static std::shared_ptr<AudioBackend> backend = std::make_shared<NullAudioBackend>();
    return backend;
}

}  // namespace

AudioBackend& AudioBackend::Instance() { return *Current(); }

void AudioBackend::SetInstance(std::shared_ptr<AudioBackend> backend) {
    Current() = backend ? std::move(backend) : std::make_shared<NullAudioBackend>();
}

void NullAudioBackend::Play(const std::string& clip, float pitch, float) {
    ++playCount;
    lastClip = clip;
    lastPitch = pitch;
}

void NullAudioBackend::SetMasterVolume(float volume, float) { masterVolume = volume; }

}  // namespace brickyard

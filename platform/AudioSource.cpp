/*
 * Passes its clip to whichever backend is installed at the time of the call.
 */
#include "platform/AudioSource.h"

#include "platform/AudioBackend.h"

namespace brickyard {

void AudioSource::Play() {
    if (!clip.empty()) AudioBackend::Instance().Play(clip, pitch, volume);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

}  // namespace brickyard

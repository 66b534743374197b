/*
 * Sends the snapshot's volume, limited to 0..1, to the installed backend; a negative transition
 * time counts as 0.
 */
#include "platform/AudioMixerSnapshot.h"

#include <algorithm>

#include "platform/AudioBackend.h"

namespace brickyard {

void AudioMixerSnapshot::TransitionTo(float seconds) const {
    AudioBackend::Instance().SetMasterVolume(std::clamp(volume, 0.0f, 1.0f),
                                             std::max(0.0f, seconds));
}

}  // namespace brickyard

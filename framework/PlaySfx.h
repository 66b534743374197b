#pragma once

#include "platform/AudioSource.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace brickyard {

// A sound effect that varies its pitch a little each time it plays.
class PlaySfx : public Component {
public:
    // The source holding the clip; the object's own when left unset.
    Ref<AudioSource> source;
    float minPitch = 1.0f;
    float maxPitch = 1.0f;
    // Plays whenever the component is enabled.
    bool playOnAwake = true;

    // Plays the clip at a pitch drawn from [minPitch, maxPitch]. The draw is made even
    // when both bounds are equal, so a game's random sequence does not depend on the
    // authored pitch ranges.
    void Play();

protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace brickyard

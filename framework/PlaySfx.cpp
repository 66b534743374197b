#include "framework/PlaySfx.h"

#include "platform/GameObject.h"
#include "platform/Random.h"

namespace brickyard {

void PlaySfx::Awake() {
    if (!source) source = gameObject().GetComponent<AudioSource>();
}

void PlaySfx::OnEnable() {
    if (playOnAwake) Play();
}

void PlaySfx::Play() {
    AudioSource& player = *source;  // a missing source is a caller error, as in the engine
    player.pitch = Random::CosmeticRange(minPitch, maxPitch);
    player.Play();
}

}  // namespace brickyard

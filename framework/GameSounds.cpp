/*
 * Builds a board's sound collection from one fixed table of effects. Both public overloads end in
 * the private one, which takes the pitch range by pointer: null keeps each effect's own range from
 * the table, anything else replaces all of them.
 */
#include "framework/GameSounds.h"

#include "framework/PlaySfx.h"
#include "framework/SoundCollection.h"
#include "platform/AudioSource.h"
#include "platform/Scene.h"

namespace brickyard {
namespace {

struct Effect {
    SoundId id;
    const char* clip;
    float minPitch;
    float maxPitch;
};

// The clip text also names the child object, and a row added here gives the collection another
// child and entry.
constexpr Effect kEffects[] = {
    {SoundId::Click, "Click", 0.95f, 1.05f},
    {SoundId::Landing, "Landing", 0.9f, 1.1f},
    {SoundId::Merging, "Merging", 0.97f, 1.03f},
    {SoundId::Destroying, "Destroying", 0.9f, 1.1f},
};

}  // namespace

SoundCollection& GameSounds::Add(GameObject& object) {
    return Add(object, nullptr);
}

SoundCollection& GameSounds::Add(GameObject& object, float minPitch, float maxPitch) {
    // The pointer is only read during the call, so a local range is enough.
    const PitchRange range{minPitch, maxPitch};
    return Add(object, &range);
}

SoundCollection& GameSounds::Add(GameObject& object, const PitchRange* pitch) {
    // Authored values are set before the effects wake, or each would play at once.
    Scene::BuildScope scope(object.scene());
    auto& sounds = object.AddComponent<SoundCollection>();
    for (const Effect& effect : kEffects) {
        GameObject& child = object.scene().CreateGameObject(effect.clip, &object);
        auto& source = child.AddComponent<AudioSource>();
        source.clip = effect.clip;
        auto& sfx = child.AddComponent<PlaySfx>();
        sfx.source = source;
        sfx.playOnAwake = false;
        sfx.minPitch = pitch ? pitch->min : effect.minPitch;
        sfx.maxPitch = pitch ? pitch->max : effect.maxPitch;
        sounds.collection.push_back({effect.id, sfx});
    }
    return sounds;
}

}  // namespace brickyard

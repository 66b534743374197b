#pragma once

namespace brickyard {

class GameObject;
class SoundCollection;

// The sound collection every board uses: one effect per identifier, each a clip of the
// same name ("Click", "Landing", "Merging", "Destroying") with a little pitch variation.
class GameSounds {
public:
    // Adds the collection to the object, with one child per effect.
    static SoundCollection& Add(GameObject& object);
    // The same with one authored pitch range for every effect.
    static SoundCollection& Add(GameObject& object, float minPitch, float maxPitch);

private:
    struct PitchRange {
        float min;
        float max;
    };
    static SoundCollection& Add(GameObject& object, const PitchRange* pitch);
};

}  // namespace brickyard

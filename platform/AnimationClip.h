#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Vec2.h"

namespace brickyard {

// What an Animator adds to its object's look. It is an overlay: layout and colours that
// game code sets are never written, so nothing has to be put back when a clip ends, and
// a glide moving the object while a clip plays does not fight it.
struct AnimationPose {
    Vec2 scale{1.0f, 1.0f};              // about the pivot, on top of the rectangle's own scale
    Vec2 offset;                         // in the parent's layout units
    float alpha = 1.0f;                  // multiplies the alpha of the object and its children
    Color tint{1.0f, 1.0f, 1.0f, 0.0f};  // colour blended in, by `tint.a` (0 = none)

    constexpr bool operator==(const AnimationPose&) const = default;
    bool IsRest() const { return *this == AnimationPose{}; }
};

template <class T>
struct Keyframe {
    float time;
    T value;
};

// A short keyframed animation of a pose, sampled linearly between keys. An empty track
// leaves its part of the pose at rest.
class AnimationClip {
public:
    float duration = 0.0f;
    bool loop = false;
    // Keeps its last pose after it ends: a state such as a board's size or a faded ring,
    // rather than an effect that returns the object to rest.
    bool hold = false;
    // Each track starts from the pose being replaced, so a change of state glides.
    bool fromCurrent = false;
    std::vector<Keyframe<Vec2>> scale;
    std::vector<Keyframe<Vec2>> offset;
    std::vector<Keyframe<float>> alpha;
    std::vector<Keyframe<Color>> tint;

    // Fluent set-up: AnimationClip{}.Duration(0.25f).ScaleKey(0, {1, 1}).ScaleKey(...).
    AnimationClip& Duration(float seconds);
    AnimationClip& Looping();
    AnimationClip& Holding();
    AnimationClip& FromCurrent();
    AnimationClip& ScaleKey(float time, Vec2 value);
    AnimationClip& UniformScaleKey(float time, float value) {
        return ScaleKey(time, {value, value});
    }
    AnimationClip& OffsetKey(float time, Vec2 value);
    AnimationClip& AlphaKey(float time, float value);
    AnimationClip& TintKey(float time, Color value);

    // The pose at `time` seconds; `start` is the pose the clip replaced (read only by a
    // clip that starts from the current pose).
    AnimationPose Sample(float time, const AnimationPose& start = {}) const;
};

using AnimationClipTable = std::map<std::string, AnimationClip>;

}  // namespace brickyard

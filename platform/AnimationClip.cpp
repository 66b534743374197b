/*
 * Builds keyframed clips and turns a moment in time into a pose. The fluent setters file keys into
 * separate tracks sorted by time, and Sample reads each track independently through one shared
 * routine. Sampling leaves the clip unchanged, so several animators can share it, each passing its
 * own time and starting pose.
 */
#include "platform/AnimationClip.h"

#include <algorithm>

namespace brickyard {
namespace {

float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}
Vec2 Mix(Vec2 a, Vec2 b, float t) {
    return Vec2::Lerp(a, b, t);
}
Color Mix(Color a, Color b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

template <class T>
void AddKey(std::vector<Keyframe<T>>& track, float time, T value) {
    // Searching for the first later key lets keys be added in any order. A key with an equal time
    // goes behind the existing one, which makes a step at that time.
    auto at = std::upper_bound(track.begin(), track.end(), time,
                               [](float t, const Keyframe<T>& key) { return t < key.time; });
    track.insert(at, {time, value});
}

// Linear between keys, flat before the first and after the last. `first` stands in for
// the first key's value.
template <class T>
T SampleTrack(const std::vector<Keyframe<T>>& track, float time, T first, T rest) {
    if (track.empty()) return rest;
    auto value = [&](std::size_t i) { return i == 0 ? first : track[i].value; };
    if (time <= track.front().time) return value(0);
    for (std::size_t i = 1; i < track.size(); ++i) {
        // The first key later than `time` closes the segment. With scale keys 1.22 at 0.1 and 1 at
        // 0.25, time 0.175 gives t = 0.5 and a scale of 1.11.
        if (time < track[i].time) {
            const float span = track[i].time - track[i - 1].time;
            const float t = span > 0.0f ? (time - track[i - 1].time) / span : 1.0f;
            return Mix(value(i - 1), value(i), t);
        }
    }
    return value(track.size() - 1);
}

// With `fromCurrent` the replaced pose supplies the first key's value, while that key's time still
// counts. For an empty track the result goes unused: SampleTrack returns rest, so a part without
// keys does not keep its old value.
template <class T>
T FirstValue(const std::vector<Keyframe<T>>& track, bool fromCurrent, T current) {
    return fromCurrent || track.empty() ? current : track.front().value;
}

}  // namespace

AnimationClip& AnimationClip::Duration(float seconds) {
    duration = std::max(0.0f, seconds);
    return *this;
}

AnimationClip& AnimationClip::Looping() {
    loop = true;
    return *this;
}

AnimationClip& AnimationClip::Holding() {
    hold = true;
    return *this;
}

AnimationClip& AnimationClip::FromCurrent() {
    fromCurrent = true;
    return *this;
}

AnimationClip& AnimationClip::ScaleKey(float time, Vec2 value) {
    AddKey(scale, time, value);
    return *this;
}

AnimationClip& AnimationClip::OffsetKey(float time, Vec2 value) {
    AddKey(offset, time, value);
    return *this;
}

AnimationClip& AnimationClip::AlphaKey(float time, float value) {
    AddKey(alpha, time, value);
    return *this;
}

AnimationClip& AnimationClip::TintKey(float time, Color value) {
    AddKey(tint, time, value);
    return *this;
}

AnimationPose AnimationClip::Sample(float time, const AnimationPose& start) const {
    const AnimationPose rest;
    AnimationPose pose;
    pose.scale = SampleTrack(scale, time, FirstValue(scale, fromCurrent, start.scale), rest.scale);
    pose.offset =
        SampleTrack(offset, time, FirstValue(offset, fromCurrent, start.offset), rest.offset);
    pose.alpha = SampleTrack(alpha, time, FirstValue(alpha, fromCurrent, start.alpha), rest.alpha);
    pose.tint = SampleTrack(tint, time, FirstValue(tint, fromCurrent, start.tint), rest.tint);
    return pose;
}

}  // namespace brickyard

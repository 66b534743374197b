#include "framework/MoveHelper.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <utility>

namespace brickyard {

namespace {

// Reads and writes go through a weak reference: a rectangle destroyed while another
// component runs its motion raises the engine's missing-reference error.
auto AnchoredPositionOf(Ref<RectTransform> rect) {
    return std::pair{[rect] { return rect->anchoredPosition; },
                     [rect](Vec2 value) { rect->anchoredPosition = value; }};
}

}  // namespace

Routine MoveHelper::DoLocalMove(RectTransform& rect, Vec2 target) {
    return DoLocalMove(rect, target, kMoveDuration, {});
}

Routine MoveHelper::DoLocalMove(RectTransform& rect, Vec2 target, float duration,
                                Callback completion) {
    auto [read, write] = AnchoredPositionOf(Ref<RectTransform>(rect));
    return Interpolate(duration, target, read, write, Vec2::Lerp, std::move(completion));
}

Routine MoveHelper::DoLocalPath(RectTransform& rect, std::vector<Vec2> positions, float duration,
                                Callback completion) {
    const Ref<RectTransform> ref(rect);
    // The walk's start is read at its first step, as every motion's is; the blend is the
    // fraction itself, which the write turns into a point along the legs.
    auto start = std::make_shared<std::optional<Vec2>>();
    return Interpolate(
        duration, 1.0f, [] { return 0.0f; },
        [ref, start, positions = std::move(positions)](float fraction) {
            if (!*start) *start = ref->anchoredPosition;
            ref->anchoredPosition = AlongPath(**start, positions, fraction);
        },
        [](float, float, float fraction) { return fraction; }, std::move(completion));
}

Routine MoveHelper::DoLerp(Vec2 start, Vec2 target, std::function<void(Vec2)> update) {
    return Interpolate(
        kMoveDuration, target, [start] { return start; },
        [update = std::move(update)](Vec2 value) {
            if (update) update(value);
        },
        Vec2::Lerp);
}

Routine MoveHelper::DoLocalScale(RectTransform& rect, Vec3 target) {
    const Ref<RectTransform> ref(rect);
    return Interpolate(
        kMoveDuration, target, [ref] { return ref->localScale; },
        [ref](const Vec3& value) { ref->localScale = value; }, LerpScale);
}

Routine MoveHelper::DoRotation(RectTransform& rect, float target, Callback completion) {
    const Ref<RectTransform> ref(rect);
    return Interpolate(
        kRotationDuration, target, [ref] { return ref->localRotation; },
        [ref](float value) { ref->localRotation = value; }, NlerpRotation, std::move(completion));
}

Routine MoveHelper::DoDelayedCall(float delay, Callback completion) {
    co_await WaitForSeconds{Motion::Duration(delay)};
    if (completion) completion();
}

RoutineId MoveHelper::DelayedCall(Component& component, float delay, Callback completion) {
    return component.StartCoroutine(DoDelayedCall(delay, std::move(completion)));
}

Vec2 MoveHelper::AlongPath(Vec2 start, const std::vector<Vec2>& positions, float fraction) {
    if (positions.empty()) return start;
    const float legs = static_cast<float>(positions.size());
    const float along = std::clamp(fraction, 0.0f, 1.0f) * legs;
    const auto leg = std::min(static_cast<std::size_t>(along), positions.size() - 1);
    const Vec2 from = leg == 0 ? start : positions[leg - 1];
    return Vec2::Lerp(from, positions[leg], along - static_cast<float>(leg));
}

Vec3 MoveHelper::LerpScale(const Vec3& from, const Vec3& to, float fraction) {
    return {from.x + (to.x - from.x) * fraction, from.y + (to.y - from.y) * fraction,
            from.z + (to.z - from.z) * fraction};
}

float MoveHelper::NlerpRotation(float from, float to, float fraction) {
    // A turn of a degrees about the normal is the unit quaternion (cos a/2, sin a/2).
    constexpr double kHalfRadians = std::numbers::pi / 360.0;
    const double w0 = std::cos(from * kHalfRadians);
    const double z0 = std::sin(from * kHalfRadians);
    double w1 = std::cos(to * kHalfRadians);
    double z1 = std::sin(to * kHalfRadians);
    // q and -q are the same turn; blending towards the nearer one takes the short way.
    if (w0 * w1 + z0 * z1 < 0.0) {
        w1 = -w1;
        z1 = -z1;
    }
    const double w = w0 + (w1 - w0) * fraction;
    const double z = z0 + (z1 - z0) * fraction;
    // Normalising would not change the angle that atan2 reads off.
    return static_cast<float>(std::atan2(z, w) / kHalfRadians);
}

}  // namespace brickyard

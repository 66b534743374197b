#pragma once

#include <algorithm>
#include <vector>

#include "framework/Callback.h"
#include "platform/Component.h"
#include "platform/Motion.h"
#include "platform/RectTransform.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "platform/Vec2.h"

namespace brickyard {

// Timed motion routines shared by bricks, figures and preview pieces. Each returns a
// routine whose first step has already run; the caller starts it on a component of its
// choice, so the motion stops silently with that component. All of them measure game
// time and stand still while the time scale is 0; with motion reduced (platform/Motion)
// each ends within a couple of frames.
class MoveHelper {
public:
    static constexpr float kMoveDuration = 0.1f;
    static constexpr float kRotationDuration = 0.15f;

    // Moves the rectangle's anchored position linearly to the target.
    static Routine DoLocalMove(RectTransform& rect, Vec2 target);
    // The same over a duration of the caller's (a brick's own move duration).
    static Routine DoLocalMove(RectTransform& rect, Vec2 target, float duration,
                               Callback completion);
    // Walks the rectangle through the positions in order, every leg taking an equal share
    // of the duration: one motion for a whole path, as shown when motion is reduced.
    static Routine DoLocalPath(RectTransform& rect, std::vector<Vec2> positions, float duration,
                               Callback completion);
    // Feeds the update callback the interpolation from start to target; the last call
    // passes the target itself.
    static Routine DoLerp(Vec2 start, Vec2 target, std::function<void(Vec2)> update);
    static Routine DoLocalScale(RectTransform& rect, Vec3 target);
    // Turns towards the target rotation (degrees) along the shorter way round.
    static Routine DoRotation(RectTransform& rect, float target, Callback completion = {});
    static Routine DoDelayedCall(float delay, Callback completion);
    // Starts DoDelayedCall on the component: destroying it first drops the completion.
    static RoutineId DelayedCall(Component& component, float delay, Callback completion);

    // The interpolation every timed motion shares. The start value is read at the first
    // step, which runs inside the call with this frame's time; while the elapsed time is
    // below the duration the blend of start and target at elapsed / duration is written,
    // then the routine waits a frame. The last step writes the exact target and calls
    // the completion, so a motion no longer than one frame ends inside the call.
    template <class T, class Read, class Write, class Blend>
    static Routine Interpolate(float duration, T target, Read read, Write write, Blend blend,
                               Callback completion = {}) {
        const T start = read();
        const float length = Motion::Duration(duration);
        double elapsed = Time::deltaTime();
        // Frame times add up with rounding error; six 1/60 s frames make 0.1 s.
        while (elapsed + routine_detail::kTimeEpsilon < length) {
            const float fraction = std::max(0.0f, static_cast<float>(elapsed / length));
            write(blend(start, target, fraction));
            co_await NextFrame{};
            elapsed += Time::deltaTime();
        }
        write(target);
        if (completion) completion();
    }

    static Vec3 LerpScale(const Vec3& from, const Vec3& to, float fraction);
    // Normalised linear interpolation of two turns about the screen normal, in degrees.
    static float NlerpRotation(float from, float to, float fraction);
    // The point `fraction` of the way along the legs from `start` through `positions`.
    static Vec2 AlongPath(Vec2 start, const std::vector<Vec2>& positions, float fraction);
};

}  // namespace brickyard

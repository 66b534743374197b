/*
 * Runs the motions and delayed calls of MoveHelper as coroutines on a host component and looks at
 * them frame by frame. Motions gives each motion a way to start and a function that turns its
 * result into a fraction from 0 to 1, so the same checks apply to all four. InFrame starts a
 * routine inside a frame, which already gives a motion its first step; Frames then lets more
 * frames pass. Game time drives them, so a time scale of 0 halts both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "framework/MoveHelper.h"
#include "framework/support/FrameStage.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace brickyard {
namespace {

using test::StagedSceneFixture;

struct Host : Component {};

class MoveHelperTest : public StagedSceneFixture {
protected:
    GameObject& object = Make("object");
    Host& host = object.AddComponent<Host>();
    RectTransform& rect = object.rectTransform();
};

// One motion of each kind, seen through the fraction of its way that it has covered.
struct MotionCase {
    std::string name;
    float duration;
    // The pointer is where DoLerp leaves its values, as it moves no rectangle; the others ignore
    // it.
    std::function<Routine(RectTransform&, Vec2* lerped)> start;
    std::function<float(const RectTransform&, Vec2 lerped)> progress;
};

std::vector<MotionCase> Motions() {
    // The durations must equal those MoveHelper uses, as the frame counts are worked out from
    // them. A progress function undoes the size of its motion: a localScale of 2 on the way from 1
    // to 3 is (2 - 1) / 2 = 0.5.
    return {
        {"DoLocalMove", 0.1f,
         [](RectTransform& r, Vec2*) {
             return MoveHelper::DoLocalMove(r, {60.0f, -30.0f});
         },
         [](const RectTransform& r, Vec2) { return r.anchoredPosition->x / 60.0f; }},
        {"DoLerp", 0.1f,
         [](RectTransform&, Vec2* out) {
             return MoveHelper::DoLerp({0, 0}, {60.0f, 0.0f}, [out](Vec2 v) { *out = v; });
         },
         [](const RectTransform&, Vec2 lerped) { return lerped.x / 60.0f; }},
        {"DoLocalScale", 0.1f,
         [](RectTransform& r, Vec2*) {
             return MoveHelper::DoLocalScale(r, {3.0f, 3.0f, 1.0f});
         },
         [](const RectTransform& r, Vec2) { return (r.localScale->x - 1.0f) / 2.0f; }},
        // 0 to 1 degree: so short a turn that nlerp is linear to far below the tolerance.
        {"DoRotation", 0.15f,
         [](RectTransform& r, Vec2*) { return MoveHelper::DoRotation(r, 1.0f); },
         [](const RectTransform& r, Vec2) { return r.localRotation; }},
    };
}

TEST_F(MoveHelperTest, MotionsAreLinearStartInTheirFirstFrameAndLandExactly) {
    for (const MotionCase& motion : Motions()) {
        SCOPED_TRACE(motion.name);
        rect.anchoredPosition = {};
        rect.localScale = {};
        rect.localRotation = 0.0f;
        Vec2 lerped;
        InFrame([&] { host.StartCoroutine(motion.start(rect, &lerped)); });
        // Rounded, because the quotient can fall just beside the whole number: at 60 frames per
        // second 0.1 s gives 6 frames and 0.15 s gives 9.
        const int frames = static_cast<int>(std::lround(motion.duration / kStep));
        for (int frame = 1; frame < frames; ++frame) {
            EXPECT_NEAR(motion.progress(rect, lerped), frame * kStep / motion.duration, 1e-4)
                << "after frame " << frame;
            Frames(1);
        }
        EXPECT_EQ(motion.progress(rect, lerped), 1.0f);
        EXPECT_EQ(scene->PendingRoutineCount(), 0u);
    }
}

TEST_F(MoveHelperTest, MotionsStandStillWhileTheTimeScaleIsZero) {
    for (const MotionCase& motion : Motions()) {
        SCOPED_TRACE(motion.name);
        rect.anchoredPosition = {};
        rect.localScale = {};
        rect.localRotation = 0.0f;
        Vec2 lerped;
        Time::SetTimeScale(0.0f);
        InFrame([&] { host.StartCoroutine(motion.start(rect, &lerped)); });
        Frames(20);
        EXPECT_EQ(motion.progress(rect, lerped), 0.0f);
        Time::SetTimeScale(1.0f);
        Frames(1);
        // One step's worth and no more: the 20 halted frames are not made up for.
        EXPECT_NEAR(motion.progress(rect, lerped), kStep / motion.duration, 1e-4);
        Frames(20);
        EXPECT_EQ(motion.progress(rect, lerped), 1.0f);
    }
}

TEST_F(MoveHelperTest, MotionNoLongerThanOneFrameEndsInsideTheStartingCall) {
    bool turned = false;
    bool landedInCall = false;
    InFrame(
        [&] {
            host.StartCoroutine(MoveHelper::DoRotation(rect, 90.0f, [&] { turned = true; }));
            host.StartCoroutine(MoveHelper::DoLocalMove(rect, {5.0f, 7.0f}));
            // Read inside the starting frame, right after StartCoroutine returns. With a frame of
            // 0.2 s both durations, 0.15 s and 0.1 s, are over at the first step.
            landedInCall = turned && rect.anchoredPosition == Vec2{5.0f, 7.0f};
        },
        0.2);
    EXPECT_TRUE(landedInCall);
    EXPECT_EQ(rect.localRotation, 90.0f);
    EXPECT_EQ(scene->PendingRoutineCount(), 0u);
}

TEST_F(MoveHelperTest, StartValuesAreReadAtTheFirstStep) {
    rect.anchoredPosition = {100.0f, 0.0f};
    InFrame([&] { host.StartCoroutine(MoveHelper::DoLocalMove(rect, {160.0f, 0.0f})); });
    // From 100 to 160 in 6 frames is 10 per frame. A start value of 0 instead of the current 100
    // would give about 26.7.
    EXPECT_NEAR(rect.anchoredPosition->x, 110.0f, 1e-3);
}

TEST_F(MoveHelperTest, DoLerpLastCallPassesTheTargetItself) {
    std::vector<Vec2> calls;
    const Vec2 target{1.0f / 3.0f, 2.0f / 7.0f};
    InFrame([&] {
        host.StartCoroutine(
            MoveHelper::DoLerp({0.1f, 0.9f}, target, [&](Vec2 v) { calls.push_back(v); }));
    });
    Frames(10);
    ASSERT_EQ(calls.size(), 6u);
    // Compared exactly: start + (target - start) can miss such fractions by a rounding error, so
    // the last call has to pass the target as given.
    EXPECT_EQ(calls.back(), target);
}

TEST_F(MoveHelperTest, RotationTakesTheShortWayAndCompletesOnce) {
    rect.localRotation = 350.0f;
    int completions = 0;
    std::vector<float> angles;
    InFrame(
        [&] { host.StartCoroutine(MoveHelper::DoRotation(rect, 10.0f, [&] { ++completions; })); });
    for (int frame = 0; frame < 12; ++frame) {
        angles.push_back(rect.localRotation);
        Frames(1);
    }
    for (const float angle : angles) {
        // Along the short way every angle lies within 10 degrees of 0 (or 360).
        const float off = std::fabs(std::remainder(angle, 360.0f));
        // remainder maps an angle to -180 to 180, so 350 counts as -10; the long way round would
        // pass 180.
        EXPECT_LE(off, 10.0f + 1e-3f) << angle;
    }
    EXPECT_EQ(rect.localRotation, 10.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(MoveHelperTest, RotationHalfwayIsTheMiddleAngle) {
    // Halfway, the normalised blend meets the true middle angle by symmetry; at other fractions of
    // a wide turn it would be slightly off.
    EXPECT_NEAR(MoveHelper::NlerpRotation(0.0f, 90.0f, 0.5f), 45.0f, 1e-4);
    EXPECT_NEAR(MoveHelper::NlerpRotation(-30.0f, 30.0f, 0.5f), 0.0f, 1e-4);
    EXPECT_NEAR(MoveHelper::NlerpRotation(20.0f, 80.0f, 0.0f), 20.0f, 1e-4);
}

TEST_F(MoveHelperTest, DelayedCallFiresAfterItsGameTimeDelay) {
    int calls = 0;
    InFrame([&] { MoveHelper::DelayedCall(host, 0.25f, [&] { ++calls; }); });
    // 0.25 s is 15 frames, counted from the one after the start, so 14 are not enough.
    Frames(14);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    Frames(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(MoveHelperTest, DelayedCallStandsStillAtTimeScaleZero) {
    int calls = 0;
    InFrame([&] { MoveHelper::DelayedCall(host, 0.25f, [&] { ++calls; }); });
    Frames(5);
    Time::SetTimeScale(0.0f);
    Frames(100);
    EXPECT_EQ(calls, 0);
    Time::SetTimeScale(1.0f);
    // 5 frames before the halt and 9 after it make 14; the fifteenth fires the call.
    Frames(9);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(MoveHelperTest, DestroyingTheHostDropsTheDelayedCall) {
    int calls = 0;
    InFrame([&] { MoveHelper::DelayedCall(host, 0.25f, [&] { ++calls; }); });
    Frames(3);
    Destroy(host);
    Frames(30);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(scene->PendingRoutineCount(), 0u);
}

TEST_F(MoveHelperTest, DelayedCallWithoutCompletionJustEnds) {
    // Calling an empty std::function would throw, so an absent completion has to be skipped. 0.05
    // s is 3 frames, and the five below cover it.
    InFrame([&] { MoveHelper::DelayedCall(host, 0.05f, {}); });
    EXPECT_EQ(scene->PendingRoutineCount(), 1u);
    Frames(5);
    EXPECT_EQ(scene->PendingRoutineCount(), 0u);
}

TEST_F(MoveHelperTest, MovingADestroyedRectangleEndsTheMotionWithALoggedError) {
    GameObject& other = Make("other");
    LogCapture log;
    InFrame([&] { host.StartCoroutine(MoveHelper::DoLocalMove(other.rectTransform(), {50, 0})); });
    // The host sits on another object and lives on, so its routine still runs and finds the
    // rectangle gone. It ends there: two frames give one error, not two.
    DestroyImmediate(other);
    Frames(2);
    EXPECT_EQ(scene->PendingRoutineCount(), 0u);
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
}  // namespace brickyard

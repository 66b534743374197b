/*
 * Exercises coroutines that components start and the scene resumes frame by frame. A routine runs
 * up to its first co_await inside StartCoroutine, then continues as its waits are met, until it
 * returns, throws, is stopped, or its object is destroyed or leaves the active hierarchy. The
 * tests watch this from outside through step counters, a flag set when a routine's locals are
 * destroyed, and the scene's count of pending routines. Timed waits count on frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Log.h"
#include "support/SceneFixture.h"

namespace brickyard {
namespace {

using test::SceneFixture;

struct Host : Component {};

class RoutineTest : public SceneFixture {
protected:
    Host& host = Make("host").AddComponent<Host>();
};

Routine CountFrames(int* steps) {
    while (true) {
        // Counts before suspending, so n frames after the start the counter reads n + 1.
        ++*steps;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, FirstStepRunsInsideStartThenOncePerFrame) {
    int steps = 0;
    host.StartCoroutine(CountFrames(&steps));
    EXPECT_EQ(steps, 1);
    Frames(3);
    EXPECT_EQ(steps, 4);
}

TEST_F(RoutineTest, RoutineStartedDuringAFrameWaitsForTheNextOne) {
    int steps = 0;
    struct Starter : Component {
        int* steps = nullptr;
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            StartCoroutine(CountFrames(steps));
        }
    };
    // Set after AddComponent, but still before the first Update uses it.
    Make("s").AddComponent<Starter>().steps = &steps;
    Frames(1);
    // The starting call runs the first step; the frame in progress does not resume the routine
    // again, so the count is 1 and not 2.
    EXPECT_EQ(steps, 1);
    Frames(1);
    EXPECT_EQ(steps, 2);
}

Routine WaitThenMark(float seconds, bool realtime, bool* done) {
    if (realtime) {
        co_await WaitForSecondsRealtime{seconds};
    } else {
        co_await WaitForSeconds{seconds};
    }
    *done = true;
}

TEST_F(RoutineTest, GameTimeWaitsFreezeAtTimeScaleZeroRealTimeWaitsDoNot) {
    bool game = false;
    bool real = false;
    host.StartCoroutine(WaitThenMark(0.1f, false, &game));
    host.StartCoroutine(WaitThenMark(0.1f, true, &real));
    Time::SetTimeScale(0.0f);
    Frames(10);
    // Ten frames are about 0.167 s of real time, past the 0.1 s wait, while game time has not
    // moved.
    EXPECT_FALSE(game);
    EXPECT_TRUE(real);
    Time::SetTimeScale(1.0f);
    Frames(5);
    // Five frames make about 0.083 s, still short of 0.1 s.
    EXPECT_FALSE(game);
    Frames(1);  // exactly six frames of 1/60 s make 0.1 s
    EXPECT_TRUE(game);
}

TEST_F(RoutineTest, WaitWhileAndUntil) {
    bool gate = true;
    bool done = false;
    // State goes in as parameters because they are copied into the coroutine's frame; captures
    // would stay in the lambda object, which the frame does not keep alive.
    auto routine = [](bool* gate, bool* done) -> Routine {
        co_await WaitWhile{[gate] { return *gate; }};
        co_await WaitUntil{[gate] { return !*gate; }};
        *done = true;
    };
    host.StartCoroutine(routine(&gate, &done));
    Frames(3);
    EXPECT_FALSE(done);
    gate = false;
    // This frame ends the first wait and only enters the second.
    Frames(1);
    EXPECT_FALSE(done);  // every wait takes at least one frame, even when already met
    Frames(1);
    EXPECT_TRUE(done);
}

// Watches its own destruction: a dropped routine destroys its locals.
struct Witness {
    bool* destroyed;
    ~Witness() { *destroyed = true; }
};

Routine Forever(bool* destroyed, int* steps) {
    Witness witness{destroyed};
    while (true) {
        ++*steps;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, DestroyingTheOwnerDropsItsRoutines) {
    bool destroyed = false;
    int steps = 0;
    host.StartCoroutine(Forever(&destroyed, &steps));
    Frames(2);
    DestroyImmediate(host.gameObject());
    Frames(3);
    // One step in StartCoroutine and one in each of the first two frames; the three frames after
    // the destruction add none.
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scene->PendingRoutineCount(), 0u);
}

TEST_F(RoutineTest, StopCoroutineAndDeactivationStopRoutines) {
    bool destroyedA = false, destroyedB = false;
    int stepsA = 0, stepsB = 0;
    const RoutineId a = host.StartCoroutine(Forever(&destroyedA, &stepsA));
    host.StartCoroutine(Forever(&destroyedB, &stepsB));
    // Stopped before a frame runs, so only the step taken inside StartCoroutine counts for it.
    host.StopCoroutine(a);
    Frames(1);
    EXPECT_EQ(stepsA, 1);
    EXPECT_EQ(stepsB, 2);
    host.gameObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(stepsB, 2);
    EXPECT_TRUE(destroyedA);
    EXPECT_TRUE(destroyedB);
}

TEST_F(RoutineTest, LeavingTheActiveHierarchyOrDestroyingAnAncestorStopsRoutinesBelowIt) {
    auto& parent = Make("parent");
    auto& child = Make("child", &parent).AddComponent<Host>();
    auto& grandchild = Make("grandchild", &child.gameObject()).AddComponent<Host>();
    auto& sibling = Make("sibling").AddComponent<Host>();
    bool destroyedChild = false, destroyedGrandchild = false, destroyedSibling = false;
    int stepsChild = 0, stepsGrandchild = 0, stepsSibling = 0;
    child.StartCoroutine(Forever(&destroyedChild, &stepsChild));
    grandchild.StartCoroutine(Forever(&destroyedGrandchild, &stepsGrandchild));
    sibling.StartCoroutine(Forever(&destroyedSibling, &stepsSibling));
    parent.SetActive(false);
    EXPECT_TRUE(destroyedChild);
    EXPECT_TRUE(destroyedGrandchild);
    EXPECT_FALSE(destroyedSibling);

    parent.SetActive(true);
    auto& hidden = Make("hidden");
    hidden.SetActive(false);
    sibling.gameObject().SetParent(&hidden);  // leaves the active hierarchy too
    EXPECT_TRUE(destroyedSibling);
    sibling.gameObject().SetParent(nullptr);
    // The flag is cleared before the restart so that it can report the end of the new routine.
    destroyedSibling = false;
    sibling.StartCoroutine(Forever(&destroyedSibling, &stepsSibling));
    destroyedGrandchild = false;
    grandchild.StartCoroutine(Forever(&destroyedGrandchild, &stepsGrandchild));
    DestroyImmediate(child.gameObject());
    EXPECT_TRUE(destroyedGrandchild);
    Frames(2);
    EXPECT_EQ(stepsChild, 1);
    // Two starts of one step each; the second routine was dropped before another frame ran.
    EXPECT_EQ(stepsGrandchild, 2);
    // Two starts plus the two frames.
    EXPECT_EQ(stepsSibling, 4);
    EXPECT_EQ(scene->PendingRoutineCount(), 1u);
}

TEST_F(RoutineTest, RoutineMayDestroyItsOwnObject) {
    auto routine = [](Host* self, int* after) -> Routine {
        co_await NextFrame{};
        DestroyImmediate(self->gameObject());
        ++*after;  // still running on memory the scene keeps until the frame ends
        co_await NextFrame{};
        ++*after;
    };
    int after = 0;
    host.StartCoroutine(routine(&host, &after));
    Frames(3);
    // The first frame resumes the routine, which destroys its object and counts once; it is then
    // dropped, so the second increment is not reached.
    EXPECT_EQ(after, 1);
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithALoggedError) {
    LogCapture log;
    auto routine = []() -> Routine {
        co_await NextFrame{};
        throw std::out_of_range("index off the board");
    };
    host.StartCoroutine(routine());
    Frames(2);
    EXPECT_TRUE(log.Contains("index off the board"));
    EXPECT_EQ(scene->PendingRoutineCount(), 0u);
}

TEST_F(RoutineTest, ThrowingWaitConditionEndsTheRoutineWithALoggedError) {
    LogCapture log;
    bool destroyed = false;
    auto routine = [](bool* destroyed) -> Routine {
        Witness witness{destroyed};
        // The exception comes from the condition rather than from the routine's own statements,
        // yet it has to end the routine the same way and destroy its locals.
        co_await WaitUntil{
            []() -> bool { throw MissingReferenceError("the watched brick is gone"); }};
    };
    int steps = 0;
    host.StartCoroutine(routine(&destroyed));
    host.StartCoroutine(CountFrames(&steps));
    EXPECT_NO_THROW(Frames(2));
    EXPECT_TRUE(log.Contains("the watched brick is gone"));
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(steps, 3);  // the other routine went on
    EXPECT_EQ(scene->PendingRoutineCount(), 1u);
}

TEST_F(RoutineTest, SteadyRoutinesDoNotCountAsPending) {
    bool destroyed = false;
    int steps = 0;
    host.StartCoroutine(Forever(&destroyed, &steps), /*steady=*/true);
    EXPECT_EQ(scene->PendingRoutineCount(), 0u);
    // Passing true counts steady routines as well; without it they are left out.
    EXPECT_EQ(scene->PendingRoutineCount(true), 1u);
    host.StopAllCoroutines();
    EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace brickyard

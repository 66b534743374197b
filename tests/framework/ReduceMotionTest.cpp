// Motion reduced: every timed motion and pause of the framework ends within two frames
// yet never inside the call that starts it, a path is walked as one short glide, nothing
// pulses, held states are taken at once; and the switch that asks for it is stored.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/MoveHelper.h"
#include "framework/ReduceMotion.h"
#include "framework/support/BrickFixture.h"
#include "platform/AnimationClips.h"
#include "platform/Animator.h"
#include "platform/Log.h"
#include "platform/Motion.h"

namespace brickyard {
namespace {

// The reduced setting and the system default are static and outlast a test, so the fixture sets
// the first before each test body and puts both back to false afterwards. Otherwise later tests
// would run with shortened motions.
class ReduceMotionTest : public test::BrickFixture {
protected:
    ReduceMotionTest() { Motion::SetReduced(true); }
    ~ReduceMotionTest() override {
        Motion::SetReduced(false);
        ReduceMotion::SetSystemDefault(false);
    }
};

// Reduced motion acts as an upper limit and not as a fixed length: 0.01 s is already below it and
// stays, while 0.1 s and 1.5 s both come down to kReducedSeconds.
TEST(MotionDurationTest, FullMotionKeepsDurationsAndReducedCapsThemAtTwoFrames) {
    struct Case {
        float seconds;
        float full;
        float reduced;
    };
    for (const Case c :
         {Case{0.0f, 0.0f, 0.0f}, Case{0.01f, 0.01f, 0.01f},
          Case{0.1f, 0.1f, Motion::kReducedSeconds}, Case{1.5f, 1.5f, Motion::kReducedSeconds}}) {
        SCOPED_TRACE(c.seconds);
        Motion::SetReduced(false);
        EXPECT_EQ(Motion::Duration(c.seconds), c.full);
        Motion::SetReduced(true);
        EXPECT_EQ(Motion::Duration(c.seconds), c.reduced);
    }
    // This test does not use the fixture, so it has to restore full motion itself.
    Motion::SetReduced(false);
}

TEST_F(ReduceMotionTest, TimedMotionsAndPausesEndOnTheSecondFrameAndNotBefore) {
    // The first two cases move and turn the board while their routines run on the brick; the
    // others are started through the brick itself.
    RectTransform& rect = board->rectTransform();
    struct Case {
        const char* name;
        std::function<void(Callback)> start;
    };
    NumberedBrick& brick = Spawn(2, 0);
    Frames(1);
    const std::vector<Case> cases = {
        {"DoLocalMove",
         [&](Callback done) {
             brick.StartCoroutine(MoveHelper::DoLocalMove(rect, {90, 0}, 0.5f, std::move(done)));
         }},
        {"DoRotation",
         [&](Callback done) {
             brick.StartCoroutine(MoveHelper::DoRotation(rect, 45.0f, std::move(done)));
         }},
        {"DelayedCall",
         [&](Callback done) { MoveHelper::DelayedCall(brick, 1.0f, std::move(done)); }},
        {"Landing", [&](Callback done) { brick.DoLandingAnimation(std::move(done)); }},
        {"Merging", [&](Callback done) { brick.DoMergingAnimation(std::move(done)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int completions = 0;
        // The full lengths differ widely, up to 1 s for the delayed call, yet each case has to
        // complete by the second frame after this one.
        InFrame([&] { c.start([&] { ++completions; }); });
        EXPECT_EQ(completions, 0) << "ended inside the starting frame";
        Frames(2);
        EXPECT_EQ(completions, 1);
        // Five more frames would reveal a completion that runs twice.
        Frames(5);
        EXPECT_EQ(completions, 1);
    }
}

// The shortened motions still run on scaled time. Thirty frames at scale zero bring neither the
// move nor the landing forward, and two frames at scale one finish both.
TEST_F(ReduceMotionTest, MotionsStillStandStillWhileTheTimeScaleIsZero) {
    NumberedBrick& brick = Spawn(2, 0);
    Frames(1);
    int completions = 0;
    Time::SetTimeScale(0.0f);
    InFrame([&] {
        brick.DoLocalMove({60, 0}, [&] { ++completions; });
        brick.DoLandingAnimation([&] { ++completions; });
    });
    Frames(30);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(brick.rectTransform().anchoredPosition, (Vec2{0, 0}));
    Time::SetTimeScale(1.0f);
    Frames(2);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(brick.rectTransform().anchoredPosition, (Vec2{60, 0}));
}

TEST_F(ReduceMotionTest, APathIsWalkedAsOneGlideAlongItsLegs) {
    NumberedBrick& brick = Spawn(2, 0);
    Frames(1);
    // The legs from (0, 0) are 100 long each, 300 together. The first of two steps covers 150,
    // which is 100 along the first leg and 50 up the second.
    auto positions =
        std::make_shared<std::vector<Vec2>>(std::vector<Vec2>{{100, 0}, {100, 100}, {0, 100}});
    int completions = 0;
    InFrame([&] { brick.DoLocalPath(positions, [&] { ++completions; }); });
    // At full motion the walk takes one position at a time off the list; here a single glide needs
    // them together from the start.
    EXPECT_TRUE(positions->empty()) << "the list is taken whole";
    // Half way along three equal legs: the middle of the second.
    EXPECT_EQ(brick.rectTransform().anchoredPosition, (Vec2{100, 50}));
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_EQ(brick.rectTransform().anchoredPosition, (Vec2{0, 100}));
    EXPECT_EQ(completions, 1);
    Frames(3);
    EXPECT_EQ(completions, 1);

    // With nothing to walk the completion does come inside the call, reduced or not.
    InFrame([&] { brick.DoLocalPath(std::vector<Vec2>{}, [&] { ++completions; }); });
    EXPECT_EQ(completions, 2) << "an empty path completes at once";
}

TEST_F(ReduceMotionTest, NothingPulsesAndHeldStatesAreTakenAtOnce) {
    NumberedBrick& brick = Spawn(2, 0);
    Frames(1);
    Animator* animator = brick.gameObject().GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    brick.DoBlinkingAnimation();
    // Sixty frames are a full second, and both checks are repeated in each of them, so even a
    // short pulse would be caught.
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        ASSERT_TRUE(animator->pose().IsRest()) << "frame " << frame;
        ASSERT_NE(animator->currentState(), "Blink");
    }

    // A held state goes straight to its end: after one frame the animator has stopped, and its
    // pose is the clip sampled at its full duration.
    animator->SetClip("Small", AnimationClips::Small());
    animator->SetTrigger("Small");
    Frames(1);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_EQ(animator->pose(),
              AnimationClips::Small().Sample(AnimationClips::Small().duration, {}));

    // An effect does play, unlike the blink, but briefly: it is still running after one frame and
    // back at rest after three.
    brick.DoMergingAnimation();
    Frames(1);
    EXPECT_TRUE(animator->IsPlaying());
    Frames(2);
    EXPECT_FALSE(animator->IsPlaying()) << "an effect plays through within two frames";
    EXPECT_TRUE(animator->pose().IsRest());
}

// The switch as stored, over what the system asks for.
TEST_F(ReduceMotionTest, AStoredChoiceWinsOverTheSystemsWish) {
    struct Case {
        const char* name;
        // Empty when nothing is stored, which is the case where the system's wish decides.
        std::optional<int> stored;
        bool system;
        bool on;
    };
    // Just a stored 1 means on. The stored 5 counts as off even though the system asks for reduced
    // motion, so an unknown number does not fall back to the system.
    for (const Case c : {Case{"absent, system in full", std::nullopt, false, false},
                         Case{"absent, system reduced", std::nullopt, true, true},
                         Case{"stored off", 0, true, false}, Case{"stored on", 1, false, true},
                         Case{"stored 5", 5, true, false}}) {
        SCOPED_TRACE(c.name);
        // Clears the key left by the case before; without this an absent case would read an old
        // choice.
        Store().DeleteAll();
        if (c.stored) Store().SetInt(ReduceMotion::kKey, *c.stored);
        ReduceMotion::SetSystemDefault(c.system);
        EXPECT_EQ(ReduceMotion::IsOn(), c.on);
        // IsOn only works out the answer; Apply hands it to Motion. The fixture starts reduced, so
        // the first case also shows that Apply can turn it off.
        ReduceMotion::Apply();
        EXPECT_EQ(Motion::IsReduced(), c.on);
    }
}

TEST_F(ReduceMotionTest, AChoiceStoredAsTextIsKeptAsideAndTheSystemsWishApplies) {
    // The text "1" is not taken for the number 1: with the system default off, the switch reads as
    // off.
    Store().SetString(ReduceMotion::kKey, "1");
    ReduceMotion::SetSystemDefault(false);
    LogCapture log;
    EXPECT_FALSE(ReduceMotion::IsOn());
    EXPECT_EQ(Store().Get("ReduceMotion.damaged"),
              std::optional<PreferenceStore::Value>(std::string("1")));
    // The damaged value moves to its own key and nothing takes its place, so from here on the
    // system's wish counts, and reading again logs no second error.
    EXPECT_FALSE(Store().HasKey(ReduceMotion::kKey));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("'ReduceMotion' cannot be read"), std::string::npos);
    ReduceMotion::SetSystemDefault(true);
    EXPECT_TRUE(ReduceMotion::IsOn());
    EXPECT_EQ(log.Errors().size(), 1u) << "kept aside once";
}

TEST_F(ReduceMotionTest, TheChoiceIsAppliedAtOnceAndSurvivesARestart) {
    ReduceMotion::SetSystemDefault(true);
    ReduceMotion::SetIsOn(false);
    EXPECT_FALSE(Motion::IsReduced());
    // The fallback 5 would show up if nothing were stored, so 0 proves that the off was written.
    EXPECT_EQ(Store().GetInt(ReduceMotion::kKey, 5), 0);
    scene.reset();
    Restart();
    EXPECT_FALSE(ReduceMotion::IsOn()) << "the stored off wins over the system";
    ReduceMotion::SetIsOn(true);
    EXPECT_TRUE(Motion::IsReduced());
    Restart();
    // The system's wish is set against the stored choice again, this time the other way round, so
    // that the on can only come from the store.
    ReduceMotion::SetSystemDefault(false);
    EXPECT_TRUE(ReduceMotion::IsOn());
}

}  // namespace
}  // namespace brickyard

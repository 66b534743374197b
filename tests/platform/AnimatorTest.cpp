/*
 * Runs an animator frame by frame and checks the pose it reports, the state it names and the time
 * it has spent there. Triggers wait for the animator's next update, so most tests set one, run a
 * frame to have it taken, and then count further frames of 1/60 second from state time zero. Clips
 * change only the pose, never the object's own transform or image colour. Two tests sample clips
 * directly, with no animator's timing in between.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/AnimationClips.h"
#include "platform/Animator.h"
#include "platform/Image.h"
#include "support/SceneFixture.h"

namespace brickyard {
namespace {

// One object with an image and an animator, already started, so that a test's first frame takes
// its first trigger.
class AnimatorTest : public test::SceneFixture {
protected:
    AnimatorTest()
        : brick(Make("Brick")),
          image(brick.AddComponent<Image>()),
          animator(brick.AddComponent<Animator>()) {
        // None of these are neutral values, so a clip that wrote its scale, offset or tint into
        // the object, or reset it to the defaults, would show in ExpectLayoutUntouched.
        brick.transform().localScale = {0.8f, 0.8f, 1.0f};
        brick.transform().anchoredPosition = {30, 40};
        image.color = {0.2f, 0.4f, 0.6f, 1.0f};
        Frames(1);  // started
    }

    // Exact comparison is meant: the values must never have been written, not merely have come
    // back close.
    void ExpectLayoutUntouched() {
        EXPECT_EQ(brick.transform().localScale, (Vec3{0.8f, 0.8f, 1.0f}));
        EXPECT_EQ(brick.transform().anchoredPosition, (Vec2{30, 40}));
        EXPECT_EQ(image.color, (Color{0.2f, 0.4f, 0.6f, 1.0f}));
    }

    // Declared first because the initialisers of image and animator add their components through
    // it, and members are initialised in order of declaration.
    GameObject& brick;
    Image& image;
    Animator& animator;
};

TEST_F(AnimatorTest, BlinkRepeatsUntilDefaultThenRestsWhereItWas) {
    animator.SetTrigger("Blink");
    EXPECT_EQ(animator.currentState(), "");  // taken in the animator's next update
    Frames(1);
    EXPECT_EQ(animator.currentState(), "Blink");
    const float period = animator.clips().at("Blink").duration;

    // Over three periods the pulse keeps coming back: dim in the middle of each.
    int dimPhases = 0;
    // Counts the moments alpha falls below 0.7, not the frames it stays there, so a pulse that is
    // dim for many frames counts once.
    bool wasDim = false;
    for (int frame = 0; frame < static_cast<int>(3 * period * 60); ++frame) {
        Frames(1);
        const bool dim = animator.pose().alpha < 0.7f;
        if (dim && !wasDim) ++dimPhases;
        wasDim = dim;
    }
    EXPECT_EQ(dimPhases, 3);
    EXPECT_TRUE(animator.IsPlaying());
    ExpectLayoutUntouched();

    animator.SetTrigger("Default");
    Frames(1);
    EXPECT_TRUE(animator.pose().IsRest());
    EXPECT_EQ(animator.currentState(), "");
    // Another second, to see that the loop does not start up again.
    Frames(60);
    EXPECT_TRUE(animator.pose().IsRest());
    ExpectLayoutUntouched();
}

// After its duration each clip stops playing; what differs is the pose left behind. Effects return
// to rest, while holding states such as Destroy keep their last pose until another trigger.
TEST_F(AnimatorTest, EffectsEndAtRestAndStatesHoldTheirLastPose) {
    struct Case {
        const char* trigger;
        bool holds;
    };
    for (const Case c :
         {Case{"Land", false}, Case{"Merge", false}, Case{"Play", false}, Case{"On", false},
          Case{"SetColor", false}, Case{"Destroy", true}, Case{"Fade", true}, Case{"Clear", true},
          Case{"Small", true}, Case{"Middle", true}}) {
        SCOPED_TRACE(c.trigger);
        // Clears the pose a holding case left behind. It needs a frame of its own, since two
        // triggers taken in the same update would show only the later one.
        animator.SetTrigger("Default");
        Frames(1);
        animator.SetTrigger(c.trigger);
        Frames(1);
        const float duration = animator.clips().at(c.trigger).duration;
        bool moved = false;
        // The frame that took the trigger left the state time at zero, so this runs just the
        // clip's length: 15 frames for 0.25 s. The small margin keeps float rounding from adding a
        // frame. The pose is looked at before each step, because a clip may begin at rest.
        for (int frame = 0; frame * (1.0f / 60) < duration - 1e-4f; ++frame) {
            moved = moved || !animator.pose().IsRest();
            Frames(1);
        }
        EXPECT_TRUE(moved);
        EXPECT_FALSE(animator.IsPlaying());
        EXPECT_EQ(animator.pose().IsRest(), !c.holds);
        ExpectLayoutUntouched();
    }
}

// Samples the clips at chosen moments, so retiming one may call for new times here even if it
// still looks right.
TEST_F(AnimatorTest, ClipsThatLookLikeTheirNames) {
    auto at = [](const AnimationClip& clip, float t) { return clip.Sample(t); };
    EXPECT_EQ(at(AnimationClips::Destroy(), 0.25f).scale, (Vec2{0, 0}));
    EXPECT_EQ(at(AnimationClips::Destroy(), 0.25f).alpha, 0.0f);
    EXPECT_GT(at(AnimationClips::Merge(), 0.1f).scale.x, 1.1f);
    EXPECT_GT(at(AnimationClips::Merge(), 0.1f).tint.a, 0.0f);
    EXPECT_GT(at(AnimationClips::Land(), 0.06f).scale.x,
              at(AnimationClips::Land(), 0.06f).scale.y);         // squashed
    EXPECT_NE(at(AnimationClips::Play(), 0.06f).offset.x, 0.0f);  // shaking
    EXPECT_EQ(at(AnimationClips::Fade(), 0.3f).alpha, 0.0f);
    EXPECT_EQ(at(AnimationClips::SetColor(), 0.0f).alpha, 0.0f);  // comes in from nothing
    EXPECT_GT(at(AnimationClips::On(), 0.08f).scale.x, 1.1f);
    EXPECT_TRUE(at(AnimationClips::Default(), 0.0f).IsRest());
    EXPECT_LT(at(AnimationClips::Small(), 0.25f).scale.x,
              at(AnimationClips::Middle(), 0.25f).scale.x);
    EXPECT_LT(at(AnimationClips::Middle(), 0.25f).scale.x,
              at(AnimationClips::Big(), 0.25f).scale.x);
    // These names are the triggers callers use, so renaming a clip in the table would leave its
    // trigger waiting unanswered.
    for (const char* name : {"Land", "Merge", "Blink", "Default", "Destroy", "Big", "Middle",
                             "Small", "Play", "Clear", "Fade", "SetColor", "On"}) {
        EXPECT_EQ(AnimationClips::Standard()->count(name), 1u) << name;
    }
}

TEST_F(AnimatorTest, BoardStatesGlideFromWhereverTheBoardWas) {
    animator.SetTrigger("Small");
    Frames(30);
    EXPECT_FLOAT_EQ(animator.pose().scale.x, 0.7f);
    animator.SetTrigger("Big");
    Frames(1);
    // The frame that takes the trigger shows the new clip at time zero, which has to equal the
    // pose the board already had.
    EXPECT_FLOAT_EQ(animator.pose().scale.x, 0.7f);  // no jump
    // 7/60 s, about 0.12 s, is part way through the glide, so the scale lies strictly between 0.7
    // and 1.
    Frames(7);
    EXPECT_GT(animator.pose().scale.x, 0.7f);
    EXPECT_LT(animator.pose().scale.x, 1.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(animator.pose().scale.x, 1.0f);
    EXPECT_EQ(animator.currentState(), "Big");
}

TEST_F(AnimatorTest, TriggersAreTakenInOrderAndCanBeReset) {
    animator.SetTrigger("Merge");
    animator.SetTrigger("Land");
    Frames(1);
    EXPECT_EQ(animator.currentState(), "Land");  // the last one shows

    animator.SetTrigger("Merge");
    // Withdrawn before an update could take it, so Land stays the current state.
    animator.ResetTrigger("Merge");
    Frames(1);
    EXPECT_EQ(animator.currentState(), "Land");

    // A trigger with no clip waits, as an unused trigger does.
    animator.SetTrigger("Unknown");
    Frames(1);
    EXPECT_TRUE(animator.IsTriggerSet("Unknown"));
    animator.SetClip("Unknown", AnimationClip{}.Duration(0.1f).AlphaKey(0, 0.5f));
    // The trigger set earlier is still pending and is taken now that a clip has its name; it is
    // not set again.
    Frames(1);
    EXPECT_EQ(animator.currentState(), "Unknown");
    EXPECT_FALSE(animator.IsTriggerSet("Unknown"));
    // SetClip copied the shared table: other animators still have the standard one.
    EXPECT_EQ(AnimationClips::Standard()->count("Unknown"), 0u);
}

// An animator at rest leaves the frame's update pass; a trigger, a clip played at once or
// its entry state on enabling brings it back, however long it rested.
TEST_F(AnimatorTest, RestingAnimatorWakesForTriggersAndClips) {
    const float land = animator.clips().at("Land").duration;
    // The second round shows that an animator which woke, played and came to rest can be woken
    // again.
    for (int round = 0; round < 2; ++round) {
        Frames(100);
        EXPECT_TRUE(animator.pose().IsRest());
        animator.SetTrigger("Land");
        Frames(1);
        EXPECT_EQ(animator.currentState(), "Land");
        Frames(3);
        // Time counts from the frame that took the trigger. Had the 100 resting frames been
        // counted in, this would be far more than 0.05 s.
        EXPECT_NEAR(animator.stateTime(), 3.0f / 60.0f, 1e-4f);
        Frames(static_cast<int>(land * 60) + 1);
        EXPECT_FALSE(animator.IsPlaying());
    }
    Frames(10);
    // Play needs no update to be taken, so two frames give 2/60 s, where a trigger would have used
    // the first of them to start.
    animator.Play("Merge");
    Frames(2);
    EXPECT_NEAR(animator.stateTime(), 2.0f / 60.0f, 1e-4f);

    animator.entryState = "Blink";
    brick.SetActive(false);
    // Frames spent inactive must not count: the entry state starts on enabling, and five frames
    // later its time is 5/60 s.
    Frames(10);
    brick.SetActive(true);
    Frames(5);
    EXPECT_EQ(animator.currentState(), "Blink");
    EXPECT_NEAR(animator.stateTime(), 5.0f / 60.0f, 1e-4f);
}

TEST_F(AnimatorTest, GameTimeClipsStandStillWhileTheTimeScaleIsZero) {
    auto& unscaled = Make("Field").AddComponent<Animator>();
    unscaled.updateMode = Animator::UpdateMode::UnscaledTime;
    Frames(1);
    Time::SetTimeScale(0.0f);
    animator.SetTrigger("Merge");
    unscaled.SetTrigger("Small");
    // With game time stopped the trigger is still taken, and Merge plays at time zero. The
    // animator on unscaled time meanwhile finishes its glide to 0.7.
    Frames(60);
    EXPECT_EQ(animator.stateTime(), 0.0f);
    EXPECT_TRUE(animator.IsPlaying());
    EXPECT_FLOAT_EQ(unscaled.pose().scale.x, 0.7f);
    // The scale belongs to the process, not to this scene. The checks above are EXPECTs, so a
    // failed one still lets this line run.
    Time::SetTimeScale(1.0f);
    Frames(20);
    EXPECT_FALSE(animator.IsPlaying());
}

TEST_F(AnimatorTest, SwitchedOffAnimatorRestsAndEntryStatePlaysOnEnable) {
    animator.SetTrigger("Fade");
    Frames(30);
    EXPECT_FALSE(animator.pose().IsRest());
    brick.SetActive(false);
    // No frame has run since switching off: the pose is reset at once. Switching on is as direct,
    // and the entry state shows before the next update.
    EXPECT_TRUE(animator.pose().IsRest());
    animator.entryState = "Hidden";
    brick.SetActive(true);
    EXPECT_EQ(animator.pose().alpha, 0.0f);
    EXPECT_EQ(animator.currentState(), "Hidden");
}

TEST(AnimationClipTest, SamplesLinearlyBetweenKeysAndFlatOutside) {
    // The keys are added out of order on purpose. Sorted, alpha goes from 1 at 0.25 to 0 at 0.5,
    // so 0.375 is halfway and gives 0.5.
    const AnimationClip clip =
        AnimationClip{}.Duration(1.0f).AlphaKey(0.5f, 0.0f).AlphaKey(0.25f, 1.0f);
    EXPECT_EQ(clip.alpha.front().time, 0.25f);  // keys are kept in time order
    EXPECT_FLOAT_EQ(clip.Sample(0.0f).alpha, 1.0f);
    EXPECT_FLOAT_EQ(clip.Sample(0.375f).alpha, 0.5f);
    EXPECT_FLOAT_EQ(clip.Sample(0.9f).alpha, 0.0f);
    EXPECT_EQ(clip.Sample(0.3f).scale, (Vec2{1, 1}));  // no track: at rest

    AnimationPose start;
    start.alpha = 0.2f;
    // With FromCurrent the starting pose takes the place of the first key's value: alpha begins at
    // 0.2, not 1, and halfway it is 0.2 + 0.8 * 0.5 = 0.6.
    const AnimationClip glide =
        AnimationClip{}.FromCurrent().AlphaKey(0.0f, 1.0f).AlphaKey(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(glide.Sample(0.0f, start).alpha, 0.2f);
    EXPECT_FLOAT_EQ(glide.Sample(0.5f, start).alpha, 0.6f);
}

}  // namespace
}  // namespace brickyard

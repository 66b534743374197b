/*
 * Checks NumberCounter, which shows a value on one of two labels: the plain one up to a limit, the
 * highlighted one above it. Going from 0 to 11 also sets the animator's trigger, while repeating a
 * value leaves it unset. The fixture builds the counter with real labels and an animator, and the
 * tests read the trigger flag without running a frame.
 */
#include <gtest/gtest.h>

#include "framework/NumberCounter.h"
#include "platform/AnimationClips.h"
#include "platform/Animator.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "support/SceneFixture.h"

namespace brickyard {
namespace {

class NumberCounterTest : public test::SceneFixture {
protected:
    NumberCounterTest() {
        GameObject& root = Make("Counter");
        // The references below are filled in while this scope is open; it closes with the
        // constructor.
        Scene::BuildScope build(*scene);
        label = &Make("Label", &root).AddComponent<Text>();
        highlighted = &Make("Highlighted", &root).AddComponent<Text>();
        animator = &root.AddComponent<Animator>();
        animator->SetClips(AnimationClipTable{{NumberCounter::kOnTrigger, AnimationClips::On()}});
        counter = &root.AddComponent<NumberCounter>();
        counter->label = *label;
        counter->highlightedLabel = *highlighted;
        counter->animator = *animator;
    }

    bool Shown(const Text* text) const { return text->gameObject().activeSelf(); }

    Text* label = nullptr;
    Text* highlighted = nullptr;
    Animator* animator = nullptr;
    NumberCounter* counter = nullptr;
};

TEST_F(NumberCounterTest, FreshCounterShowsZeroAndTheSameValueChangesNothing) {
    EXPECT_EQ(label->text, "0");
    EXPECT_TRUE(Shown(label));
    EXPECT_FALSE(Shown(highlighted));
    // The counter already stands at 0.
    counter->UpdateValue(0, 10);
    EXPECT_FALSE(animator->IsTriggerSet(NumberCounter::kOnTrigger)) << "nothing changed";
    EXPECT_FALSE(Shown(highlighted));
}

TEST_F(NumberCounterTest, SumAboveTheLimitShowsOnlyTheHighlightedLabel) {
    counter->UpdateValue(11, 10);
    EXPECT_TRUE(animator->IsTriggerSet(NumberCounter::kOnTrigger));
    EXPECT_FALSE(Shown(label));
    EXPECT_TRUE(Shown(highlighted));
    EXPECT_EQ(highlighted->text, "11");
    // Reset by hand, or the flag from the first call would hide whether the second one set it
    // again.
    animator->ResetTrigger(NumberCounter::kOnTrigger);

    counter->UpdateValue(11, 10);
    EXPECT_FALSE(animator->IsTriggerSet(NumberCounter::kOnTrigger)) << "fired once only";

    // At the limit itself the plain label is back.
    counter->UpdateValue(10, 10);
    EXPECT_TRUE(Shown(label));
    EXPECT_FALSE(Shown(highlighted));
    EXPECT_EQ(label->text, "10");
    EXPECT_EQ(counter->Value(), 10);
}

}  // namespace
}  // namespace brickyard

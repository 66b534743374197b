/*
 * Checks a numbered brick in a simulated scene: what its label, picture and colours show, how it
 * follows the theme, and when its animations and moves complete. The tests spawn bricks with a
 * number and a colour index, then step time with Frames at sixty frames a second. Timed work is
 * mostly started through InFrame, so that its first step falls in the starting frame and the frame
 * counts come out exact. A brick has to live through one frame to start, and until then theme
 * changes do not reach it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/NumberedBrick.h"
#include "framework/support/BrickFixture.h"
#include "platform/GameObject.h"

namespace brickyard {
namespace {

using NumberedBrickTest = test::BrickFixture;

TEST_F(NumberedBrickTest, NumberIsWrittenOnTheLabelWhenThereIsOne) {
    NumberedBrick& labelled = Spawn(2, 0);
    labelled.SetNumber(128);
    EXPECT_EQ(labelled.Number(), 128);
    EXPECT_EQ(labelled.label->text, "128");
    labelled.SetNumber(1048576);
    EXPECT_EQ(labelled.label->text, "1048576") << "no separators";

    NumberedBrick& bare = Spawn(2, 0);
    // Keeps hold of the Text after the brick lets go of it, to show that SetNumber leaves it
    // alone: it still reads 2, the number given to Spawn.
    Text& orphan = *bare.label;
    bare.label = nullptr;
    bare.SetNumber(128);
    EXPECT_EQ(bare.Number(), 128);
    EXPECT_EQ(orphan.text, "2") << "a brick without a label only keeps the value";
}

struct ColorCase {
    std::int32_t index;
    Color body;
    Color number;
    std::string picture;
};

// Three body colours stand against two number colours and two pictures, so index 2 gives the third
// body colour but the second of the others. Index 9 ends up like 2, and -5 like 0.
TEST_F(NumberedBrickTest, ColourIndexIsClampedIntoEachListOnItsOwn) {
    const ThemePreset pictures = TestTheme(LabelType::Sprite);
    const std::vector<ColorCase> cases = {
        {-5, kRed, kBlack, "pic0"}, {0, kRed, kBlack, "pic0"}, {1, kGreen, kGrey, "pic1"},
        {2, kBlue, kGrey, "pic1"},  {9, kBlue, kGrey, "pic1"},
    };
    NumberedBrick& brick = Spawn(1, 0);
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.index);
        // The brick has not started, so this does not recolour it. SetColorIndex reads the current
        // theme and does the drawing.
        Themes().SetCurrentTheme(pictures);
        brick.SetColorIndex(c.index);
        EXPECT_EQ(brick.ColorIndex(), c.index) << "the index itself is kept";
        EXPECT_EQ(brick.sprite->color, c.body);
        EXPECT_EQ(brick.labelImage->color, c.number);
        EXPECT_EQ(brick.labelImage->sprite, c.picture);
        // The text takes its colour even though a Sprite theme shows the picture instead.
        EXPECT_EQ(brick.label->color, c.number);
    }
}

TEST_F(NumberedBrickTest, ThemeSwitchRedrawsEveryBrickOnScreenByItself) {
    Themes().SetCurrentTheme(TestTheme(LabelType::Text));
    std::vector<NumberedBrick*> bricks = {&Spawn(1, 0), &Spawn(2, 1), &Spawn(4, 2)};
    // Removed before the theme changes, so the switches below run with one former follower gone.
    NumberedBrick& gone = Spawn(8, 1);
    Frames(1);  // the bricks start and begin to follow the theme
    DestroyImmediate(gone.gameObject());
    Frames(1);

    Themes().SetCurrentTheme(TestTheme(LabelType::Sprite));
    // The bricks have colour indices 0, 1 and 2; with two pictures, index 2 clamps to pic1.
    const std::vector<std::string> pictures = {"pic0", "pic1", "pic1"};
    for (std::size_t i = 0; i < bricks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(bricks[i]->label->enabled());
        EXPECT_TRUE(bricks[i]->labelImage->enabled());
        EXPECT_EQ(bricks[i]->labelImage->sprite, pictures[i]);
    }

    Themes().SetCurrentTheme(TestTheme(LabelType::Text));
    for (NumberedBrick* brick : bricks) {
        EXPECT_TRUE(brick->label->enabled());
        EXPECT_FALSE(brick->labelImage->enabled());
        EXPECT_EQ(brick->label->text, std::to_string(brick->Number()));
    }
}

TEST_F(NumberedBrickTest, BrickTakesTheCurrentThemeWhenItStarts) {
    NumberedBrick& brick = Spawn(4, 2);
    ThemePreset theme = TestTheme(LabelType::Sprite);
    // Set before the brick has started, so it does not hear of it: Start recolours it.
    Themes().SetCurrentTheme(theme);
    // Text still shows although the current theme asks for pictures, so the switch itself did not
    // reach the brick.
    EXPECT_TRUE(brick.label->enabled());
    Frames(1);
    EXPECT_FALSE(brick.label->enabled());
    EXPECT_EQ(brick.sprite->color, kBlue);
}

TEST_F(NumberedBrickTest, PictureThemeWithoutPicturesKeepsThePictureAsItWas) {
    NumberedBrick& brick = Spawn(1, 1);
    // A marker that tells an untouched picture from one that was cleared or replaced.
    brick.labelImage->sprite = "before";
    ThemePreset theme = TestTheme(LabelType::Sprite);
    // An empty list has no entry to clamp to. The picture is then skipped, while the label mode
    // and the body colour still change.
    theme.label.collection.sprites.clear();
    Themes().SetCurrentTheme(theme);
    brick.SetColorIndex(1);
    EXPECT_TRUE(brick.labelImage->enabled());
    EXPECT_EQ(brick.labelImage->sprite, "before");
    EXPECT_EQ(brick.sprite->color, kGreen);
}

TEST_F(NumberedBrickTest, DisableNumberHidesTheLabel) {
    NumberedBrick& brick = Spawn(16, 3);
    brick.DisableNumber();
    EXPECT_FALSE(brick.label->enabled());
    NumberedBrick& bare = Spawn(16, 3);
    bare.label = nullptr;
    bare.DisableNumber();  // nothing to hide
}

struct AnimationCase {
    std::string trigger;
    std::function<void(NumberedBrick&, Callback)> run;
};

TEST_F(NumberedBrickTest, AnimationsFireTheirTriggerAndCompleteAQuarterSecondLater) {
    const std::vector<AnimationCase> cases = {
        {"Land", [](NumberedBrick& b, Callback c) { b.DoLandingAnimation(std::move(c)); }},
        {"Merge", [](NumberedBrick& b, Callback c) { b.DoMergingAnimation(std::move(c)); }},
        {"Destroy", [](NumberedBrick& b, Callback c) { b.DoDestroyAnimation(std::move(c)); }},
    };
    for (const AnimationCase& c : cases) {
        SCOPED_TRACE(c.trigger);
        // Each case needs its own brick, since the destroy animation removes the one it runs on.
        NumberedBrick& brick = Spawn(2, 0);
        Frames(1);
        int completions = 0;
        InFrame([&] { c.run(brick, [&] { ++completions; }); });
        EXPECT_EQ(brick.animator->currentState(), c.trigger);
        // 0.25 s is 15 frames of 1/60 s: nothing may complete after 14, and the next frame must
        // complete it.
        Frames(14);
        EXPECT_EQ(completions, 0);
        Frames(1);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(NumberedBrickTest, BlinkingUntilStopped) {
    NumberedBrick& brick = Spawn(2, 0);
    Frames(1);
    brick.DoBlinkingAnimation();
    // Half a second is twice the length of the one-shot animations, so a blink that ended by
    // itself would show here.
    Frames(30);
    EXPECT_EQ(brick.animator->currentState(), "Blink");
    EXPECT_TRUE(brick.animator->IsPlaying());
    brick.DoStopBlinking();
    Frames(1);
    EXPECT_NE(brick.animator->currentState(), "Blink");
}

TEST_F(NumberedBrickTest, DestroyAnimationCompletesWhileTheBrickIsStillThere) {
    NumberedBrick& brick = Spawn(2, 0);
    // A Ref turns false once its brick is destroyed, which a plain reference cannot tell. The
    // completion reads it to see whether the brick still exists.
    const Ref<NumberedBrick> ref(brick);
    Frames(1);
    bool aliveAtCompletion = false;
    double completedAt = -1.0;
    double startedAt = 0.0;
    InFrame([&] {
        startedAt = Time::time();
        brick.DoDestroyAnimation([&] {
            completedAt = Time::time();
            aliveAtCompletion = ref && !ref->IsDestroyed();
        });
    });
    Frames(14);
    EXPECT_TRUE(ref) << "visible for the whole animation";
    Frames(1);
    EXPECT_NEAR(completedAt - startedAt, 0.25, 1e-6);
    EXPECT_TRUE(aliveAtCompletion);
    EXPECT_FALSE(ref) << "gone at the end of that frame";
}

TEST_F(NumberedBrickTest, DestroyAnimationWithoutCompletionStillRemovesTheBrick) {
    const Ref<NumberedBrick> ref(Spawn(2, 0));
    Frames(1);
    InFrame([&] { ref->DoDestroyAnimation(); });
    Frames(15);
    EXPECT_FALSE(ref);
}

TEST_F(NumberedBrickTest, CompletionThatDestroysTheBrickItselfIsFine) {
    const Ref<NumberedBrick> ref(Spawn(2, 0));
    Frames(1);
    // The completion runs before the brick's own removal, so that removal finds the brick already
    // gone and has to cope with it.
    InFrame([&] { ref->DoDestroyAnimation([&] { DestroyImmediate(ref->gameObject()); }); });
    Frames(15);
    EXPECT_FALSE(ref);
}

TEST_F(NumberedBrickTest, IsDestroyedOnceTheObjectIsDestroyed) {
    NumberedBrick& brick = Spawn(2, 0);
    Frames(1);
    EXPECT_FALSE(brick.IsDestroyed());
    // This only schedules the removal, and no frame ends before the check. DestroyImmediate below
    // acts within the call.
    brick.Destroy();
    EXPECT_FALSE(brick.IsDestroyed()) << "until the end of the frame";
    DestroyImmediate(brick.gameObject());
    // Memory is kept until the next frame ends, so the flag can still be read here.
    EXPECT_TRUE(brick.IsDestroyed());
}

TEST_F(NumberedBrickTest, PathOfThreePositionsWalksThemInOrderAndCompletesOnce) {
    NumberedBrick& brick = Spawn(2, 0);
    brick.rectTransform().anchoredPosition = {0, 0};
    Frames(1);
    // The list is shared with the walk, so the test can watch it shrink. The first position is
    // taken as the walk starts, which leaves two.
    auto path = std::make_shared<std::vector<Vec2>>(std::vector<Vec2>{{60, 0}, {60, 60}, {0, 60}});
    int completions = 0;
    std::vector<Vec2> trail;
    InFrame([&] { brick.DoLocalPath(path, [&] { ++completions; }); });
    EXPECT_EQ(path->size(), 2u) << "each move takes its position off the front";
    // The walk needs fifteen frames; the rest would reveal a second completion. The first point
    // recorded is already one step along, at (10, 0).
    for (int frame = 0; frame < 40; ++frame) {
        trail.push_back(brick.rectTransform().anchoredPosition);
        Frames(1);
    }
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(path->empty());
    EXPECT_EQ(brick.rectTransform().anchoredPosition, (Vec2{0, 60}));
    // Every frame shows the brick on the polyline (0,0)-(60,0)-(60,60)-(0,60), never
    // going back: its distance along the line only grows.
    float walked = -1.0f;
    for (const Vec2 p : trail) {
        // Stays at -1 for a point on none of the legs, which fails the check below. Otherwise it
        // is the distance from the start: (30, 0) gives 30, (60, 20) gives 80 and (20, 60) gives
        // 160.
        float along = -1.0f;
        if (std::fabs(p.y) < 1e-3f) along = p.x;
        if (std::fabs(p.x - 60.0f) < 1e-3f) along = 60.0f + p.y;
        if (std::fabs(p.y - 60.0f) < 1e-3f && p.x < 60.0f - 1e-3f) along = 120.0f + (60.0f - p.x);
        ASSERT_GE(along, 0.0f) << "off the path at (" << p.x << ", " << p.y << ")";
        // Equal values are allowed because the brick rests at 180 after it arrives.
        EXPECT_GE(along, walked);
        walked = along;
    }
    EXPECT_GT(walked, 120.0f) << "the third segment was walked";
}

TEST_F(NumberedBrickTest, PathTakesOneMoveDurationPerPosition) {
    NumberedBrick& brick = Spawn(2, 0);
    Frames(1);
    int completions = 0;
    // A move of 0.1 s takes six frame steps, the first in the frame it starts. Each move
    // lands in the frame in which the next one takes its first step, so three moves end
    // fifteen frames after the frame the walk began in.
    InFrame([&] { brick.DoLocalPath({{10, 0}, {20, 0}, {30, 0}}, [&] { ++completions; }); });
    // With the starting frame as 0, the moves cover frames 0 to 5, 5 to 10 and 10 to 15. Without
    // the shared frames the last would land in frame 17.
    Frames(14);
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(NumberedBrickTest, EmptyPathCompletesAtOnce) {
    NumberedBrick& brick = Spawn(2, 0);
    int completions = 0;
    // No frame runs in this test, so the completion has to come from inside the call. The null
    // list further down counts as an empty path.
    brick.DoLocalPath(std::vector<Vec2>{}, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    brick.DoLocalPath(std::shared_ptr<std::vector<Vec2>>{}, [&] { ++completions; });
    EXPECT_EQ(completions, 2);
}

TEST_F(NumberedBrickTest, DestroyedMidWalkDropsTheRestAndTheCompletion) {
    NumberedBrick& brick = Spawn(2, 0);
    Frames(1);
    int completions = 0;
    InFrame([&] { brick.DoLocalPath({{60, 0}, {60, 60}}, [&] { ++completions; }); });
    Frames(3);
    // The two moves would take ten frames, so after three the brick is still on its first leg.
    Destroy(brick.gameObject());
    Frames(30);
    EXPECT_EQ(completions, 0);
    // A routine still waiting on behalf of the removed brick would be counted here.
    EXPECT_EQ(scene->PendingRoutineCount(), 0u);
}

TEST_F(NumberedBrickTest, LocalMoveStandsStillAtTimeScaleZero) {
    NumberedBrick& brick = Spawn(2, 0);
    brick.rectTransform().anchoredPosition = {0, 0};
    Frames(1);
    Time::SetTimeScale(0.0f);
    bool done = false;
    InFrame([&] { brick.DoLocalMove({60, 0}, [&] { done = true; }); });
    Frames(30);
    EXPECT_EQ(brick.rectTransform().anchoredPosition, (Vec2{0, 0}));
    EXPECT_FALSE(done);
    Time::SetTimeScale(1.0f);
    // No time passed for the move while the scale was zero, not even in its starting frame, so six
    // steps are left. Five bring it to 5/6 of 60, which is 50, and the sixth lands it.
    Frames(5);
    EXPECT_NEAR(brick.rectTransform().anchoredPosition->x, 50.0f, 1e-3);
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(brick.rectTransform().anchoredPosition, (Vec2{60, 0}));
}

TEST_F(NumberedBrickTest, MoveNoLongerThanAFrameLandsInsideTheCall) {
    NumberedBrick& brick = Spawn(2, 0);
    // One frame step now covers the whole duration, so the first step, taken inside DoLocalMove,
    // already lands.
    brick.moveDuration = 1.0f / 60.0f;
    Frames(1);
    bool doneInCall = false;
    InFrame([&] {
        bool done = false;
        brick.DoLocalMove({7, 9}, [&] { done = true; });
        doneInCall = done && brick.rectTransform().anchoredPosition == Vec2{7, 9};
    });
    EXPECT_TRUE(doneInCall);
}

TEST_F(NumberedBrickTest, LocalMoveRunsOnTheComponentThatStartsIt) {
    NumberedBrick& brick = Spawn(2, 0);
    Frames(1);
    bool done = false;
    // The routine belongs to the component that starts it, here stage, and not to the brick it
    // moves.
    InFrame([&] { stage->StartCoroutine(brick.LocalMove({30, 0}, [&] { done = true; })); });
    DestroyImmediate(*stage);
    Frames(10);
    EXPECT_FALSE(done) << "dropped with the component it ran on";
    // One step of six was taken before stage went: 30 / 6 = 5. The brick is still alive but stays
    // there.
    EXPECT_NEAR(brick.rectTransform().anchoredPosition->x, 5.0f, 1e-3);
}

}  // namespace
}  // namespace brickyard

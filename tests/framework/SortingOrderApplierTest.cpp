/*
 * Checks that SortingOrderApplier can lift an object above a layer that covers the screen and
 * lower it again. Lifting gives the object a canvas and a raycaster of its own, and Hide takes
 * them away at the end of the frame. Each test looks at the result from two sides: which bricks
 * receive taps, through click probes that write to a journal, and what is drawn above the blocker.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/SortingOrderApplier.h"
#include "framework/SortingOrderApplyer.h"
#include "platform/UiDrawOrder.h"
#include "support/UiFixture.h"

namespace brickyard {
namespace {

using Journal = std::vector<std::string>;

// A board of two bricks under the booster blocker, which swallows every tap.
class SortingOrderApplierTest : public test::UiFixture {
protected:
    SortingOrderApplierTest() {
        GameObject& canvas = Layer("Canvas");
        GameObject& board = Box("Board", canvas, 60, 300, 600, 600);
        brick0 = &ImageBox("Brick0", board, 0, 0, 100, 100).gameObject();
        brick1 = &ImageBox("Brick1", board, 100, 0, 100, 100).gameObject();
        brick0->AddComponent<test::ClickProbe>(journal);
        brick1->AddComponent<test::ClickProbe>(journal);
        // Covers the bricks at order 5, which is the number the tests lift past: 10 and 8 are
        // above it, 3 is below.
        blocker = &ImageBox("Blocker", canvas, 0, 0, 720, 1280).gameObject();
        auto& layer = blocker->AddComponent<Canvas>();
        layer.overrideSorting = true;
        layer.sortingOrder = 5;
        blocker->AddComponent<GraphicRaycaster>();
    }

    // Whether the object is drawn above the blocker.
    bool DrawnAboveBlocker(const GameObject& object) const {
        // The list runs from back to front, so the object is above the blocker only if the blocker
        // came first. An object that is not in the list counts as not above.
        bool blockerSeen = false;
        for (const UiElement& e : UiDrawOrder::Collect(*scene)) {
            if (&e.graphic->gameObject() == blocker) blockerSeen = true;
            if (&e.graphic->gameObject() == &object) return blockerSeen;
        }
        return false;
    }

    Journal Taps() {
        // Cleared first, so the result holds only the taps of this call, in the order Brick0,
        // Brick1.
        journal.clear();
        Tap(kBrick0);
        Tap(kBrick1);
        return journal;
    }

    // Brick centres on screen: the board starts at 60, 300 and a brick is 100 wide, so Brick0 is
    // at 60 + 50 and 300 + 50, and Brick1 another 100 to the right.
    static constexpr Vec2 kBrick0{110, 350};
    static constexpr Vec2 kBrick1{210, 350};
    GameObject* brick0 = nullptr;
    GameObject* brick1 = nullptr;
    GameObject* blocker = nullptr;
};

TEST_F(SortingOrderApplierTest, LiftedObjectTakesTapsAboveTheBlockerUntilHidden) {
    EXPECT_EQ(Taps(), Journal{});
    auto& applier = brick0->AddComponent<SortingOrderApplier>();
    EXPECT_FALSE(applier.canvas) << "nothing to pick up";

    applier.SetSortingOrder(10);
    // Must hold before the lines below follow the reference.
    ASSERT_TRUE(applier.canvas);
    EXPECT_TRUE(applier.canvas->overrideSorting);
    EXPECT_EQ(applier.canvas->sortingOrder, 10);
    EXPECT_TRUE(applier.raycaster);
    EXPECT_EQ(Taps(), Journal{"Brick0.Click"});
    EXPECT_TRUE(DrawnAboveBlocker(*brick0));
    EXPECT_FALSE(DrawnAboveBlocker(*brick1));

    // Hide drops the applier's reference at once, but the components stay on the object until the
    // frame ends, so a tap in between still reaches the brick.
    applier.Hide();
    EXPECT_FALSE(applier.canvas);
    EXPECT_EQ(Taps(), Journal{"Brick0.Click"}) << "still lifted until the frame ends";
    Frames(1);
    EXPECT_EQ(Taps(), Journal{});
    EXPECT_FALSE(DrawnAboveBlocker(*brick0)) << "drawn in its parent's order again";
    EXPECT_EQ(brick0->GetComponent<Canvas>(), nullptr);
    EXPECT_EQ(brick0->GetComponent<GraphicRaycaster>(), nullptr);
}

TEST_F(SortingOrderApplierTest, LiftingTwiceKeepsOneLayer) {
    auto& applier = brick0->AddComponent<SortingOrderApplier>();
    applier.SetSortingOrder(10);
    // The second call changes the order of the existing canvas instead of adding another, and may
    // also lower it.
    applier.SetSortingOrder(3);
    EXPECT_EQ(brick0->GetComponents<Canvas>().size(), 1u);
    EXPECT_EQ(brick0->GetComponents<GraphicRaycaster>().size(), 1u);
    EXPECT_EQ(applier.canvas->sortingOrder, 3);
    EXPECT_FALSE(DrawnAboveBlocker(*brick0)) << "order 3 is below the blocker's 5";
    applier.Hide();
    Frames(1);
    EXPECT_EQ(brick0->GetComponent<Canvas>(), nullptr);
}

TEST_F(SortingOrderApplierTest, LowerAndLiftInOneFrameEndsLifted) {
    auto& applier = brick0->AddComponent<SortingOrderApplier>();
    applier.SetSortingOrder(10);
    Frames(1);
    // The canvas from the first lift is due for removal at the end of this frame when the second
    // lift arrives. The frame must still end with one working canvas, not with none or two.
    applier.Hide();
    applier.SetSortingOrder(10);
    Frames(1);
    EXPECT_EQ(Taps(), Journal{"Brick0.Click"});
    EXPECT_EQ(brick0->GetComponents<Canvas>().size(), 1u);
}

TEST_F(SortingOrderApplierTest, HideWithoutLiftDoesNothing) {
    auto& applier = brick0->AddComponent<SortingOrderApplier>();
    applier.Hide();
    Frames(1);
    EXPECT_EQ(Taps(), Journal{});
}

TEST_F(SortingOrderApplierTest, PicksUpALayerTheObjectAlreadyHas) {
    auto& layer = brick1->AddComponent<Canvas>();
    layer.overrideSorting = true;
    layer.sortingOrder = 8;
    brick1->AddComponent<GraphicRaycaster>();
    // Set up by hand under the second name; the board finds it under the first.
    brick1->AddComponent<SortingOrderApplyer>();
    auto* applier = brick1->GetComponent<SortingOrderApplier>();
    ASSERT_NE(applier, nullptr);
    EXPECT_EQ(applier->canvas.Get(), &layer);
    // Order 8 beats the blocker's 5, so the brick takes taps without SetSortingOrder having been
    // called.
    EXPECT_EQ(Taps(), Journal{"Brick1.Click"});
    // Hide also removes a canvas that the applier picked up rather than added.
    applier->Hide();
    Frames(1);
    EXPECT_EQ(Taps(), Journal{});
    EXPECT_FALSE(DrawnAboveBlocker(*brick1));
}

}  // namespace
}  // namespace brickyard

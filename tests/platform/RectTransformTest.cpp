/*
 * Checks rectangle placement against numbers worked out by hand on a 720 by 1280 screen with its
 * origin at the lower left. Objects hang under a stretched root, and a rectangle follows from its
 * parent's rectangle, its anchors, anchoredPosition, sizeDelta and pivot, with the scale and
 * rotation of parents applied on top. Corners come in the order lower-left, upper-left,
 * upper-right, lower-right.
 */
#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "support/SceneFixture.h"

namespace brickyard {
namespace {

using test::SceneFixture;

void ExpectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

class RectTransformTest : public SceneFixture {
protected:
    // A full-screen root, as a screen-space drawing layer is.
    GameObject& canvas = [this]() -> GameObject& {
        auto& c = Make("Canvas");
        c.transform().Stretch();
        return c;
    }();
};

TEST_F(RectTransformTest, StretchedRootCoversTheScreen) {
    const auto corners = canvas.transform().GetWorldCorners();
    ExpectNear(corners[0], {0, 0});
    ExpectNear(corners[1], {0, 1280});
    ExpectNear(corners[2], {720, 1280});
    ExpectNear(corners[3], {720, 0});
}

TEST_F(RectTransformTest, AnchorsPivotAndSizeDeltaPlaceTheRectangle) {
    auto& board = Make("Board", &canvas);
    auto& rect = board.transform();
    rect.SetAnchors({0.5f, 0.5f});
    rect.pivot = {0.5f, 0.5f};
    rect.sizeDelta = {500, 500};
    rect.anchoredPosition = {0, 100};
    // The anchor at the screen centre (360, 640) plus (0, 100) puts the pivot at (360, 740); half
    // of 500 to each side gives 110 to 610 and 490 to 990.
    ExpectNear(rect.GetWorldCorners()[0], {110, 490});
    ExpectNear(rect.GetWorldCorners()[2], {610, 990});

    // A brick anchored at the board's lower-left corner with its pivot at its centre.
    auto& brick = Make("Brick", &board);
    auto& b = brick.transform();
    b.SetAnchors({0, 0});
    b.sizeDelta = {100, 100};
    b.anchoredPosition = {150, 50};
    // The board's corner (110, 490) plus (150, 50) is (260, 540); half of 100 to the left and up
    // gives (210, 590).
    ExpectNear(b.position(), {260, 540});
    ExpectNear(b.GetWorldCorners()[1], {210, 590});

    // Stretching anchors: size follows the parent.
    auto& strip = Make("Strip", &board);
    auto& s = strip.transform();
    s.anchorMin = {0, 0};
    s.anchorMax = {1, 0.2f};
    s.sizeDelta = {-20, 0};
    s.pivot = {0, 0};
    // The anchors span 500 by 100 of the board and sizeDelta is added to that span: 500 - 20 = 480
    // wide, 100 + 0 high.
    ExpectNear(s.Size(), {480, 100});
    // With the pivot at the left, the narrower size takes its width off the right side.
    ExpectNear(s.GetWorldCorners()[0], {110, 490});
    ExpectNear(s.GetWorldCorners()[2], {590, 590});
}

TEST_F(RectTransformTest, ScaleAndRotationOfAParentApplyToChildren) {
    auto& pivotObject = Make("Turned", &canvas);
    auto& turned = pivotObject.transform();
    turned.SetAnchors({0, 0});
    turned.anchoredPosition = {300, 300};
    turned.sizeDelta = {200, 100};
    turned.localRotation = 90;
    turned.localScale = {2, 2, 1};
    auto& child = Make("Child", &pivotObject);
    child.transform().SetAnchors({0.5f, 0.5f});
    child.transform().anchoredPosition = {10, 0};
    // (10, 0) rotated by 90 degrees and doubled is (0, 20).
    ExpectNear(child.transform().position(), {300, 320});
    const auto corners = turned.GetWorldCorners();
    // Lower-left corner (-100, -50) -> scaled (-200, -100) -> turned (100, -200).
    ExpectNear(corners[0], {400, 100});
}

TEST_F(RectTransformTest, ScreenPointToLocalPointThroughACamera) {
    auto& box = Make("Box", &canvas);
    auto& rect = box.transform();
    rect.SetAnchors({0, 0});
    rect.anchoredPosition = {200, 200};
    rect.localRotation = 90;
    Vec2 local;
    ASSERT_TRUE(rect.ScreenPointToLocalPoint({200, 230}, nullptr, local));
    // The point lies (0, 30) from the pivot; undoing the 90 degree turn makes that (30, 0).
    ExpectNear(local, {30, 0});

    Camera camera;
    camera.SetMapping(2.0f, {100, 0});  // a window twice the logical size, shifted
    // The camera mapping is undone first: ((500 - 100) / 2, 460 / 2) is (200, 230), the same point
    // as above.
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(rect, {500, 460}, &camera, local));
    ExpectNear(local, {30, 0});

    rect.localScale = {0, 0, 1};
    // A zero scale has no inverse, so there is no local point to give and the call reports
    // failure.
    EXPECT_FALSE(rect.ScreenPointToLocalPoint({0, 0}, nullptr, local));
}

TEST_F(RectTransformTest, SetParentKeepsWorldPlacementWhenAsked) {
    auto& a = Make("A", &canvas);
    a.transform().SetAnchors({0, 0});
    a.transform().anchoredPosition = {100, 100};
    a.transform().localScale = {2, 2, 1};
    a.transform().localRotation = 30;
    auto& b = Make("B", &canvas);
    b.transform().SetAnchors({0, 0});
    b.transform().anchoredPosition = {400, 700};
    const Vec2 before = b.transform().position();
    const auto cornersBefore = b.transform().GetWorldCorners();
    b.SetParent(&a, true);
    ExpectNear(b.transform().position(), before);
    ExpectNear(b.transform().GetWorldCorners()[2], cornersBefore[2]);
    b.SetParent(&canvas, false);
    // Keeping the world size under a parent scaled by 2 set b's local scale to 0.5. The second
    // move does not keep the placement and leaves the local values alone, so 0.5 is still there.
    EXPECT_NEAR(b.transform().localScale->x, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace brickyard

#include <gtest/gtest.h>

#include <cmath>

#include "frontend/sdl/Letterbox.h"

namespace brickyard {
namespace {

void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST(LetterboxTest, MapsCornersAndCentreOnHighDpiWindowsOfEveryShape) {
    // Window sizes in points with a high-DPI factor of 2; the logical screen keeps its
    // aspect, centred, with bars on the spare sides.
    const struct {
        int pointsWide, pointsHigh;
        float scale;      // output pixels per logical unit
        Vec2 lowerLeft;   // window point of logical (0, 0)
        Vec2 upperRight;  // window point of logical (720, 1280)
    } cases[] = {
        {720, 1280, 2.0f, {0, 1280}, {720, 0}},      // exact fit
        {1440, 1280, 2.0f, {360, 1280}, {1080, 0}},  // bars left and right
        {360, 1280, 1.0f, {0, 960}, {360, 320}},     // bars above and below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pointsWide << " x " << c.pointsHigh);
        const Letterbox box(c.pointsWide * 2, c.pointsHigh * 2, 2.0f);
        EXPECT_FLOAT_EQ(box.Scale(), c.scale);
        ExpectNear(box.ToPixel({0, 0}) / 2.0f, c.lowerLeft, "lower-left to window");
        ExpectNear(box.ToPixel({720, 1280}) / 2.0f, c.upperRight, "upper-right to window");
        ExpectNear(box.WindowToLogical(c.lowerLeft), {0, 0}, "lower-left back");
        ExpectNear(box.WindowToLogical(c.upperRight), {720, 1280}, "upper-right back");
        ExpectNear(box.WindowToLogical({c.pointsWide / 2.0f, c.pointsHigh / 2.0f}), {360, 640},
                   "centre");
        ExpectNear(box.WindowToLogical({c.lowerLeft.x, c.upperRight.y}), {0, 1280}, "upper-left");
    }
}

TEST(LetterboxTest, FlipsYSoTheLogicalOriginIsAtTheBottom) {
    const Letterbox box(720, 1280);
    ExpectNear(box.ToPixel({10, 20}), {10, 1260}, "near the bottom");
    ExpectNear(box.ToPixel({10, 1270}), {10, 10}, "near the top");
    ExpectNear(box.ToLogical({0, 0}), {0, 1280}, "top-left pixel");
    // A logical rectangle's pixel rectangle starts at its top edge.
    EXPECT_EQ(box.ToPixelRect({100, 200, 50, 30}), (PixelRect{100, 1050, 50, 30}));
}

TEST(LetterboxTest, ViewportLeavesEqualBars) {
    EXPECT_EQ(Letterbox(1000, 1280).Viewport(), (PixelRect{140, 0, 720, 1280}));
    EXPECT_EQ(Letterbox(360, 1280).Viewport(), (PixelRect{0, 320, 360, 640}));
}

TEST(LetterboxTest, AMinimisedWindowStaysFinite) {
    const Letterbox box(0, 0, 0.0f);
    EXPECT_TRUE(box.Empty());
    EXPECT_FLOAT_EQ(box.PixelsPerPoint(), 1.0f);
    const Vec2 p = box.WindowToLogical({5, 5});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(LetterboxTest, IntersectKeepsTheOverlapOnly) {
    EXPECT_EQ(Intersect({0, 0, 100, 100}, {50, 60, 100, 100}), (PixelRect{50, 60, 50, 40}));
    EXPECT_EQ(Intersect({0, 0, 10, 10}, {10, 0, 10, 10}), std::nullopt);  // edges touch only
    EXPECT_EQ(Intersect({0, 0, 10, 10}, {20, 20, 5, 5}), std::nullopt);
}

}  // namespace
}  // namespace brickyard

/*
 * Checks the window geometry as plain arithmetic on rectangles, with no window or display opened.
 * Fit is given a usable area and borders and must return the largest centred 9:16 rectangle;
 * Restore is given a saved rectangle and the displays and must return it, adjusted if needed, or
 * nothing. Both tests walk a table whose row names appear in failure messages.
 */
#include "frontend/sdl/WindowPlacement.h"

#include <gtest/gtest.h>

namespace brickyard {

// Kept outside the unnamed namespace so that argument-dependent lookup finds it from inside
// GoogleTest's templates.
std::ostream& operator<<(std::ostream& out, const WindowArea& a) {
    return out << a.width << " x " << a.height << " at " << a.x << ", " << a.y;
}

namespace {

// In the first row the title bar leaves 741 - 37 = 704 pixels of height, so the width is 704 / 16
// * 9 = 396, x is (1366 - 396) / 2 = 485 and y is 27 + 37 = 64.
TEST(WindowPlacementTest, TheLargestPortraitThatFitsTheUsableAreaCentred) {
    const struct {
        const char* name;
        WindowArea usable;
        WindowBorders borders;
        WindowArea expected;
    } cases[] = {
        // A laptop screen less its 27-pixel top panel, with a 37-pixel title bar.
        {"1366x768 with a panel", {0, 27, 1366, 741}, {37, 0, 0, 0}, {485, 64, 396, 704}},
        {"1366x768 bare", {0, 0, 1366, 768}, {}, {467, 0, 432, 768}},
        {"1920x1080 less a bottom task bar", {0, 0, 1920, 1040}, {}, {667, 0, 585, 1040}},
        {"a second display to the right", {1920, 0, 1280, 1024}, {}, {2272, 0, 576, 1024}},
        {"a narrow portrait display", {0, 0, 300, 1200}, {}, {1, 336, 297, 528}},
        {"no room at all", {10, 20, 0, 0}, {}, {6, 12, 9, 16}},
    };
    for (const auto& c : cases) {
        const WindowArea fitted = WindowPlacement::Fit(c.usable, c.borders);
        EXPECT_EQ(fitted, c.expected) << c.name << ": " << fitted;
        // Cross-multiplied to test the ratio exactly in integers.
        EXPECT_EQ(fitted.width * 16, fitted.height * 9) << c.name;
    }
}

// The window at x 1300 overlaps the first display by 66 pixels and the second by 384, so it moves
// to 1366.
TEST(WindowPlacementTest, ASavedWindowIsKeptOnItsDisplayOrLeftForAFreshFit) {
    const std::vector<WindowArea> displays = {{0, 0, 1366, 740}, {1366, 0, 1920, 1040}};
    const struct {
        const char* name;
        WindowArea saved;
        std::optional<WindowArea> expected;
    } cases[] = {
        {"as left", {100, 30, 500, 700}, WindowArea{100, 30, 500, 700}},
        {"on the second display", {2000, 100, 600, 900}, WindowArea{2000, 100, 600, 900}},
        {"mostly on the second", {1300, 10, 450, 800}, WindowArea{1366, 10, 450, 800}},
        {"partly below the bottom", {200, 500, 405, 720}, WindowArea{200, 20, 405, 720}},
        {"taller than the display", {200, 0, 500, 1000}, WindowArea{200, 0, 500, 740}},
        {"on a display since removed", {4000, 100, 450, 800}, std::nullopt},
        {"too small to be a window", {100, 100, 20, 30}, std::nullopt},
        {"negative", {100, 100, -450, 800}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto kept = WindowPlacement::Restore(c.saved, displays);
        EXPECT_EQ(kept, c.expected) << c.name << ": " << (kept ? *kept : WindowArea{});
    }
}

}  // namespace
}  // namespace brickyard

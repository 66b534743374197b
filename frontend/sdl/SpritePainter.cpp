/*
 * Paints sprites as short lists of filled shapes on a coverage mask, in a square where x and y run
 * from -1 to 1. Paint finds the name in a table, puts the mask into Paint mode with no transform
 * and calls the function listed there. Shapes act in call order: a function paints its body,
 * switches to Erase to cut holes and may switch back to fill part of a hole. SideFor stands apart
 * and turns a wanted size in pixels into a mask side that nearby sizes share.
 */
#include "frontend/sdl/SpritePainter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace brickyard {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Vec2 Polar(float radius, float degrees) {
    const float radians = degrees * kPi / 180.0f;
    return {radius * std::cos(radians), radius * std::sin(radians)};
}

std::vector<Vec2> RegularPolygon(int corners, float radius, float firstDegrees, Vec2 centre = {}) {
    std::vector<Vec2> points;
    for (int i = 0; i < corners; ++i) {
        points.push_back(centre + Polar(radius, firstDegrees + 360.0f * static_cast<float>(i) /
                                                                   static_cast<float>(corners)));
    }
    return points;
}

// Points alternate between the outer radii (cycled) and the inner radius.
std::vector<Vec2> StarPolygon(int spikes, std::vector<float> outer, float inner, float firstDegrees,
                              Vec2 centre = {}) {
    std::vector<Vec2> points;
    // Half the angle between two spikes, so each inner point falls midway: 5 spikes give 36
    // degrees, with the tips 72 apart.
    const float step = 180.0f / static_cast<float>(spikes);
    for (int i = 0; i < spikes; ++i) {
        const float angle = firstDegrees + 2.0f * step * static_cast<float>(i);
        // outer must not be empty, since its size is the divisor. Two radii take turns cleanly
        // only with an even number of spikes.
        points.push_back(centre + Polar(outer[static_cast<std::size_t>(i) % outer.size()], angle));
        points.push_back(centre + Polar(inner, angle + step));
    }
    return points;
}

// The two points where lines from `from` touch the circle; the one with the larger x first.
std::pair<Vec2, Vec2> Tangents(Vec2 from, Vec2 centre, float radius) {
    const Vec2 toPoint = from - centre;
    const float distance = toPoint.Magnitude();
    // The radius meets a tangent at a right angle, so the angle at the centre has the cosine
    // radius / distance. from must lie outside the circle; inside it the ratio exceeds 1 and acos
    // gives NaN.
    const float spread = std::acos(radius / distance);
    const float base = std::atan2(toPoint.y, toPoint.x);
    const Vec2 a = centre + Vec2{std::cos(base + spread), std::sin(base + spread)} * radius;
    const Vec2 b = centre + Vec2{std::cos(base - spread), std::sin(base - spread)} * radius;
    return a.x >= b.x ? std::pair{a, b} : std::pair{b, a};
}

void Brick(SpriteMask& m, Vec2 centre, float half) {
    m.Box(centre, {half, half}, half * 0.3f);
}

// --- boosters -----------------------------------------------------------------------

void Undo(SpriteMask& m) {
    // The half circle ends at (0.1, 0.4) and (0.1, -0.5), just where the two strokes below start.
    m.Arc({0.1f, -0.05f}, 0.45f, -90.0f, 90.0f, 0.2f);
    m.Line({0.1f, 0.4f}, {-0.3f, 0.4f}, 0.2f);
    m.Line({0.1f, -0.5f}, {-0.55f, -0.5f}, 0.2f);
    m.Polygon({{-0.82f, 0.4f}, {-0.3f, 0.78f}, {-0.3f, 0.02f}}, 0.03f);
}

void ClearBrick(SpriteMask& m) {
    m.Box({0, 0}, {0.72f, 0.72f}, 0.2f);
    m.SetMode(SpriteMask::Mode::Erase);
    m.Line({-0.32f, -0.32f}, {0.32f, 0.32f}, 0.18f);
    m.Line({-0.32f, 0.32f}, {0.32f, -0.32f}, 0.18f);
}

void ClearNumber(SpriteMask& m) {
    const float t = 0.17f;
    m.Line({-0.12f, 0.78f}, {-0.34f, -0.78f}, t);
    m.Line({0.36f, 0.78f}, {0.14f, -0.78f}, t);
    m.Line({-0.72f, 0.28f}, {0.78f, 0.28f}, t);
    m.Line({-0.78f, -0.28f}, {0.72f, -0.28f}, t);
}

void Explosion(SpriteMask& m) {
    m.Polygon(StarPolygon(12, {0.97f, 0.76f}, 0.52f, 90.0f), 0.02f);
    m.SetMode(SpriteMask::Mode::Erase);
    // Starting at 105 instead of 90 turns the hole by half the 30 degrees between spikes, so its
    // tips point at the outer star's notches.
    m.Polygon(StarPolygon(12, {0.64f, 0.52f}, 0.36f, 105.0f));
    m.SetMode(SpriteMask::Mode::Paint);
    m.Polygon(StarPolygon(8, {0.44f, 0.36f}, 0.22f, 90.0f), 0.02f);
}

void RemoveFigure(SpriteMask& m) {
    // A T-shaped figure above a bin.
    for (Vec2 c : {Vec2{-0.27f, 0.8f}, Vec2{0.0f, 0.8f}, Vec2{0.27f, 0.8f}, Vec2{0.0f, 0.53f}})
        Brick(m, c, 0.115f);
    m.Box({0.0f, 0.26f}, {0.16f, 0.07f}, 0.03f);
    m.Box({0.0f, 0.13f}, {0.64f, 0.07f}, 0.04f);
    m.Polygon({{-0.52f, 0.0f}, {0.52f, 0.0f}, {0.42f, -0.9f}, {-0.42f, -0.9f}}, 0.03f);
    m.SetMode(SpriteMask::Mode::Erase);
    // The factors make the slots lean with the bin's tapering sides: the right one runs from x =
    // 0.21 down to 0.17.
    for (float x : {-0.2f, 0.0f, 0.2f}) m.Line({x * 1.05f, -0.16f}, {x * 0.85f, -0.74f}, 0.08f);
}

void LineThroughGrid(SpriteMask& m) {
    for (float y : {-0.6f, 0.6f}) {
        for (float x : {-0.6f, 0.0f, 0.6f}) Brick(m, {x, y}, 0.2f);
    }
    // The bar ends at 0.66, beyond the heads' bases at 0.6, so the parts overlap. It runs through
    // the middle row, which the loop leaves without bricks.
    m.Box({0, 0}, {0.66f, 0.1f}, 0.03f);
    m.Polygon({{0.98f, 0.0f}, {0.6f, 0.3f}, {0.6f, -0.3f}}, 0.02f);
    m.Polygon({{-0.98f, 0.0f}, {-0.6f, -0.3f}, {-0.6f, 0.3f}}, 0.02f);
}

void ClearHorizontalLine(SpriteMask& m) {
    LineThroughGrid(m);
}

void ClearVerticalLine(SpriteMask& m) {
    // The turn must come first, as it applies only to later shapes; it carries the tip at (0.98,
    // 0) to (0, 0.98).
    m.SetTransform(90.0f);
    LineThroughGrid(m);
}

// --- screen icons -------------------------------------------------------------------

void Coin(SpriteMask& m) {
    m.Circle({0, 0}, 0.94f);
    m.SetMode(SpriteMask::Mode::Erase);
    m.Ring({0, 0}, 0.7f, 0.1f);
}

void Ad(SpriteMask& m) {
    m.Box({0.0f, -0.14f}, {0.9f, 0.62f}, 0.2f);
    m.Line({-0.08f, 0.5f}, {-0.38f, 0.88f}, 0.1f);
    m.Line({0.08f, 0.5f}, {0.38f, 0.88f}, 0.1f);
    m.SetMode(SpriteMask::Mode::Erase);
    m.Polygon({{-0.2f, 0.16f}, {0.3f, -0.14f}, {-0.2f, -0.44f}}, 0.04f);
}

void Speaker(SpriteMask& m) {
    m.Box({-0.62f, 0.0f}, {0.16f, 0.24f}, 0.05f);
    m.Polygon({{-0.56f, 0.24f}, {-0.12f, 0.62f}, {-0.12f, -0.62f}, {-0.56f, -0.24f}}, 0.05f);
}

void SoundOn(SpriteMask& m) {
    Speaker(m);
    m.Arc({-0.1f, 0.0f}, 0.36f, -48.0f, 48.0f, 0.12f);
    m.Arc({-0.1f, 0.0f}, 0.7f, -50.0f, 50.0f, 0.12f);
}

void SoundOff(SpriteMask& m) {
    Speaker(m);
    m.Line({0.22f, 0.24f}, {0.7f, -0.24f}, 0.13f);
    m.Line({0.22f, -0.24f}, {0.7f, 0.24f}, 0.13f);
}

// The outline points right with its tip at x = 0.84, so degrees is the arrow's direction,
// counter-clockwise from right.
void ArrowPointing(SpriteMask& m, float degrees) {
    m.SetTransform(degrees);
    m.Polygon({{-0.78f, 0.17f},
               {0.06f, 0.17f},
               {0.06f, 0.56f},
               {0.84f, 0.0f},
               {0.06f, -0.56f},
               {0.06f, -0.17f},
               {-0.78f, -0.17f}},
              0.05f);
}

void ArrowLeft(SpriteMask& m) {
    ArrowPointing(m, 180.0f);
}
void ArrowRight(SpriteMask& m) {
    ArrowPointing(m, 0.0f);
}
void ArrowUp(SpriteMask& m) {
    ArrowPointing(m, 90.0f);
}
void ArrowDown(SpriteMask& m) {
    ArrowPointing(m, -90.0f);
}

void Check(SpriteMask& m) {
    m.Line({-0.68f, 0.04f}, {-0.22f, -0.44f}, 0.24f);
    m.Line({-0.22f, -0.44f}, {0.7f, 0.52f}, 0.24f);
}

void Crown(SpriteMask& m) {
    m.Polygon({{-0.76f, -0.44f},
               {0.76f, -0.44f},
               {0.88f, 0.4f},
               {0.44f, 0.02f},
               {0.0f, 0.56f},
               {-0.44f, 0.02f},
               {-0.88f, 0.4f}},
              0.03f);
    for (Vec2 tip : {Vec2{-0.88f, 0.48f}, Vec2{0.0f, 0.66f}, Vec2{0.88f, 0.48f}})
        m.Circle(tip, 0.11f);
    m.Box({0.0f, -0.68f}, {0.78f, 0.1f}, 0.05f);
}

void Lock(SpriteMask& m) {
    m.Box({0.0f, -0.32f}, {0.64f, 0.5f}, 0.12f);
    m.Arc({0.0f, 0.28f}, 0.36f, 0.0f, 180.0f, 0.17f);
    // The legs continue the arc from its ends at y = 0.28 and run to -0.1, well inside the body,
    // whose top is at 0.18.
    m.Line({-0.36f, 0.28f}, {-0.36f, -0.1f}, 0.17f);
    m.Line({0.36f, 0.28f}, {0.36f, -0.1f}, 0.17f);
    m.SetMode(SpriteMask::Mode::Erase);
    m.Circle({0.0f, -0.22f}, 0.13f);
    m.Polygon({{-0.06f, -0.26f}, {0.06f, -0.26f}, {0.09f, -0.58f}, {-0.09f, -0.58f}}, 0.02f);
}

void Pause(SpriteMask& m) {
    m.Box({-0.32f, 0.0f}, {0.17f, 0.72f}, 0.08f);
    m.Box({0.32f, 0.0f}, {0.17f, 0.72f}, 0.08f);
}

void Restart(SpriteMask& m) {
    // A clockwise loop with its head at 60 degrees pointing into the gap.
    const float radius = 0.6f;
    const float head = 60.0f;
    // Runs counter-clockwise from 60 to 350 degrees, leaving 70 degrees open for the head.
    m.Arc({0, 0}, radius, head, head + 290.0f, 0.2f);
    const Vec2 at = Polar(radius, head);
    const Vec2 normal = Polar(1.0f, head);
    // The outward direction turned clockwise by a quarter: at 60 degrees (0.5, 0.87) becomes
    // (0.87, -0.5), which leads into the gap.
    const Vec2 ahead{normal.y, -normal.x};
    m.Polygon({at + ahead * 0.34f, at + normal * 0.32f - ahead * 0.04f,
               at - normal * 0.32f - ahead * 0.04f},
              0.03f);
}

void Close(SpriteMask& m) {
    m.Line({-0.6f, -0.6f}, {0.6f, 0.6f}, 0.24f);
    m.Line({-0.6f, 0.6f}, {0.6f, -0.6f}, 0.24f);
}

void Palette(SpriteMask& m) {
    m.Circle({0, 0}, 0.9f);
    m.SetMode(SpriteMask::Mode::Erase);
    m.Circle({0.3f, -0.44f}, 0.18f);
    for (Vec2 well : {Vec2{-0.5f, 0.28f}, Vec2{-0.08f, 0.56f}, Vec2{0.4f, 0.42f},
                      Vec2{-0.5f, -0.22f}, Vec2{0.58f, 0.0f}}) {
        m.Circle(well, 0.14f);
    }
}

void Play(SpriteMask& m) {
    m.Polygon({{-0.5f, 0.72f}, {0.78f, 0.0f}, {-0.5f, -0.72f}}, 0.08f);
}

void Star(SpriteMask& m) {
    // Five spikes reach higher than low: 0.96 up but only 0.78 down. Lowering the centre by 0.06
    // evens this to 0.9 and 0.84.
    m.Polygon(StarPolygon(5, {0.96f}, 0.4f, 90.0f, {0.0f, -0.06f}), 0.02f);
}

// --- shapes for bricks and effects --------------------------------------------------

void Circle(SpriteMask& m) {
    m.Circle({0, 0}, 1.0f);
}

void Hexagon(SpriteMask& m) {
    m.Polygon({{0, 1}, {1, 0.5f}, {1, -0.5f}, {0, -1}, {-1, -0.5f}, {-1, 0.5f}});
}

void Spark(SpriteMask& m) {
    // A four-point star with concave sides (a fattened astroid).
    std::vector<Vec2> points;
    // Stopping at 95 avoids repeating the first point, and 96 being a multiple of 4 puts a point
    // on each of the four tips.
    for (int i = 0; i < 96; ++i) {
        const float t = 2.0f * kPi * static_cast<float>(i) / 96.0f;
        const float c = std::cos(t), s = std::sin(t);
        // pow gives NaN for a negative base with a fractional exponent, so the power is taken of
        // the absolute value and the sign put back. An astroid has exponent 3; at 45 degrees 2.4
        // gives 0.44 instead of 0.35, hence the fuller sides.
        points.push_back({std::copysign(std::pow(std::abs(c), 2.4f), c),
                          std::copysign(std::pow(std::abs(s), 2.4f), s)});
    }
    m.Polygon(points);
}

// Three nesting outlines: each ring leaves a gap for the next smaller one.
void RingBig(SpriteMask& m) {
    // A stroke of 0.15 makes the rings span 0.775 to 0.925, 0.505 to 0.655 and 0.235 to 0.385,
    // which leaves 0.12 between neighbours. Change one radius alone and the gaps become uneven.
    m.Ring({0, 0}, 0.85f, 0.15f);
}
void RingMiddle(SpriteMask& m) {
    m.Ring({0, 0}, 0.58f, 0.15f);
}
void RingSmall(SpriteMask& m) {
    m.Ring({0, 0}, 0.31f, 0.15f);
}

// --- pictures -----------------------------------------------------------------------

void PictureCircle(SpriteMask& m) {
    m.Circle({0, 0}, 0.8f);
}

void PictureSquare(SpriteMask& m) {
    m.Box({0, 0}, {0.7f, 0.7f}, 0.12f);
}

void PictureTriangle(SpriteMask& m) {
    m.Polygon(RegularPolygon(3, 0.84f, 90.0f, {0.0f, -0.14f}), 0.07f);
}

void PictureDiamond(SpriteMask& m) {
    m.Polygon({{0, 0.9f}, {0.66f, 0}, {0, -0.9f}, {-0.66f, 0}}, 0.04f);
}

void PictureStar(SpriteMask& m) {
    m.Polygon(StarPolygon(5, {0.9f}, 0.42f, 90.0f, {0.0f, -0.05f}), 0.05f);
}

void PictureHeart(SpriteMask& m) {
    const Vec2 tip{0.0f, -0.84f};
    const float radius = 0.42f;
    const Vec2 right{0.37f, 0.3f}, left{-0.37f, 0.3f};
    m.Circle(right, radius);
    m.Circle(left, radius);
    // The polygon fills the space between the lobes and the tip. Each lobe needs its outer
    // touching point: the larger x on the right, the smaller on the left. Going through the
    // centres at y = 0.3 keeps the notch above open.
    m.Polygon({tip,
               Tangents(tip, right, radius).first,
               right,
               {0.0f, 0.3f},
               left,
               Tangents(tip, left, radius).second});
}

void PictureCross(SpriteMask& m) {
    m.Box({0, 0}, {0.76f, 0.24f}, 0.07f);
    m.Box({0, 0}, {0.24f, 0.76f}, 0.07f);
}

void PictureHexagon(SpriteMask& m) {
    m.Polygon(RegularPolygon(6, 0.84f, 0.0f), 0.04f);
}

void PictureMoon(SpriteMask& m) {
    m.Circle({-0.08f, 0.0f}, 0.8f);
    m.SetMode(SpriteMask::Mode::Erase);
    m.Circle({0.32f, 0.24f}, 0.66f);
}

void PictureDrop(SpriteMask& m) {
    const Vec2 tip{0.0f, 0.92f};
    const Vec2 centre{0.0f, -0.3f};
    const float radius = 0.56f;
    m.Circle(centre, radius);
    // The tip is 1.22 from the centre, so the sides touch the circle at about (0.5, -0.04) and
    // (-0.5, -0.04) and run into it without a kink.
    const auto [right, left] = Tangents(tip, centre, radius);
    m.Polygon({tip, right, centre, left});
}

void PictureBolt(SpriteMask& m) {
    m.Polygon({{0.26f, 0.94f},
               {-0.56f, -0.1f},
               {-0.06f, -0.1f},
               {-0.26f, -0.94f},
               {0.56f, 0.16f},
               {0.06f, 0.16f}},
              0.02f);
}

void PictureLeaf(SpriteMask& m) {
    m.SetTransform(45.0f);
    std::vector<Vec2> outline;
    constexpr int kSteps = 32;
    for (int i = 0; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        outline.push_back({-0.78f + 1.56f * t, 0.4f * std::sin(kPi * t)});
    }
    // The way back skips both ends, which the upper side has already added, so no point occurs
    // twice: 33 + 31 = 64.
    for (int i = kSteps - 1; i > 0; --i) {
        const float t = static_cast<float>(i) / kSteps;
        outline.push_back({-0.78f + 1.56f * t, -0.4f * std::sin(kPi * t)});
    }
    m.Polygon(outline);
    m.Line({-1.0f, 0.0f}, {-0.7f, 0.0f}, 0.1f);
    m.SetMode(SpriteMask::Mode::Erase);
    m.Line({-0.55f, 0.0f}, {0.55f, 0.0f}, 0.06f);
}

void PictureFlower(SpriteMask& m) {
    for (int i = 0; i < 6; ++i)
        m.Circle(Polar(0.52f, 90.0f + 60.0f * static_cast<float>(i)), 0.32f);
    m.SetMode(SpriteMask::Mode::Erase);
    m.Circle({0, 0}, 0.27f);
    m.SetMode(SpriteMask::Mode::Paint);
    m.Circle({0, 0}, 0.18f);
}

// --- the merged game's top number ---------------------------------------------------

// A bold cross inside a ring: the brick that cannot go higher.
void XBrick(SpriteMask& m) {
    m.Ring({0, 0}, 0.84f, 0.14f);
    m.Line({-0.36f, -0.36f}, {0.36f, 0.36f}, 0.2f);
    m.Line({-0.36f, 0.36f}, {0.36f, -0.36f}, 0.2f);
}

using Painter = void (*)(SpriteMask&);

// The count is written out by hand: more entries do not compile, while fewer leave empty names
// with null functions at the end.
constexpr std::array<std::pair<std::string_view, Painter>, 44> kPainters = {{
    {"Booster/Undo", Undo},
    {"Booster/ClearBrick", ClearBrick},
    {"Booster/ClearNumber", ClearNumber},
    {"Booster/Explosion", Explosion},
    {"Booster/RemoveFigure", RemoveFigure},
    {"Booster/ClearHorizontalLine", ClearHorizontalLine},
    {"Booster/ClearVerticalLine", ClearVerticalLine},
    {"Coin", Coin},
    {"Ad", Ad},
    {"SoundOn", SoundOn},
    {"SoundOff", SoundOff},
    {"ArrowLeft", ArrowLeft},
    {"ArrowRight", ArrowRight},
    {"ArrowUp", ArrowUp},
    {"ArrowDown", ArrowDown},
    {"Check", Check},
    {"Crown", Crown},
    {"Lock", Lock},
    {"Pause", Pause},
    {"Restart", Restart},
    {"Close", Close},
    {"Palette", Palette},
    {"Play", Play},
    {"Star", Star},
    {"Circle", Circle},
    {"Hexagon", Hexagon},
    {"Spark", Spark},
    {"Ring/Big", RingBig},
    {"Ring/Middle", RingMiddle},
    {"Ring/Small", RingSmall},
    {"Picture/0", PictureCircle},
    {"Picture/1", PictureSquare},
    {"Picture/2", PictureTriangle},
    {"Picture/3", PictureDiamond},
    {"Picture/4", PictureStar},
    {"Picture/5", PictureHeart},
    {"Picture/6", PictureCross},
    {"Picture/7", PictureHexagon},
    {"Picture/8", PictureMoon},
    {"Picture/9", PictureDrop},
    {"Picture/10", PictureBolt},
    {"Picture/11", PictureLeaf},
    {"Picture/12", PictureFlower},
    {"XBrick", XBrick},
}};

}  // namespace

// Matches the whole name, case included. Nothing here clears the mask, so a picture is added to
// the coverage it already holds.
bool SpritePainter::Paint(std::string_view name, SpriteMask& mask) {
    for (const auto& [known, painter] : kPainters) {
        if (known != name) continue;
        mask.SetMode(SpriteMask::Mode::Paint);
        mask.ResetTransform();
        painter(mask);
        // Cleans up after functions that end in Erase or turned, so that the caller can go on
        // painting.
        mask.SetMode(SpriteMask::Mode::Paint);
        mask.ResetTransform();
        return true;
    }
    return false;
}

int SpritePainter::SideFor(float pixels) {
    constexpr int kMinSide = 4;
    constexpr int kMaxSide = 1024;
    // The negated test also catches NaN, for which a plain > is false.
    if (!(pixels > 0.0f)) return kMinSide;
    // Limiting before the cast keeps infinity and huge values out of the int conversion, which
    // would be undefined for them.
    const int wanted = static_cast<int>(std::ceil(std::min(pixels, static_cast<float>(kMaxSide))));
    const int side = std::max(wanted, kMinSide);
    // The step is 1/32 of the largest power of two not above side, at least 1. A size of 150 has
    // 128 and so step 4, and becomes 152; below 64 whole pixels are kept.
    const int step =
        std::max(1, static_cast<int>(std::bit_floor(static_cast<unsigned>(side))) / 32);
    return std::min(kMaxSide, (side + step - 1) / step * step);
}

}  // namespace brickyard

/*
 * Rasterises simple shapes into a square grid of coverage values with soft edges. Each shape
 * method hands Fill a bounding box and a signed distance function, negative inside. Fill maps
 * pixel centres back into shape space, turns distance into coverage and lets Cover blend it in.
 * Shapes use a -1 to 1 space with y up, while pixels run with y down. The transform and mode in
 * force when a shape is drawn apply to it, so both must be set beforehand.
 */
#include "frontend/sdl/SpriteMask.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brickyard {
namespace {

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float lengthSquared = Dot(ab, ab);
    // Clamping keeps the nearest point on the segment; when both ends coincide, t is 0 and the
    // distance is to that point.
    const float t =
        lengthSquared > 0.0f ? std::clamp(Dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).Magnitude();
}

// Signed distance to a simple polygon: nearest edge, negative inside (crossing parity).
float PolygonDistance(Vec2 p, const std::vector<Vec2>& v) {
    // Distances stay squared until the end, so one square root is enough. The list must not be
    // empty, which Polygon ensures.
    float best = Dot(p - v[0], p - v[0]);
    float sign = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i];
        const Vec2 w = p - v[i];
        // The small floor keeps repeated points, whose edge has no length, from dividing by zero.
        const float t = std::clamp(Dot(w, e) / std::max(Dot(e, e), 1e-12f), 0.0f, 1.0f);
        const Vec2 b = w - e * t;
        best = std::min(best, Dot(b, b));
        const bool c0 = p.y >= v[i].y;
        const bool c1 = p.y < v[j].y;
        const bool c2 = e.x * w.y > e.y * w.x;
        // Each edge crossed by a horizontal line on one side of p flips the sign, whichever way
        // the points wind. Pairing >= with < counts a shared corner once and ignores level edges.
        if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) sign = -sign;
    }
    return sign * std::sqrt(best);
}

float Radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

Vec2 Polar(float radius, float radians) {
    return {radius * std::cos(radians), radius * std::sin(radians)};
}

}  // namespace

// A size of at least 1 keeps the pixel mapping from dividing by zero.
SpriteMask::SpriteMask(int size)
    : size_(std::max(size, 1)),
      coverage_(static_cast<std::size_t>(size_) * static_cast<std::size_t>(size_), 0.0f) {}

std::uint8_t SpriteMask::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= size_ || y >= size_) return 0;
    const float c = coverage_[static_cast<std::size_t>(y) * static_cast<std::size_t>(size_) +
                              static_cast<std::size_t>(x)];
    // Rounds to the nearest byte: coverage 0.5 becomes 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

std::vector<std::uint8_t> SpriteMask::Bytes() const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(coverage_.size());
    for (int y = 0; y < size_; ++y) {
        for (int x = 0; x < size_; ++x) bytes.push_back(At(x, y));
    }
    return bytes;
}

bool SpriteMask::Empty() const {
    // The threshold matches the rounding in At: anything lower would come out as byte 0.
    return std::none_of(coverage_.begin(), coverage_.end(),
                        [](float c) { return c >= 0.5f / 255.0f; });
}

void SpriteMask::SetTransform(float degrees, float scale, Vec2 offset) {
    cos_ = std::cos(Radians(degrees));
    sin_ = std::sin(Radians(degrees));
    // A scale that is not positive falls back to 1, because PixelToShape divides by it.
    scale_ = scale > 0.0f ? scale : 1.0f;
    offset_ = offset;
}

Vec2 SpriteMask::ShapeToPixel(Vec2 shape) const {
    // Rotation comes first, then scale, then offset, so the offset is in unrotated -1 to 1 units.
    // With no transform and size 64, (0, 0) lands at pixel (32, 32) and (1, 1) at (64, 0).
    const Vec2 unit =
        Vec2{cos_ * shape.x - sin_ * shape.y, sin_ * shape.x + cos_ * shape.y} * scale_ + offset_;
    const float half = static_cast<float>(size_) * 0.5f;
    return {(unit.x + 1.0f) * half, (1.0f - unit.y) * half};
}

Vec2 SpriteMask::PixelToShape(Vec2 pixel) const {
    const float half = static_cast<float>(size_) * 0.5f;
    // Undoes ShapeToPixel in reverse order, ending with the opposite rotation; the two must change
    // together.
    const Vec2 unit = (Vec2{pixel.x / half - 1.0f, 1.0f - pixel.y / half} - offset_) / scale_;
    return {cos_ * unit.x + sin_ * unit.y, -sin_ * unit.x + cos_ * unit.y};
}

void SpriteMask::Cover(int index, float coverage) {
    float& c = coverage_[static_cast<std::size_t>(index)];
    // Painting covers a share of what is still open, so 0.5 over 0.5 gives 0.75; the other mode
    // removes a share, leaving 0.25. Both stay within 0 to 1.
    c = mode_ == Mode::Paint ? c + coverage * (1.0f - c) : c * (1.0f - coverage);
}

template <typename Distance>
void SpriteMask::Fill(Bounds shapeBounds, Distance distance) {
    // Pixel box of the shape's box after the transform, one pixel wider for the soft edge.
    float minX = static_cast<float>(size_), minY = minX, maxX = 0.0f, maxY = 0.0f;
    // All four corners are needed, since after a rotation any of them can be the outermost.
    for (Vec2 corner :
         {shapeBounds.min, shapeBounds.max, Vec2{shapeBounds.min.x, shapeBounds.max.y},
          Vec2{shapeBounds.max.x, shapeBounds.min.y}}) {
        const Vec2 p = ShapeToPixel(corner);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)) - 1);
    const int x1 = std::min(size_ - 1, static_cast<int>(std::ceil(maxX)) + 1);
    const int y1 = std::min(size_ - 1, static_cast<int>(std::ceil(maxY)) + 1);
    // Rotation and even scaling keep distances in proportion, so one factor converts them to
    // pixels: 32 for size 64 at scale 1.
    const float pixelsPerShapeUnit = static_cast<float>(size_) * 0.5f * scale_;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const Vec2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float d = distance(PixelToShape(centre)) * pixelsPerShapeUnit;
            // A pixel centred on the edge gets 0.5; half a pixel further in gives 1, half a pixel
            // out gives 0.
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage > 0.0f) Cover(y * size_ + x, coverage);
        }
    }
}

void SpriteMask::Circle(Vec2 centre, float radius) {
    const Vec2 r{radius, radius};
    Fill({centre - r, centre + r}, [=](Vec2 p) { return (p - centre).Magnitude() - radius; });
}

void SpriteMask::Ring(Vec2 centre, float radius, float thickness) {
    // The radius runs along the middle of the band: radius 0.5 with thickness 0.2 covers 0.4 to
    // 0.6.
    const float outer = radius + thickness * 0.5f;
    const Vec2 r{outer, outer};
    Fill({centre - r, centre + r},
         [=](Vec2 p) { return std::abs((p - centre).Magnitude() - radius) - thickness * 0.5f; });
}

void SpriteMask::Arc(Vec2 centre, float radius, float fromDegrees, float toDegrees,
                     float thickness) {
    const float from = Radians(fromDegrees);
    // An end before the start gives a sweep of 0, which leaves only a round dot; more than a full
    // turn is cut to one.
    const float sweep =
        std::clamp(Radians(toDegrees) - from, 0.0f, 2.0f * std::numbers::pi_v<float>);
    const Vec2 start = centre + Polar(radius, from);
    const Vec2 end = centre + Polar(radius, from + sweep);
    const float outer = radius + thickness * 0.5f;
    const Vec2 r{outer, outer};
    Fill({centre - r, centre + r}, [=](Vec2 p) {
        const Vec2 d = p - centre;
        float angle = std::atan2(d.y, d.x) - from;
        // Wraps the angle into one turn from the start: -90 degrees becomes 270, so it compares
        // correctly with the sweep.
        angle -= 2.0f * std::numbers::pi_v<float> *
                 std::floor(angle / (2.0f * std::numbers::pi_v<float>));
        // Beyond the sweep the nearer end point counts, which gives the arc round ends.
        const float toCurve = angle <= sweep
                                  ? std::abs(d.Magnitude() - radius)
                                  : std::min((p - start).Magnitude(), (p - end).Magnitude());
        return toCurve - thickness * 0.5f;
    });
}

void SpriteMask::Line(Vec2 a, Vec2 b, float thickness) {
    const float half = thickness * 0.5f;
    const Vec2 lo{std::min(a.x, b.x) - half, std::min(a.y, b.y) - half};
    const Vec2 hi{std::max(a.x, b.x) + half, std::max(a.y, b.y) + half};
    // Distance to the segment less half the thickness gives round ends, and a dot when a equals b.
    Fill({lo, hi}, [=](Vec2 p) { return SegmentDistance(p, a, b) - half; });
}

void SpriteMask::Polygon(const std::vector<Vec2>& points, float rounding) {
    if (points.size() < 3) return;
    Vec2 lo = points[0], hi = points[0];
    for (Vec2 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const Vec2 grow{rounding, rounding};
    // Subtracting the rounding pushes the outline outwards and rounds its outer corners, so the
    // box grows by the same amount.
    Fill({lo - grow, hi + grow}, [&](Vec2 p) { return PolygonDistance(p, points) - rounding; });
}

void SpriteMask::Box(Vec2 centre, Vec2 halfSize, float cornerRadius) {
    // The half size must not be negative, as std::clamp needs an upper limit no lower than 0.
    const float radius = std::clamp(cornerRadius, 0.0f, std::min(halfSize.x, halfSize.y));
    Fill({centre - halfSize, centre + halfSize}, [=](Vec2 p) {
        // Measures from an inner box shrunk by the radius, then takes the radius off again. With
        // half size (0.5, 0.3) and radius 0.1, the point 0.5 right of the centre gives q (0.1,
        // -0.2) and distance 0, right on the edge.
        const Vec2 q{std::abs(p.x - centre.x) - halfSize.x + radius,
                     std::abs(p.y - centre.y) - halfSize.y + radius};
        const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return outside.Magnitude() + std::min(std::max(q.x, q.y), 0.0f) - radius;
    });
}

}  // namespace brickyard

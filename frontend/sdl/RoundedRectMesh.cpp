#include "frontend/sdl/RoundedRectMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brickyard {
namespace {

constexpr float kFringe = 0.5f;  // half the soft edge, inside and outside the true edge

int SegmentsFor(float radius) {
    return std::clamp(static_cast<int>(std::ceil(std::sqrt(radius) * 2.0f)), 1, 24);
}

// Shrinks a side thinner than a pixel to one pixel and returns how much of it to show.
float ThinSide(float& half) {
    if (half * 2.0f >= 1.0f) return 1.0f;
    const float shown = std::max(half * 2.0f, 0.0f);
    half = 0.5f;
    return shown;
}

}  // namespace

void RoundedRectMesh::Build(Vec2 centre, Vec2 size, float cornerRadius, float degrees,
                            SDL_Color color) {
    Vec2 half{std::abs(size.x) * 0.5f, std::abs(size.y) * 0.5f};
    const float shown = ThinSide(half.x) * ThinSide(half.y);
    color.a = static_cast<Uint8>(std::lround(color.a * shown));
    const float radius = std::clamp(cornerRadius, kFringe, std::min(half.x, half.y));
    const int segments = SegmentsFor(radius);

    const float turn = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(turn), s = std::sin(turn);
    // Counter-clockwise on screen is clockwise in y-down pixel coordinates.
    auto place = [&](Vec2 local) {
        return SDL_FPoint{centre.x + local.x * c + local.y * s,
                          centre.y - local.x * s + local.y * c};
    };

    // The centre, then the inner ring in full colour, then the outer ring faded out.
    const SDL_Color clear{color.r, color.g, color.b, 0};
    const int ring = 4 * (segments + 1);
    vertices.resize(static_cast<std::size_t>(1 + 2 * ring));
    vertices[0] = {place({0, 0}), color, {0, 0}};
    const Vec2 corners[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    std::size_t inner = 1, outer = 1 + static_cast<std::size_t>(ring);
    for (int k = 0; k < 4; ++k) {
        const Vec2 arcCentre{corners[k].x * (half.x - radius), corners[k].y * (half.y - radius)};
        for (int i = 0; i <= segments; ++i) {
            const float angle =
                std::numbers::pi_v<float> * 0.5f *
                (static_cast<float>(k) + static_cast<float>(i) / static_cast<float>(segments));
            const Vec2 direction{std::cos(angle), std::sin(angle)};
            vertices[inner++] = {place(arcCentre + direction * (radius - kFringe)), color, {0, 0}};
            vertices[outer++] = {place(arcCentre + direction * (radius + kFringe)), clear, {0, 0}};
        }
    }
    indices.clear();
    for (int i = 0; i < ring; ++i) {
        const int in = 1 + i, inNext = 1 + (i + 1) % ring;
        const int edge = 1 + ring + i, edgeNext = 1 + ring + (i + 1) % ring;
        indices.insert(indices.end(), {0, in, inNext, in, edge, edgeNext, in, edgeNext, inNext});
    }
}

}  // namespace brickyard

#pragma once

#include <cstdint>
#include <vector>

#include "frontend/sdl/LruCache.h"
#include "frontend/sdl/SdlPtr.h"

namespace brickyard {

// Quarter discs for the corners of rounded rectangles, one small texture per whole-pixel
// radius. An upright rounded rectangle is then four tinted copies of one corner and three
// filled rectangles, which every SDL renderer (the software one above all) draws far
// faster than a fan of soft-edged triangles per rectangle.
class CornerTextures {
public:
    // The renderer is borrowed and must outlive this object.
    explicit CornerTextures(SDL_Renderer* renderer);

    // Which corner of a rectangle.
    enum class Quarter { TopLeft, TopRight, BottomLeft, BottomRight };

    // One corner of a disc of `radius` pixels: white, its coverage in alpha, the disc's
    // centre at the texture's inner corner. Each quarter is a texture of its own, so a
    // corner is a plain copy (a flipped copy costs the software renderer a temporary
    // surface each time). Null (logged) when it cannot be made; radii are clamped to
    // 1 .. kMaxRadius.
    SDL_Texture* Get(int radius, Quarter quarter = Quarter::TopLeft);
    void Clear() { cache_.Clear(); }

    // Coverage (0 to 255) of each pixel of a corner, rows top first, 4 x 4 samples a pixel.
    static std::vector<std::uint8_t> Coverage(int radius);

    static constexpr int kMaxRadius = 512;

private:
    SDL_Renderer* renderer_;
    // Keyed by radius * 4 + quarter.
    LruCache<int, TexturePtr> cache_;
};

}  // namespace brickyard

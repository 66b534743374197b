/*
 * Rasterises anti-aliased quarter discs on the CPU and hands them out as small white SDL textures.
 * Get looks in the LRU cache first; on a miss it takes the top-left corner's alpha from Coverage,
 * mirrors it for the requested quarter, uploads it and caches the result. The cache keeps
 * ownership, so a returned pointer lasts only until its entry is evicted or Clear is called.
 */
#include "frontend/sdl/CornerTextures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Log.h"

namespace brickyard {
namespace {

// Radii an animation walks through (a brick landing, a panel growing) stay cached.
constexpr std::size_t kCapacity = 4 * 128;
constexpr int kSamples = 4;

}  // namespace

CornerTextures::CornerTextures(SDL_Renderer* renderer) : renderer_(renderer), cache_(kCapacity) {}

std::vector<std::uint8_t> CornerTextures::Coverage(int radius) {
    radius = std::clamp(radius, 1, kMaxRadius);
    const double r = radius;
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(radius) * static_cast<std::size_t>(radius));
    for (int y = 0; y < radius; ++y) {
        for (int x = 0; x < radius; ++x) {
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Distance from the sample's centre to the disc's centre at (r, r); with 4
                    // samples a side, the first sits 0.125 into the pixel.
                    const double dx = r - (x + (sx + 0.5) / kSamples);
                    const double dy = r - (y + (sy + 0.5) / kSamples);
                    inside += dx * dx + dy * dy <= r * r ? 1 : 0;
                }
            }
            // Adding half the sample count rounds to nearest: 8 of 16 samples inside give (2040 +
            // 8) / 16 = 128.
            alpha[static_cast<std::size_t>(y * radius + x)] =
                static_cast<std::uint8_t>((inside * 255 + kSamples * kSamples / 2) / (kSamples * kSamples));
        }
    }
    return alpha;
}

SDL_Texture* CornerTextures::Get(int radius, Quarter quarter) {
    radius = std::clamp(radius, 1, kMaxRadius);
    // The quarter is 0 to 3, so keys never collide: radius 10 with BottomLeft gives 42. Clamping
    // first lets out-of-range radii share an entry.
    const int key = radius * 4 + static_cast<int>(quarter);
    if (auto* cached = cache_.Find(key)) return cached->get();
    TexturePtr texture(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, radius, radius));
    if (!texture) {
        Log::Error(std::string("cannot create a corner texture: ") + SDL_GetError());
        // Nothing is cached on failure, so the next call tries again.
        return nullptr;
    }
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(radius) * static_cast<std::size_t>(radius) * 4);
    const std::vector<std::uint8_t> coverage = Coverage(radius);
    const bool right = quarter == Quarter::TopRight || quarter == Quarter::BottomRight;
    const bool bottom = quarter == Quarter::BottomLeft || quarter == Quarter::BottomRight;
    for (int y = 0; y < radius; ++y) {
        for (int x = 0; x < radius; ++x) {
            // Mirrors by reading backwards: at radius 10, column 0 of a right-hand quarter takes
            // column 9.
            const int fromX = right ? radius - 1 - x : x;
            const int fromY = bottom ? radius - 1 - y : y;
            const std::uint8_t a = coverage[static_cast<std::size_t>(fromY) * static_cast<std::size_t>(radius) +
                                            static_cast<std::size_t>(fromX)];
            rgba.insert(rgba.end(), {255, 255, 255, a});
        }
    }
    SDL_UpdateTexture(texture.get(), nullptr, rgba.data(), radius * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    // Drawn one texel per pixel; nearest keeps the edge exactly as rasterised.
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeNearest);
    return cache_.Insert(key, std::move(texture)).get();
}

}  // namespace brickyard

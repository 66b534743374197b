/*
 * Turns sprite names into white textures with coverage in alpha. Get rounds the size to a mask
 * side and looks up name and side in the cache; on a miss it paints a mask, uploads it and stores
 * the texture. The cache owns each texture that Get returns.
 */
#include "frontend/sdl/SpriteTextures.h"

#include "frontend/sdl/SpritePainter.h"
#include "platform/Log.h"

namespace brickyard {
namespace {

constexpr std::size_t kCapacity = 256;

}  // namespace

SpriteTextures::SpriteTextures(SDL_Renderer* renderer) : renderer_(renderer), cache_(kCapacity) {}

int SpriteTextures::SideFor(float pixels) {
    return SpritePainter::SideFor(pixels);
}

std::optional<SpriteMask> SpriteTextures::Rasterize(const std::string& name, int side) {
    SpriteMask mask(side);
    if (!SpritePainter::Paint(name, mask)) return std::nullopt;
    return mask;
}

SDL_Texture* SpriteTextures::Get(const std::string& name, float pixels) {
    const auto key = std::pair{name, SideFor(pixels)};
    if (auto* cached = cache_.Find(key)) return cached->get();
    const auto mask = Rasterize(name, key.second);
    if (!mask) {
        // insert reports true only for a new name, so the lookup fails each time but is logged
        // once.
        if (reported_.insert(name).second) Log::Error("unknown sprite \"" + name + "\"");
        return nullptr;
    }
    // A texture that SDL could not make is stored as null too, so it is not tried again while the
    // entry lasts.
    return cache_.Insert(key, MakeTexture(*mask)).get();
}

TexturePtr SpriteTextures::MakeTexture(const SpriteMask& mask) const {
    const int side = mask.Size();
    TexturePtr texture(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, side, side));
    if (!texture) {
        Log::Error(std::string("cannot create a sprite texture: ") + SDL_GetError());
        return texture;
    }
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4);
    for (std::uint8_t alpha : mask.Bytes()) rgba.insert(rgba.end(), {255, 255, 255, alpha});
    SDL_UpdateTexture(texture.get(), nullptr, rgba.data(), side * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

}  // namespace brickyard

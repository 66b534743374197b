#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>

#include "frontend/sdl/LruCache.h"
#include "frontend/sdl/SdlPtr.h"
#include "frontend/sdl/SpriteMask.h"

namespace brickyard {

// The sprites of one SDL renderer as white textures with coverage in alpha, painted at
// about the pixel size they are shown at so they stay sharp when large and smooth when small.
class SpriteTextures {
public:
    explicit SpriteTextures(SDL_Renderer* renderer);

    // The texture for a sprite shown `pixels` across; nullptr for a name the catalogue
    // does not have (logged once per name) or when SDL cannot make the texture.
    SDL_Texture* Get(const std::string& name, float pixels);
    // Forgets every texture (after the render device was reset).
    void Clear() { cache_.Clear(); }

    // The mask side used for a sprite shown `pixels` across: exact for small sizes,
    // rounded up to within about 3 % above that, so animations reuse textures.
    static int SideFor(float pixels);
    // The painted mask, or nullopt for an unknown name.
    static std::optional<SpriteMask> Rasterize(const std::string& name, int side);

private:
    TexturePtr MakeTexture(const SpriteMask& mask) const;

    SDL_Renderer* renderer_;
    LruCache<std::pair<std::string, int>, TexturePtr> cache_;
    std::set<std::string> reported_;
};

}  // namespace brickyard

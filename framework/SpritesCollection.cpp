/*
 * Answers picture lookups by index and fills the list from the collection's named resource.
 */
#include "framework/SpritesCollection.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SpriteCatalog.h"

namespace brickyard {

const std::string& SpritesCollection::Sprite(std::int32_t index) const {
    // Static because the caller gets a reference, which has to outlive this call.
    static const std::string none;
    if (sprites.empty()) return none;
    const auto last = static_cast<std::int32_t>(sprites.size()) - 1;
    return sprites[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

bool SpritesCollection::Load() {
    SpritesCollection loaded;
    // Read into a separate object: a failed load leaves the present pictures, and `name` stays
    // untouched.
    if (!Resources::Load(name, loaded)) return false;
    for (const auto& sprite : loaded.sprites) {
        if (!SpriteCatalog::Contains(sprite)) {
            Log::Error("SpritesCollection '" + name + "': unknown sprite '" + sprite + "'");
        }
    }
    sprites = std::move(loaded.sprites);
    return true;
}

}  // namespace brickyard

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brickyard {

// An authored list of pictures (sprite names of the SpriteCatalog), e.g.
// assets/Sprites/Pictures.json. Themes that draw numbers as pictures refer to one by its
// asset name.
struct SpritesCollection {
    // The asset name; the only member a theme stores.
    std::string name;
    std::vector<std::string> sprites;

    // The picture for an index, clamped into the list; empty for an empty list.
    const std::string& Sprite(std::int32_t index) const;

    // Loads the collection named `name`; false with a logged error when it cannot be
    // loaded. Unknown sprite names are logged and kept (they draw nothing).
    bool Load();

    template <class V>
    void Visit(V& v) {
        v("sprites", sprites);
    }
};

}  // namespace brickyard

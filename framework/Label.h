#pragma once

#include "framework/LabelType.h"
#include "framework/SpritesCollection.h"

namespace brickyard {

// How a theme draws numbers on bricks: as text, or as the pictures of a collection
// (authored by the collection's asset name, loaded with the theme).
struct Label {
    LabelType labelType = LabelType::Text;
    SpritesCollection collection;

    template <class V>
    void Visit(V& v) {
        v("labelType", labelType);
        v("collection", collection.name);
    }
};

}  // namespace brickyard

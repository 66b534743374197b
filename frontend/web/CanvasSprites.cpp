/*
 * Turns a sprite name and a wanted size into the integer id under which the page holds that
 * picture. Sizes go through SideFor first, so requests that round to the same side share one
 * cached picture. The pixels are handed over as a view of the heap that lasts only while the bytes
 * live in Get.
 */
#include "frontend/web/CanvasSprites.h"

#include <emscripten.h>

#include "frontend/sdl/SpritePainter.h"
#include "platform/Log.h"

// clang-format off
EM_JS(void, brickyard_canvas_add_sprite, (int id, int side, const unsigned char* coverage), {
    Module.page.addSprite(id, side, HEAPU8.subarray(coverage, coverage + side * side));
});
// clang-format on

namespace brickyard {
int CanvasSprites::Get(const std::string& name, float pixels) {
    const auto key = std::pair{name, SpritePainter::SideFor(pixels)};
    if (const auto found = ids_.find(key); found != ids_.end()) return found->second;
    SpriteMask mask(key.second);
    if (!SpritePainter::Paint(name, mask)) {
        if (reported_.insert(name).second) Log::Error("unknown sprite \"" + name + "\"");
        // Caching the failure keeps later requests for this name and side from painting again.
        ids_[key] = -1;
        return -1;
    }
    const int id = next_++;
    const auto bytes = mask.Bytes();
    brickyard_canvas_add_sprite(id, key.second, bytes.data());
    ids_[key] = id;
    return id;
}

}  // namespace brickyard

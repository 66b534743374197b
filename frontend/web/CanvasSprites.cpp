#include "frontend/web/CanvasSprites.h"

#include <emscripten.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "frontend/sdl/SpritePainter.h"
#include "platform/Log.h"

// clang-format off
EM_JS(void, brickyard_canvas_add_sprite, (int id, int side, const unsigned char* coverage), {
    Module.page.addSprite(id, side, HEAPU8.subarray(coverage, coverage + side * side));
});
// clang-format on

namespace brickyard {
namespace {

constexpr int kMinSide = 4;
constexpr int kMaxSide = 1024;

}  // namespace

int CanvasSprites::SideFor(float pixels) {
    if (!(pixels > 0.0f)) return kMinSide;
    const int wanted = static_cast<int>(std::ceil(std::min(pixels, static_cast<float>(kMaxSide))));
    const int side = std::max(wanted, kMinSide);
    const int step = std::max(1, static_cast<int>(std::bit_floor(static_cast<unsigned>(side))) / 32);
    return std::min(kMaxSide, (side + step - 1) / step * step);
}

int CanvasSprites::Get(const std::string& name, float pixels) {
    const auto key = std::pair{name, SideFor(pixels)};
    if (const auto found = ids_.find(key); found != ids_.end()) return found->second;
    SpriteMask mask(key.second);
    if (!SpritePainter::Paint(name, mask)) {
        if (reported_.insert(name).second) Log::Error("unknown sprite \"" + name + "\"");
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

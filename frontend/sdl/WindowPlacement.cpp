/*
 * Works out window rectangles with integer arithmetic alone, leaving the display queries to the
 * caller. Both public functions take the frame off a usable area first, so the later sums concern
 * only the window's inside. Fit builds a centred rectangle from scratch, while Restore chooses a
 * display by overlap, then shrinks the saved rectangle and moves it.
 */
#include "frontend/sdl/WindowPlacement.h"

#include <algorithm>
#include <cstdint>

namespace brickyard {
namespace {

// The usable area less the frame: what the inside may take.
WindowArea Inside(const WindowArea& usable, const WindowBorders& borders) {
    return {usable.x + borders.left, usable.y + borders.top,
            std::max(usable.width - borders.left - borders.right, 0),
            std::max(usable.height - borders.top - borders.bottom, 0)};
}

std::int64_t Overlap(const WindowArea& a, const WindowArea& b) {
    // Summed in 64 bits, since a saved position near the limit of int plus its width would
    // overflow.
    const std::int64_t w =
        std::min<std::int64_t>(std::int64_t{a.x} + a.width, std::int64_t{b.x} + b.width) -
        std::max(a.x, b.x);
    const std::int64_t h =
        std::min<std::int64_t>(std::int64_t{a.y} + a.height, std::int64_t{b.y} + b.height) -
        std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

WindowArea WindowPlacement::Fit(const WindowArea& usable, const WindowBorders& borders) {
    const WindowArea room = Inside(usable, borders);
    // Whole steps of 9 x 16 keep the picture's proportions exact.
    const int step = std::min(room.width / 9, room.height / 16);
    // A room of 1920 x 1040 allows 213 and 65 steps, so the inside becomes 585 x 1040.
    const int width = std::max(step, 1) * 9, height = std::max(step, 1) * 16;
    return {room.x + (room.width - width) / 2, room.y + (room.height - height) / 2, width, height};
}

std::optional<WindowArea> WindowPlacement::Restore(const WindowArea& saved,
                                                   const std::vector<WindowArea>& displays,
                                                   const WindowBorders& borders) {
    if (saved.width < kMinWidth || saved.height < kMinHeight) return std::nullopt;
    const WindowArea* best = nullptr;
    std::int64_t most = 0;
    for (const WindowArea& display : displays) {
        // Strictly more, so a tie keeps the earlier display and zero overlap selects none.
        if (const std::int64_t o = Overlap(saved, display); o > most) {
            most = o;
            best = &display;
        }
    }
    if (!best) return std::nullopt;
    const WindowArea room = Inside(*best, borders);
    if (room.width < kMinWidth || room.height < kMinHeight) return std::nullopt;
    WindowArea kept = saved;
    // Shrinking comes before moving: std::clamp needs an upper bound that is not below the lower
    // one.
    kept.width = std::min(kept.width, room.width);
    kept.height = std::min(kept.height, room.height);
    kept.x = std::clamp(kept.x, room.x, room.x + room.width - kept.width);
    kept.y = std::clamp(kept.y, room.y, room.y + room.height - kept.height);
    return kept;
}

}  // namespace brickyard

#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "frontend/sdl/SdlPtr.h"
#include "platform/DrawList.h"

namespace brickyard {

// What did not change in the frame, kept as one texture of the whole output. A frame
// mostly repeats the one before it: the background, the board and its cells, the bricks
// that stand still, the dimmed board under a panel. The layer holds a frame's commands
// but those that were changing (a brick blinking or walking) and whatever is drawn later
// over them; each later frame that differs from that frame only in those commands copies
// the layer and draws just them on top, in order. Nothing drawn later in the list covers
// them, so the frame looks exactly as drawn whole.
class LayerCache {
public:
    // Draws the background and then every command of the list that `drawn` accepts (by
    // index), in order, onto the current target.
    using DrawLayer = std::function<void(const std::vector<bool>& drawn)>;
    // The output pixels a command may paint (an empty rectangle for none).
    using Bounds = std::function<SDL_Rect(const DrawCommand&)>;

    // The renderer is borrowed and must outlive this object.
    explicit LayerCache(SDL_Renderer* renderer);

    // Brings the layer up to date for this frame and copies it onto the output. Gives,
    // per command of the list, whether the caller must still draw it over the layer; an
    // empty answer when there is no layer (the caller draws the whole frame).
    std::vector<bool> Draw(const DrawList& list, int width, int height, const Bounds& bounds,
                           const DrawLayer& draw);
    // Forgets the layer, as after the render device was reset.
    void Clear();

    // More commands than this share of a frame changing at once (a panel sliding, the
    // carousel flipping) are drawn whole: a layer would not pay for itself.
    static constexpr double kMaxShareOnTop = 0.5;

private:
    // The commands that differ from `held` (all of them when the sizes differ), with
    // every later command drawn over one of them, and so on.
    static std::vector<bool> OnTop(const std::vector<DrawCommand>& commands,
                                   const std::vector<DrawCommand>& held, const Bounds& bounds);
    // Whether the frame can be drawn as the layer plus `onTop`.
    bool Fits(const DrawList& list, const Bounds& bounds) const;
    bool Rebuild(const DrawList& list, std::vector<bool> onTop, int width, int height,
                 const DrawLayer& draw);

    SDL_Renderer* renderer_;
    TexturePtr texture_;
    int width_ = 0;
    int height_ = 0;
    Color background_;
    // The frame the layer was drawn from, and which of its commands it left out.
    std::vector<DrawCommand> held_;
    std::vector<bool> onTop_;
    // The whole previous frame, to tell what is changing now.
    std::vector<DrawCommand> previous_;
};

}  // namespace brickyard

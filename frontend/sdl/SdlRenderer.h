#pragma once

#include "frontend/sdl/CornerTextures.h"
#include "frontend/sdl/LayerCache.h"
#include "frontend/sdl/Letterbox.h"
#include "frontend/sdl/RoundedRectMesh.h"
#include "frontend/sdl/SpriteTextures.h"
#include "frontend/sdl/TextTextures.h"
#include "platform/DrawList.h"

struct SDL_Renderer;

namespace brickyard {

// Draws a DrawList onto an SDL renderer: the logical screen letterboxed into the output,
// upright rounded rectangles as filled rectangles with cached corner textures (turned ones
// as soft-edged triangles), sprites and texts as tinted textures; what the frame shares
// with the frames before it is copied from a kept layer (LayerCache).
class SdlRenderer {
public:
    // The renderer is borrowed and must outlive this object. Throws std::runtime_error
    // when the fonts cannot be found.
    explicit SdlRenderer(SDL_Renderer* renderer);

    // Draws one whole frame (bars, background, every command) without presenting it.
    void Draw(const DrawList& list);
    // The mapping for the renderer's current output size; `pixelsPerPoint` is the
    // window's high-DPI factor (output pixels per window coordinate).
    Letterbox CurrentLetterbox(float pixelsPerPoint = 1.0f) const;
    // Forgets every texture, as after the render device was reset.
    void DropTextures();

    // The colour of the bars beside or above and below the logical screen.
    static constexpr Color kBarColor = {0.03f, 0.03f, 0.035f, 1.0f};

private:
    // The bars and the logical screen's background.
    void DrawBackground(const DrawList& list, const Letterbox& box);
    void DrawPrimitive(const DrawCommand& command, const Letterbox& box);
    void DrawRoundedRect(const DrawCommand& command, const Letterbox& box, Color color,
                         float radius);
    // An upright rectangle in whole pixels: three fills and four corners.
    void DrawUprightRoundedRect(SDL_Rect rect, int radius, SDL_Color color);
    void DrawSprite(const DrawCommand& command, const Letterbox& box);
    void DrawText(const DrawCommand& command, const Letterbox& box);
    void DrawTexture(SDL_Texture* texture, const DrawCommand& command, float x, float y,
                     float width, float height, Vec2 pivot);
    bool SetClip(const DrawCommand& command, const Letterbox& box);
    // The output pixels the command may paint, a little generously.
    SDL_Rect PixelBounds(const DrawCommand& command, const Letterbox& box);

    SDL_Renderer* renderer_;
    SpriteTextures sprites_;
    TextTextures texts_;
    CornerTextures corners_;
    RoundedRectMesh mesh_;  // refilled for every turned rectangle
    LayerCache layer_;      // the bottom of the frame that stayed the same
};

}  // namespace brickyard

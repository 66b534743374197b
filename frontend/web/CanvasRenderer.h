#pragma once

#include "frontend/sdl/Letterbox.h"
#include "frontend/web/CanvasSprites.h"
#include "platform/DrawList.h"
#include "platform/Vec2.h"

namespace brickyard {

// Draws a DrawList on the page's 2-D canvas, letterboxed to 9:16 in device pixels (so it
// stays sharp on high-density screens), and maps the page's pointer positions back to the
// logical screen.
class CanvasRenderer {
public:
    // The canvas's size in device pixels and the page's device pixel ratio.
    void Resize(int pixelWidth, int pixelHeight, float devicePixelRatio);
    // Draws only when the list differs from the last one drawn or the canvas changed.
    bool PresentIfChanged(const DrawList& list);
    void Draw(const DrawList& list);
    // A point in CSS pixels from the canvas's top-left corner, as the logical point under it.
    Vec2 ToLogical(Vec2 cssPoint) const { return box_.WindowToLogical(cssPoint); }

private:
    void DrawPrimitive(const DrawCommand& command);
    void DrawSprite(const DrawCommand& command, const PixelRect& clip);
    void DrawText(const DrawCommand& command, const PixelRect& clip);

    Letterbox box_{720, 1280};
    CanvasSprites sprites_;
    DrawList last_;
    bool stale_ = true;
};

}  // namespace brickyard

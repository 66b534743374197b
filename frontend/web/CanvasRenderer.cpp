/*
 * Draws a list of commands on the page's canvas through small JavaScript bridges. Resize sets the
 * letterbox and marks the picture stale; PresentIfChanged draws only if that mark is set or the
 * list differs from the last one. Draw wraps the commands between a begin and an end call.
 * DrawPrimitive drops what cannot show, works out the clip and converts logical units to pixels,
 * with sprites and texts handled by their own methods.
 */
#include "frontend/web/CanvasRenderer.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

// clang-format off
EM_JS(void, brickyard_canvas_begin, (float r, float g, float b, float a, float x, float y, float w, float h), {
    Module.page.begin(r, g, b, a, x, y, w, h);
});
EM_JS(void, brickyard_canvas_rect, (float cx, float cy, float w, float h, float rotation, float r, float g, float b, float a, float radius, float clipX, float clipY, float clipW, float clipH), {
    Module.page.rect(cx, cy, w, h, rotation, r, g, b, a, radius, clipX, clipY, clipW, clipH);
});
EM_JS(void, brickyard_canvas_sprite, (int id, float cx, float cy, float w, float h, float rotation, float r, float g, float b, float a, float clipX, float clipY, float clipW, float clipH), {
    Module.page.sprite(id, cx, cy, w, h, rotation, r, g, b, a, clipX, clipY, clipW, clipH);
});
// The text arrives as an address in the program's memory; UTF8ToString copies it into a JavaScript
// string during the call.
EM_JS(void, brickyard_canvas_text, (const char* text, float cx, float cy, float halfWidth, int pixelSize, int align, int bold, float rotation, float r, float g, float b, float a, float clipX, float clipY, float clipW, float clipH), {
    Module.page.text(UTF8ToString(text), cx, cy, halfWidth, pixelSize, align, bold, rotation, r, g, b, a, clipX, clipY, clipW, clipH);
});
EM_JS(void, brickyard_canvas_end, (), {
    Module.page.end();
});
// clang-format on

namespace brickyard {
namespace {

// The font size and the corner radius are left out, as only texts and rectangles use them and
// check them there.
bool Finite(const DrawCommand& c) {
    return std::isfinite(c.center.x) && std::isfinite(c.center.y) && std::isfinite(c.size.x) &&
           std::isfinite(c.size.y) && std::isfinite(c.rotation) && std::isfinite(c.color.r) &&
           std::isfinite(c.color.g) && std::isfinite(c.color.b) && std::isfinite(c.color.a);
}

float Unit(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// Fixed numbers for the page, so the order of the enumerators does not matter to it.
int AlignCode(TextAlign align) {
    switch (align) {
        case TextAlign::Left:
            return -1;
        case TextAlign::Right:
            return 1;
        case TextAlign::Center:
            break;
    }
    return 0;
}

}  // namespace

void CanvasRenderer::Resize(int pixelWidth, int pixelHeight, float devicePixelRatio) {
    box_ = Letterbox(pixelWidth, pixelHeight, devicePixelRatio);
    // An unchanged list must still be drawn again, because its pixel positions depend on the new
    // letterbox.
    stale_ = true;
}

bool CanvasRenderer::PresentIfChanged(const DrawList& list) {
    if (!stale_ && list == last_) return false;
    Draw(list);
    last_ = list;
    stale_ = false;
    return true;
}

void CanvasRenderer::Draw(const DrawList& list) {
    const PixelRect view = box_.Viewport();
    const Color& bg = list.background;
    brickyard_canvas_begin(Unit(bg.r), Unit(bg.g), Unit(bg.b), Unit(bg.a), view.x, view.y,
                           view.width, view.height);
    // With an empty letterbox the background is still passed on and the frame closed, but no
    // command runs.
    if (!box_.Empty()) {
        for (const auto& command : list.commands) DrawPrimitive(command);
    }
    brickyard_canvas_end();
}

void CanvasRenderer::DrawPrimitive(const DrawCommand& command) {
    if (!Finite(command) || command.color.a <= 0.0f) return;
    // Nothing spills into the bars: every command is clipped to the logical screen.
    std::optional<PixelRect> clip = box_.Viewport();
    // A command's own clip is given in logical units and can only shrink the area; without any
    // overlap the command is dropped.
    if (command.clip) clip = Intersect(*clip, box_.ToPixelRect(*command.clip));
    if (!clip) return;
    const Vec2 centre = box_.ToPixel(command.center);
    const float scale = box_.Scale();
    const Color c = command.color;
    switch (command.kind) {
        case DrawCommand::Kind::RoundedRect:
            // Sizes lose their sign, so a negative width draws like a positive one, and a radius
            // that is not finite becomes 0 instead of dropping the rectangle.
            brickyard_canvas_rect(
                centre.x, centre.y, std::abs(command.size.x) * scale,
                std::abs(command.size.y) * scale, command.rotation, Unit(c.r), Unit(c.g), Unit(c.b),
                Unit(c.a),
                std::isfinite(command.cornerRadius) ? command.cornerRadius * scale : 0.0f, clip->x,
                clip->y, clip->width, clip->height);
            break;
        case DrawCommand::Kind::Sprite:
            DrawSprite(command, *clip);
            break;
        case DrawCommand::Kind::Text:
            DrawText(command, *clip);
            break;
    }
}

void CanvasRenderer::DrawSprite(const DrawCommand& command, const PixelRect& clip) {
    const float scale = box_.Scale();
    const Vec2 size{std::abs(command.size.x) * scale, std::abs(command.size.y) * scale};
    const Vec2 centre = box_.ToPixel(command.center);
    const Color c = command.color;
    // The longer side picks the resolution: a sprite of 40 by 100 pixels asks for one made for
    // 100.
    const int id = sprites_.Get(command.sprite, std::max(size.x, size.y));
    if (id < 0) {
        // A visible stand-in, so a wrong name shows up on screen and not only in the log.
        const float side = std::min(size.x, size.y);
        brickyard_canvas_rect(centre.x, centre.y, side, side, command.rotation, 1.0f, 0.0f, 1.0f,
                              Unit(c.a), 0.0f, clip.x, clip.y, clip.width, clip.height);
        return;
    }
    brickyard_canvas_sprite(id, centre.x, centre.y, size.x, size.y, command.rotation, Unit(c.r),
                            Unit(c.g), Unit(c.b), Unit(c.a), clip.x, clip.y, clip.width,
                            clip.height);
}

void CanvasRenderer::DrawText(const DrawCommand& command, const PixelRect& clip) {
    if (!std::isfinite(command.fontSize) || command.text.empty()) return;
    // Clamping first keeps lround within range. A size below half a pixel rounds to 0 and is
    // skipped; 0.5 already gives 1.
    const int pixelSize =
        static_cast<int>(std::lround(std::clamp(command.fontSize * box_.Scale(), 0.0f, 4096.0f)));
    if (pixelSize < 1) return;
    const Vec2 centre = box_.ToPixel(command.center);
    const Color c = command.color;
    // The page takes half the width, in pixels: a width of 200 at scale 1.5 becomes 150.
    brickyard_canvas_text(
        command.text.c_str(), centre.x, centre.y, std::abs(command.size.x) * box_.Scale() * 0.5f,
        pixelSize, AlignCode(command.align), command.bold ? 1 : 0, command.rotation, Unit(c.r),
        Unit(c.g), Unit(c.b), Unit(c.a), clip.x, clip.y, clip.width, clip.height);
}

}  // namespace brickyard

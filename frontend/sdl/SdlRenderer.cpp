/*
 * Turns a DrawList into SDL render calls in list order, later commands over earlier ones. Draw
 * works out one Letterbox, offers the frame to layer_, then paints the commands still flagged as
 * on top, or the background and the whole list when no flags come back. DrawPrimitive drops
 * invisible commands and sets the clip before the rectangle, sprite or text path runs. The
 * renderer's clip, draw colour and blend mode carry over between these steps, and a primitive
 * expects blending to be on when it starts. PixelBounds predicts what those paths paint, so it has
 * to change together with them.
 */
#include "frontend/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

namespace brickyard {
namespace {

// Out-of-range values saturate and halves round up: 0.5 becomes 127.5 and then 128. NaN and
// infinities give 0, so a command with a non-finite alpha counts as invisible.
Uint8 ToByte(float value) {
    return std::isfinite(value)
               ? static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f))
               : 0;
}

SDL_Color ToSdl(Color color) {
    return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

void SetDrawColor(SDL_Renderer* renderer, Color color) {
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
}

// Covers only the geometry that every kind uses. The font size and corner radius are checked where
// they are used, and colours in ToByte.
bool Finite(const DrawCommand& c) {
    return std::isfinite(c.center.x) && std::isfinite(c.center.y) && std::isfinite(c.size.x) &&
           std::isfinite(c.size.y) && std::isfinite(c.rotation);
}

// Rounds the edges and derives the size from them, so rectangles that share an edge still meet
// after snapping. From x 10.4 with width 10.3 the edges are 10 and 21, a width of 11 where
// rounding the width alone would give 10. A thin rectangle can come out with width or height 0.
SDL_Rect Snap(const PixelRect& r) {
    const int left = static_cast<int>(std::lround(r.x)), top = static_cast<int>(std::lround(r.y));
    return {left, top, static_cast<int>(std::lround(r.x + r.width)) - left,
            static_cast<int>(std::lround(r.y + r.height)) - top};
}

SDL_FRect ToSdl(const PixelRect& r) {
    return {r.x, r.y, r.width, r.height};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer),
      sprites_(renderer),
      texts_(renderer),
      corners_(renderer),
      layer_(renderer) {}

// Asks for the output size on every call, so a resized window needs no notification here.
Letterbox SdlRenderer::CurrentLetterbox(float pixelsPerPoint) const {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    return Letterbox(width, height, pixelsPerPoint);
}

// mesh_ stays, since it holds plain vertices and indices and no texture.
void SdlRenderer::DropTextures() {
    sprites_.Clear();
    texts_.Clear();
    corners_.Clear();
    layer_.Clear();
}

void SdlRenderer::Draw(const DrawList& list) {
    const Letterbox box = CurrentLetterbox();
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    // The bounds, the layer and the commands on top all use the same box, so their pixels line up.
    // The first callback says where a command may paint; the second paints the background and the
    // flagged commands, one flag per command in list order. An empty result means that nothing has
    // been drawn yet.
    const std::vector<bool> onTop =
        box.Empty() ? std::vector<bool>{}
                    : layer_.Draw(
                          list, width, height,
                          [&](const DrawCommand& command) { return PixelBounds(command, box); },
                          [&](const std::vector<bool>& drawn) {
                          DrawBackground(list, box);
                          for (std::size_t i = 0; i < drawn.size(); ++i) {
                              if (drawn[i]) DrawPrimitive(list.commands[i], box);
                          }
                      });
    // With an empty box this still clears the output to the bar colour.
    if (onTop.empty()) DrawBackground(list, box);
    if (box.Empty()) return;
    // When the layer supplied the bottom of the frame, DrawBackground was not called just above,
    // so blending is switched on here for both cases.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (std::size_t i = 0; i < list.commands.size(); ++i) {
        if (onTop.empty() || onTop[i]) DrawPrimitive(list.commands[i], box);
    }
    // Each primitive leaves its clip set; without this the last one would cut off whatever is
    // drawn next.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::DrawBackground(const DrawList& list, const Letterbox& box) {
    // A clip left by an earlier primitive would otherwise limit the viewport fill below.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SetDrawColor(renderer_, kBarColor);
    SDL_RenderClear(renderer_);
    if (box.Empty()) return;
    // The background is written as it is, alpha included, so a screenshot keeps it.
    SetDrawColor(renderer_, list.background);
    const SDL_FRect viewport = ToSdl(box.Viewport());
    SDL_RenderFillRectF(renderer_, &viewport);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Returns an empty rectangle for a command that paints nothing. The visibility test, the clip and
// the text placement mirror DrawPrimitive, SetClip and DrawText: if they drift apart, the layer is
// told the wrong area. For text this fetches the texture itself, because only that knows the real
// width.
SDL_Rect SdlRenderer::PixelBounds(const DrawCommand& command, const Letterbox& box) {
    if (!Finite(command) || ToByte(command.color.a) == 0) return {0, 0, 0, 0};
    std::optional<PixelRect> clip = box.Viewport();
    if (command.clip) clip = Intersect(*clip, box.ToPixelRect(*command.clip));
    if (!clip) return {0, 0, 0, 0};
    const Vec2 centre = box.ToPixel(command.center);
    Vec2 half{std::abs(command.size.x) * box.Scale() * 0.5f,
              std::abs(command.size.y) * box.Scale() * 0.5f};
    Vec2 middle = centre;
    if (command.kind == DrawCommand::Kind::Text) {
        // Where DrawText puts the text's texture, which may be wider than its box.
        const int pixelSize = static_cast<int>(
            std::lround(std::clamp(command.fontSize * box.Scale(), 0.0f, 4096.0f)));
        const auto* text = pixelSize >= 1 && std::isfinite(command.fontSize)
                               ? texts_.Get(command.text, pixelSize, command.bold, command.align)
                               : nullptr;
        if (!text) return {0, 0, 0, 0};
        const float width = static_cast<float>(text->width);
        // Text 300 wide, left-aligned in a box 200 wide centred on 200, starts at 100 and has its
        // middle at 250, not at 200.
        float left = centre.x - width * 0.5f;
        if (command.align == TextAlign::Left) left = centre.x - half.x;
        if (command.align == TextAlign::Right) left = centre.x + half.x - width;
        half = {width * 0.5f, static_cast<float>(text->height) * 0.5f};
        middle = {left + half.x, centre.y};
    }
    if (command.rotation != 0.0f) {
        // Turned about the command's centre: the box of the turned rectangle, all round.
        const float reach = std::hypot(std::abs(middle.x - centre.x) + half.x,
                                       std::abs(middle.y - centre.y) + half.y);
        middle = centre;
        half = {reach, reach};
    }
    // A pixel out on every side for the snapping and the soft edges.
    const PixelRect area{middle.x - half.x - 2.0f, middle.y - half.y - 2.0f,
                         2.0f * half.x + 4.0f, 2.0f * half.y + 4.0f};
    const std::optional<PixelRect> painted = Intersect(*clip, area);
    return painted ? Snap(*painted) : SDL_Rect{0, 0, 0, 0};
}

// Returns false when nothing of the command can show, and then leaves the renderer's clip
// untouched.
bool SdlRenderer::SetClip(const DrawCommand& command, const Letterbox& box) {
    // Nothing spills into the bars: every command is clipped to the logical screen.
    std::optional<PixelRect> area = box.Viewport();
    if (command.clip) area = Intersect(*area, box.ToPixelRect(*command.clip));
    if (!area) return false;
    const SDL_Rect clip = Snap(*area);
    // A sliver can vanish in snapping: edges at 10.1 and 10.4 both round to 10.
    if (clip.w <= 0 || clip.h <= 0) return false;
    SDL_RenderSetClipRect(renderer_, &clip);
    return true;
}

void SdlRenderer::DrawPrimitive(const DrawCommand& command, const Letterbox& box) {
    // SetClip comes last because it changes the renderer; skipped commands never reach it.
    if (!Finite(command) || ToByte(command.color.a) == 0 || !SetClip(command, box)) return;
    switch (command.kind) {
        case DrawCommand::Kind::RoundedRect:
            DrawRoundedRect(command, box, command.color, command.cornerRadius);
            break;
        case DrawCommand::Kind::Sprite:
            DrawSprite(command, box);
            break;
        case DrawCommand::Kind::Text:
            DrawText(command, box);
            break;
    }
}

void SdlRenderer::DrawRoundedRect(const DrawCommand& command, const Letterbox& box, Color color,
                                  float radius) {
    const Vec2 centre = box.ToPixel(command.center);
    const float scale = box.Scale();
    const Vec2 size{std::abs(command.size.x) * scale, std::abs(command.size.y) * scale};
    // Sides under a pixel go to the mesh, since snapping could erase them: edges at 10.6 and 11.2
    // both round to 11.
    if (command.rotation == 0.0f && size.x >= 1.0f && size.y >= 1.0f) {
        // Whole pixels, so the pieces meet without a seam or an overlap.
        const PixelRect area{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
        const SDL_Rect rect = Snap(area);
        const float r = std::isfinite(radius) ? radius * scale : 0.0f;
        // Half an odd side rounds down: two corners of a pill must not share its middle
        // row, where a translucent colour would blend twice into a line.
        const int half = std::min(rect.w, rect.h) / 2;
        // A pill 41 pixels high has a half of 20, so even a radius of 30 becomes 20 and one row is
        // left between the corners. A negative radius becomes 0, which means square corners.
        const int whole =
            static_cast<int>(std::lround(std::clamp(r, 0.0f, static_cast<float>(half))));
        DrawUprightRoundedRect(rect, whole, ToSdl(color));
        return;
    }
    mesh_.Build(centre, command.size * scale, std::isfinite(radius) ? radius * scale : 0.0f,
                command.rotation, ToSdl(color));
    // Without a texture the triangles use the renderer's draw blend mode, so the soft edges depend
    // on blending being on.
    SDL_RenderGeometry(renderer_, nullptr, mesh_.vertices.data(),
                       static_cast<int>(mesh_.vertices.size()), mesh_.indices.data(),
                       static_cast<int>(mesh_.indices.size()));
}

void SdlRenderer::DrawUprightRoundedRect(SDL_Rect rect, int radius, SDL_Color color) {
    if (rect.w <= 0 || rect.h <= 0) return;
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    // An opaque fill replaces what is beneath, which renderers do without blending each
    // pixel (the software one many times faster); the result is the same.
    if (color.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // Also tests whether corner textures can be had at this radius. If not, r is 0 and the first
    // fill covers the whole rectangle with square corners.
    SDL_Texture* corner = radius > 0 ? corners_.Get(radius) : nullptr;
    const int r = corner ? radius : 0;
    // A full-height middle and two side strips between the corners, none overlapping, so a
    // translucent colour blends once per pixel. For 100 x 40 with r 10 they are 80 x 40 and twice
    // 10 x 20.
    const SDL_Rect fills[] = {{rect.x + r, rect.y, rect.w - 2 * r, rect.h},
                              {rect.x, rect.y + r, r, rect.h - 2 * r},
                              {rect.x + rect.w - r, rect.y + r, r, rect.h - 2 * r}};
    for (const SDL_Rect& fill : fills) {
        // The strips are empty when r is 0 or the corners take up the full height.
        if (fill.w > 0 && fill.h > 0) SDL_RenderFillRect(renderer_, &fill);
    }
    if (color.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (!corner) return;
    using Quarter = CornerTextures::Quarter;
    const struct {
        int x, y;
        Quarter quarter;
    } quarters[] = {{rect.x, rect.y, Quarter::TopLeft},
                    {rect.x + rect.w - r, rect.y, Quarter::TopRight},
                    {rect.x, rect.y + rect.h - r, Quarter::BottomLeft},
                    {rect.x + rect.w - r, rect.y + rect.h - r, Quarter::BottomRight}};
    for (const auto& q : quarters) {
        SDL_Texture* texture = corners_.Get(radius, q.quarter);
        if (!texture) continue;
        // The mods stay on the cached texture after the copy, so they are set before each use or
        // the previous rectangle's colour would show.
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        const SDL_Rect target{q.x, q.y, r, r};
        SDL_RenderCopy(renderer_, texture, nullptr, &target);
    }
}

void SdlRenderer::DrawSprite(const DrawCommand& command, const Letterbox& box) {
    const Vec2 size{std::abs(command.size.x) * box.Scale(), std::abs(command.size.y) * box.Scale()};
    SDL_Texture* texture = sprites_.Get(command.sprite, std::max(size.x, size.y));
    if (!texture) {
        // A visible stand-in, so a wrong name shows up on screen and not only in the log.
        DrawCommand square = command;
        // The shorter side keeps the square within the command's own box: 80 x 40 gives 40 x 40.
        const float side = std::min(std::abs(command.size.x), std::abs(command.size.y));
        square.size = {side, side};
        DrawRoundedRect(square, box, Color{1.0f, 0.0f, 1.0f, command.color.a}, 0.0f);
        return;
    }
    const Vec2 centre = box.ToPixel(command.center);
    DrawTexture(texture, command, centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x,
                size.y, {size.x * 0.5f, size.y * 0.5f});
}

// The box only anchors the text sideways; the texture keeps its own size and may stick out. With
// the centre at 200, a half width of 100 and text 80 wide, x is 100 for left, 160 for centred and
// 220 for right.
void SdlRenderer::DrawText(const DrawCommand& command, const Letterbox& box) {
    // Must come before the rounding, as clamp lets NaN through and lround has no defined result
    // for it.
    if (!std::isfinite(command.fontSize)) return;
    const int pixelSize =
        static_cast<int>(std::lround(std::clamp(command.fontSize * box.Scale(), 0.0f, 4096.0f)));
    if (pixelSize < 1) return;
    const auto* text = texts_.Get(command.text, pixelSize, command.bold, command.align);
    if (!text) return;
    const Vec2 centre = box.ToPixel(command.center);
    const float halfWidth = std::abs(command.size.x) * box.Scale() * 0.5f;
    const float width = static_cast<float>(text->width), height = static_cast<float>(text->height);
    float x = centre.x - width * 0.5f;
    if (command.align == TextAlign::Left) x = centre.x - halfWidth;
    if (command.align == TextAlign::Right) x = centre.x + halfWidth - width;
    float y = centre.y - height * 0.5f;
    if (command.rotation == 0.0f) {
        // Whole pixels keep the glyphs one texel per pixel.
        x = std::round(x);
        y = std::round(y);
    }
    // The pivot is the command's centre measured from the texture's corner, so aligned text turns
    // about its box and not about its own middle. It may lie outside the texture.
    DrawTexture(text->texture.get(), command, x, y, width, height, {centre.x - x, centre.y - y});
}

// Expects x and y as the unturned top left corner in output pixels and the pivot relative to that
// corner. Sprites and texts share it, and the tint is set each time because it persists on the
// texture.
void SdlRenderer::DrawTexture(SDL_Texture* texture, const DrawCommand& command, float x, float y,
                              float width, float height, Vec2 pivot) {
    const SDL_Color tint = ToSdl(command.color);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    const SDL_FRect target{x, y, width, height};
    const SDL_FPoint centre{pivot.x, pivot.y};
    // SDL turns clockwise on screen; the logical rotation is counter-clockwise.
    SDL_RenderCopyExF(renderer_, texture, nullptr, &target, -command.rotation, &centre,
                      SDL_FLIP_NONE);
}

}  // namespace brickyard

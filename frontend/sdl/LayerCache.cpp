#include "frontend/sdl/LayerCache.h"

#include <algorithm>
#include <string>

#include "platform/Log.h"

namespace brickyard {
namespace {

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w &&
           a.y < b.y + b.h && b.y < a.y + a.h;
}

// Marks every command drawn after a marked one and over it, so that the marked ones,
// drawn over the layer in order, are covered by nothing the layer holds.
void Close(const std::vector<DrawCommand>& commands, const LayerCache::Bounds& bounds,
           std::vector<bool>& onTop) {
    std::vector<SDL_Rect> marked;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (!onTop[i] && marked.empty()) continue;
        const SDL_Rect area = bounds(commands[i]);
        if (!onTop[i]) {
            onTop[i] = std::any_of(marked.begin(), marked.end(),
                                   [&](const SDL_Rect& m) { return Overlap(m, area); });
        }
        if (onTop[i]) marked.push_back(area);
    }
}

}  // namespace

LayerCache::LayerCache(SDL_Renderer* renderer) : renderer_(renderer) {}

void LayerCache::Clear() {
    texture_.reset();
    held_.clear();
    onTop_.clear();
    previous_.clear();
}

std::vector<bool> LayerCache::OnTop(const std::vector<DrawCommand>& commands,
                                    const std::vector<DrawCommand>& held, const Bounds& bounds) {
    std::vector<bool> onTop(commands.size(), commands.size() != held.size());
    if (commands.size() == held.size()) {
        for (std::size_t i = 0; i < commands.size(); ++i) onTop[i] = !(commands[i] == held[i]);
    }
    Close(commands, bounds, onTop);
    return onTop;
}

bool LayerCache::Fits(const DrawList& list, const Bounds& bounds) const {
    if (!texture_ || list.commands.size() != held_.size()) return false;
    // What changed since the layer was drawn must be among what it left out, and what it
    // left out must still be covered by nothing it holds.
    for (std::size_t i = 0; i < held_.size(); ++i) {
        if (!onTop_[i] && !(list.commands[i] == held_[i])) return false;
    }
    std::vector<bool> closed = onTop_;
    Close(list.commands, bounds, closed);
    return closed == onTop_;
}

std::vector<bool> LayerCache::Draw(const DrawList& list, int width, int height,
                                   const Bounds& bounds, const DrawLayer& draw) {
    if (width != width_ || height != height_ || !(list.background == background_)) {
        Clear();
        width_ = width;
        height_ = height;
        background_ = list.background;
    }
    if (!Fits(list, bounds)) {
        // What is changing now: what differs from the frame before.
        std::vector<bool> onTop = OnTop(list.commands, previous_, bounds);
        const auto count = static_cast<double>(std::count(onTop.begin(), onTop.end(), true));
        const bool worth = !list.commands.empty() &&
                           count <= kMaxShareOnTop * static_cast<double>(list.commands.size());
        if (!worth || !Rebuild(list, std::move(onTop), width, height, draw)) {
            texture_.reset();
            held_.clear();
            onTop_.clear();
        }
    }
    previous_ = list.commands;
    if (!texture_) return {};
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, texture_.get(), nullptr, nullptr);
    return onTop_;
}

bool LayerCache::Rebuild(const DrawList& list, std::vector<bool> onTop, int width, int height,
                         const DrawLayer& draw) {
    if (!texture_) {
        texture_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, width, height));
        if (!texture_) {
            // Drawn whole each frame instead; slower, never wrong.
            Log::Warning(std::string("cannot keep the frame's layer: ") + SDL_GetError());
            return false;
        }
        // Copied as it is, alpha included, so what is drawn over it blends as drawn whole.
        SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
    }
    SDL_Texture* output = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, texture_.get()) != 0) {
        Log::Warning(std::string("cannot draw the frame's layer: ") + SDL_GetError());
        texture_.reset();
        return false;
    }
    std::vector<bool> inLayer(onTop.size());
    for (std::size_t i = 0; i < onTop.size(); ++i) inLayer[i] = !onTop[i];
    draw(inLayer);
    SDL_SetRenderTarget(renderer_, output);
    held_ = list.commands;
    onTop_ = std::move(onTop);
    return true;
}

}  // namespace brickyard

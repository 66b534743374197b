/*
 * Chains three objects: a surface in memory, a software renderer that draws into it, and the
 * drawer that turns a DrawList into calls on that renderer. The later ones borrow the one before,
 * so they are made in this order. Render fills the surface, Pixels copies it out as RGBA, and
 * SavePng writes that copy.
 */
#include "frontend/sdl/SdlOffscreen.h"

#include <stdexcept>
#include <string>

#include "frontend/sdl/PngFile.h"
#include "frontend/sdl/SdlRenderer.h"

namespace brickyard {

SdlOffscreen::SdlOffscreen(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("offscreen size must be positive, not " +
                                    std::to_string(width) + " x " + std::to_string(height));
    }
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface_)
        throw std::runtime_error(std::string("cannot create an offscreen surface: ") +
                                 SDL_GetError());
    renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    if (!renderer_)
        throw std::runtime_error(std::string("cannot create a software renderer: ") +
                                 SDL_GetError());
    drawer_ = std::make_unique<SdlRenderer>(renderer_.get());
}

// Defined here because the header only forward-declares SdlRenderer, and destroying the unique_ptr
// needs the full type.
SdlOffscreen::~SdlOffscreen() = default;

void SdlOffscreen::Render(const DrawList& list) {
    drawer_->Draw(list);
    // SDL may batch draw calls; without the flush Pixels could read a surface that lacks the last
    // of them.
    SDL_RenderFlush(renderer_.get());
}

RgbaImage SdlOffscreen::Pixels() const {
    RgbaImage image{width_, height_,
                    std::vector<std::uint8_t>(static_cast<std::size_t>(width_) *
                                              static_cast<std::size_t>(height_) * 4)};
    SDL_ConvertPixels(width_, height_, surface_->format->format, surface_->pixels, surface_->pitch,
                      SDL_PIXELFORMAT_RGBA32, image.pixels.data(), width_ * 4);
    return image;
}

bool SdlOffscreen::SavePng(const std::filesystem::path& path) const {
    return PngFile::Write(path, Pixels());
}

bool SdlOffscreen::RenderToPng(const DrawList& list, const std::filesystem::path& path) {
    Render(list);
    return SavePng(path);
}

}  // namespace brickyard

#pragma once

#include <filesystem>
#include <memory>

#include "frontend/sdl/Letterbox.h"
#include "frontend/sdl/RgbaImage.h"
#include "frontend/sdl/SdlPtr.h"
#include "platform/DrawList.h"

namespace brickyard {

class SdlRenderer;

// Renders DrawLists with SDL's software renderer into a surface in memory, for
// screenshots. Needs no display and no video subsystem.
class SdlOffscreen {
public:
    // Throws std::runtime_error when the surface or renderer cannot be made, or the
    // fonts cannot be found.
    explicit SdlOffscreen(int width = 720, int height = 1280);
    ~SdlOffscreen();
    SdlOffscreen(const SdlOffscreen&) = delete;
    SdlOffscreen& operator=(const SdlOffscreen&) = delete;

    void Render(const DrawList& list);
    // The last rendered frame.
    RgbaImage Pixels() const;
    // Writes the last rendered frame; false (logged) when the file cannot be written.
    bool SavePng(const std::filesystem::path& path) const;
    bool RenderToPng(const DrawList& list, const std::filesystem::path& path);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Letterbox CurrentLetterbox() const { return Letterbox(width_, height_); }

private:
    int width_;
    int height_;
    SurfacePtr surface_;
    RendererPtr renderer_;
    std::unique_ptr<SdlRenderer> drawer_;  // last: its textures go before the renderer
};

}  // namespace brickyard

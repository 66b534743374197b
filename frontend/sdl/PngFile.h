#pragma once

#include <filesystem>
#include <optional>

#include "frontend/sdl/RgbaImage.h"

namespace brickyard {

// Reads and writes PNG files (SDL_image does the encoding).
class PngFile {
public:
    // Writes 8-bit RGBA; false (with a logged error) when the file cannot be written.
    static bool Write(const std::filesystem::path& path, const RgbaImage& image);
    // Reads a PNG file as RGBA; nullopt for a damaged or missing file.
    static std::optional<RgbaImage> Read(const std::filesystem::path& path);
};

}  // namespace brickyard

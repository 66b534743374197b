#pragma once

#include <filesystem>
#include <optional>

#include "frontend/sdl/RgbaImage.h"

namespace brickyard {

// Reads and writes PNG files without an image library (zlib does the compression).
class PngFile {
public:
    // Writes 8-bit RGBA; false (with a logged error) when the file cannot be written.
    static bool Write(const std::filesystem::path& path, const RgbaImage& image);
    // Reads non-interlaced 8-bit grey, grey + alpha, RGB or RGBA files as RGBA; nullopt
    // for anything else or a damaged file.
    static std::optional<RgbaImage> Read(const std::filesystem::path& path);
};

}  // namespace brickyard

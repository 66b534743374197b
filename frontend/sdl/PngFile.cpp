#include "frontend/sdl/PngFile.h"

#include <SDL_image.h>

#include <array>
#include <cstring>
#include <fstream>
#include <string>

#include "frontend/sdl/SdlPtr.h"
#include "platform/Log.h"

namespace brickyard {
namespace {

// Refuses pictures whose decoded size would be absurd (a damaged or hostile header)
// before the decoder allocates memory for them.
constexpr std::uint64_t kMaxPixels = 64ull * 1024 * 1024;

// The size from the header, which sits at a fixed place: signature, IHDR length and type,
// width, height.
bool HasPlausibleSize(const std::filesystem::path& path) {
    std::array<unsigned char, 24> start{};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(start.data()), start.size())) return false;
    const auto u32 = [&](std::size_t at) {
        return (std::uint64_t{start[at]} << 24) | (std::uint64_t{start[at + 1]} << 16) |
               (std::uint64_t{start[at + 2]} << 8) | start[at + 3];
    };
    return u32(16) * u32(20) <= kMaxPixels;
}

}  // namespace

bool PngFile::Write(const std::filesystem::path& path, const RgbaImage& image) {
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != rowBytes * static_cast<std::size_t>(image.height)) {
        Log::Error("cannot write PNG " + path.string() + ": the image has no pixels");
        return false;
    }
    // The surface borrows the pixels; SDL only reads them while saving.
    const SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.pixels.data()), image.width, image.height, 32,
        static_cast<int>(rowBytes), SDL_PIXELFORMAT_RGBA32));
    if (!surface || IMG_SavePNG(surface.get(), path.string().c_str()) != 0) {
        Log::Error("cannot write PNG " + path.string() + ": " + SDL_GetError());
        return false;
    }
    return true;
}

std::optional<RgbaImage> PngFile::Read(const std::filesystem::path& path) {
    if (!HasPlausibleSize(path)) return std::nullopt;
    const SurfacePtr loaded(IMG_Load(path.string().c_str()));
    if (!loaded) return std::nullopt;
    const SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return std::nullopt;
    RgbaImage image{rgba->w, rgba->h, {}};
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    image.pixels.resize(rowBytes * static_cast<std::size_t>(rgba->h));
    const auto* rows = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image.pixels.data() + rowBytes * static_cast<std::size_t>(y),
                    rows + static_cast<std::ptrdiff_t>(rgba->pitch) * y, rowBytes);
    }
    return image;
}

}  // namespace brickyard

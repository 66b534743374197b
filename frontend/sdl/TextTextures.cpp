/*
 * Renders strings with SDL_ttf into white textures and caches them by text, size, weight and
 * alignment. The constructor reads the font files into memory; Get looks in the cache and on a
 * miss calls Render, which takes an opened font from Font. Open fonts read straight from the byte
 * vectors, so these must stay unchanged for as long as a font is open.
 */
#include "frontend/sdl/TextTextures.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "platform/Log.h"

namespace brickyard {
namespace {

constexpr std::size_t kFontCapacity = 24;
constexpr std::size_t kTextCapacity = 512;
constexpr int kMaxPixelSize = 1024;
constexpr const char* kRegularFile = "DejaVuSans.ttf";
constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";

// A missing or empty file only moves the search on to the next directory; the first one with
// content wins.
std::optional<std::vector<char>> ReadFont(const char* file) {
    for (const auto& dir : TextTextures::FontDirectories()) {
        std::ifstream in(dir / file, std::ios::binary);
        if (!in) continue;
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        if (!bytes.empty()) return bytes;
    }
    return std::nullopt;
}

std::string SearchedPlaces() {
    std::string places;
    for (const auto& dir : TextTextures::FontDirectories())
        places += (places.empty() ? "" : ", ") + dir.string();
    return places;
}

}  // namespace

TextTextures::TtfSession::TtfSession() {
    // When this throws, the destructor does not run, so TTF_Quit is called only after a successful
    // start.
    if (TTF_Init() != 0)
        throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
}

TextTextures::TtfSession::~TtfSession() {
    TTF_Quit();
}

std::vector<std::filesystem::path> TextTextures::FontDirectories() {
    std::vector<std::filesystem::path> dirs;
    if (const char* own = std::getenv("BRICKYARD_FONT_DIR"); own && *own) dirs.emplace_back(own);
    for (const char* dir :
         {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
          "/usr/share/fonts/dejavu-sans-fonts", "/usr/local/share/fonts",
          "/usr/local/share/fonts/dejavu", "/opt/homebrew/share/fonts"}) {
        dirs.emplace_back(dir);
    }
    return dirs;
}

TextTextures::TextTextures(SDL_Renderer* renderer)
    : renderer_(renderer), fonts_(kFontCapacity), texts_(kTextCapacity) {
    auto regular = ReadFont(kRegularFile);
    auto bold = ReadFont(kBoldFile);
    if (!regular && !bold) {
        throw std::runtime_error(std::string("cannot find the font ") + kRegularFile + " in " +
                                 SearchedPlaces() +
                                 " (install fonts-dejavu-core or set BRICKYARD_FONT_DIR)");
    }
    // One face is enough. If only the bold one exists, its bytes serve both uses; if only the
    // regular one does, bold_ stays empty, which tells Font to synthesise.
    regular_ = regular ? std::move(*regular) : *bold;
    if (bold) bold_ = std::move(*bold);
}

TextTextures::~TextTextures() {
    // Textures and fonts go before the session member shuts SDL_ttf down.
    texts_.Clear();
    fonts_.Clear();
}

TTF_Font* TextTextures::Font(int pixelSize, bool bold) {
    const auto key = std::pair{pixelSize, bold};
    if (auto* cached = fonts_.Find(key)) return cached->get();
    const bool synthesise = bold && bold_.empty();
    const auto& bytes = bold && !synthesise ? bold_ : regular_;
    // SDL_RWFromConstMem does not copy the bytes. The 1 hands the stream to SDL_ttf, which closes
    // it along with the font.
    FontPtr font(TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1,
                                pixelSize));
    if (!font) {
        Log::Error(std::string("cannot open the font: ") + TTF_GetError());
        return nullptr;
    }
    // The style belongs to the opened font, which is why bold is part of the cache key: the
    // regular font of the same size stays plain.
    if (synthesise) TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
    return fonts_.Insert(key, std::move(font)).get();
}

TextTextures::Entry TextTextures::Render(const std::string& text, int pixelSize, bool bold,
                                         TextAlign align) {
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return {};
    const SDL_Color white{255, 255, 255, 255};
    SurfacePtr surface;
    if (text.find('\n') == std::string::npos) {
        surface.reset(TTF_RenderUTF8_Blended(font, text.c_str(), white));
    } else {
#if SDL_TTF_VERSION_ATLEAST(2, 20, 0)
        // The alignment is a setting of the shared font, so it is set anew before each text of
        // several lines.
        TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_CENTER);
#endif
        surface.reset(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                     0));  // 0: break at newlines only
    }
    TexturePtr texture(surface ? SDL_CreateTextureFromSurface(renderer_, surface.get()) : nullptr);
    if (!texture) {
        Log::Error("cannot render the text \"" + text + "\": " + SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return {std::move(texture), surface->w, surface->h};
}

const TextTextures::Entry* TextTextures::Get(const std::string& text, int pixelSize, bool bold,
                                             TextAlign align) {
    if (text.empty()) return nullptr;
    // The wrapped alignment only matters for texts of several lines.
    const TextAlign keyAlign = text.find('\n') == std::string::npos ? TextAlign::Center : align;
    // Sizes above 1024 share one entry, and Render must get the clamped size from the key, not the
    // argument.
    TextKey key{text, std::clamp(pixelSize, 1, kMaxPixelSize), bold, keyAlign};
    const Entry* entry = texts_.Find(key);
    // A failed text is stored with a null texture, so it is not rendered or logged again while the
    // entry stays cached.
    if (!entry) entry = &texts_.Insert(key, Render(text, std::get<1>(key), bold, keyAlign));
    return entry->texture ? entry : nullptr;
}

}  // namespace brickyard
